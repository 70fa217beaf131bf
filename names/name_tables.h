#pragma once
// The four program-wide name lists: surnames and martial-arts given names. Created empty at
// program start, filled when the main window is created, released at exit.

#include <cstdint>

#include "data/embedded.h"
#include "names/name_list.h"

namespace names {

// The lists' fixed lengths: those of the texts that fill them, so that filling can never read
// past its source.
inline constexpr auto k复姓数 = static_cast<std::int32_t>(embedded::k复姓表长度);
inline constexpr auto k单姓数 = static_cast<std::int32_t>(embedded::k单姓表长度);
inline constexpr auto k武侠男名数 = static_cast<std::int32_t>(embedded::k武侠男名表长度);
inline constexpr auto k武侠女名数 = static_cast<std::int32_t>(embedded::k武侠女名表长度);

// The lists themselves. Using them before 创建名表 or after 释放名表 is a programming error.
名表& 复姓表();
名表& 单姓表();
名表& 武侠男名表();
名表& 武侠女名表();

// Creates the four lists at their fixed lengths, every element empty.
void 创建名表();
// Stores every element's constant text, list by list, from entry 1 upwards.
void 填充名表();
// Releases the four lists and their texts.
void 释放名表();
// Whether the lists exist (between 创建名表 and 释放名表).
bool 名表已创建();

}  // namespace names
