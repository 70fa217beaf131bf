#pragma once
// The state names are made with: a random source and the four lists of surnames and
// martial-arts given names. The window program holds one for the whole process (created empty
// at program start, filled when the main window is created, released at exit); the console
// program and the tests hold their own, so that two of them never touch each other.

#include <cstdint>
#include <memory>

#include "data/embedded.h"
#include "names/name_list.h"
#include "names/random_source.h"

namespace names {

// The lists' fixed lengths: those of the texts that fill them, so that filling can never read
// past its source.
inline constexpr auto k复姓数 = static_cast<std::int32_t>(embedded::k复姓表长度);
inline constexpr auto k单姓数 = static_cast<std::int32_t>(embedded::k单姓表长度);
inline constexpr auto k武侠男名数 = static_cast<std::int32_t>(embedded::k武侠男名表长度);
inline constexpr auto k武侠女名数 = static_cast<std::int32_t>(embedded::k武侠女名表长度);

class NameState {
 public:
  // Seeding reads `ticks` (see RandomSource); the lists do not exist yet.
  explicit NameState(TickSource ticks = {});
  ~NameState();
  NameState(const NameState&) = delete;
  NameState& operator=(const NameState&) = delete;

  RandomSource& 随机源() { return random_; }

  // Creates the four lists at their fixed lengths, every element empty.
  void 创建名表();
  // Stores every element's constant text, list by list, from entry 1 upwards.
  void 填充名表();
  // Releases the four lists and their texts.
  void 释放名表();
  // Whether the lists exist (between 创建名表 and 释放名表).
  bool 名表已创建() const { return lists_ != nullptr; }

  // The lists themselves. Using them before 创建名表 or after 释放名表 is a programming error.
  名表& 复姓表();
  名表& 单姓表();
  名表& 武侠男名表();
  名表& 武侠女名表();

 private:
  struct Lists;
  RandomSource random_;
  std::unique_ptr<Lists> lists_;
};

}  // namespace names
