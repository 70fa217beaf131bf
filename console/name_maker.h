#pragma once
// Names made one after another by the operations behind the main window's buttons, with a name
// state of its own run as the window program runs its: seeded once when the lists are filled,
// then by every given name. With a seed its tick counter is frozen at it, so the names repeat
// exactly.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/options.h"
#include "names/name_list.h"
#include "names/name_tables.h"

namespace console {

// One name as the operation made it, in GBK: the surname (for a typed surname, as the operation
// joined it: empty when GBK cannot spell it) and the given name, padding spaces included.
struct MadeName {
  std::string_view surname;
  std::string_view given;
};

class NameMaker {
 public:
  // `typed_surname` is the surname the operations join for a typed surname (GBK; empty when GBK
  // cannot spell what was typed), or nothing when none was typed.
  NameMaker(const Options& options, std::optional<std::string> typed_surname);
  NameMaker(const NameMaker&) = delete;
  NameMaker& operator=(const NameMaker&) = delete;

  // The next name; its texts stay valid until the next call.
  MadeName next();

  // How many different names this maker can give.
  std::uint64_t different_names() const;

 private:
  MadeName split_after(std::size_t surname_bytes);

  Kind kind_;
  std::int32_t 男女名系数_;
  std::optional<std::string> typed_surname_;
  names::NameState state_;
  const names::名表* 姓氏表_ = nullptr;
  const names::名表* 武侠名表_ = nullptr;
  std::size_t surname_bytes_ = 0;  // every entry of a surname list has one length
  std::string made_;
};

}  // namespace console
