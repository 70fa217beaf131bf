#pragma once
// The different names among those made, kept in the order they first came. A name is kept by its
// texts, so two different names stay apart whatever the lengths of their parts.

#include <cstddef>
#include <string>
#include <unordered_set>
#include <vector>

#include "console/name_maker.h"

namespace console {

class DifferentNames {
 public:
  explicit DifferentNames(std::size_t expected);
  DifferentNames(const DifferentNames&) = delete;
  DifferentNames& operator=(const DifferentNames&) = delete;

  // Keeps a copy of `name` unless an equal name is kept; returns whether it was new.
  bool add(const MadeName& name);

  std::size_t size() const { return order_.size(); }
  // The `index`th name kept; its texts stay valid as long as this set.
  MadeName operator[](std::size_t index) const;

 private:
  // Surname, a zero byte, given name: no text of the program holds a zero byte.
  std::unordered_set<std::string> kept_;
  std::vector<const std::string*> order_;
};

}  // namespace console
