#pragma once
// The data blocks the program carries, made at build time from the sources under data/ (and, for
// the skin library, from the library built in skinlib/). Texts are GBK.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace embedded {

// Given names of 取姓名. One-character names carry two leading spaces.
extern const std::array<std::string_view, 75> 男单名表;
extern const std::array<std::string_view, 1837> 男双名表;
extern const std::array<std::string_view, 75> 女单名表;
extern const std::array<std::string_view, 719> 女双名表;

// The texts that fill the program-wide lists.
extern const std::array<std::string_view, 66> 复姓表;
extern const std::array<std::string_view, 444> 单姓表;
extern const std::array<std::string_view, 456> 武侠男名表;
extern const std::array<std::string_view, 1594> 武侠女名表;

}  // namespace embedded
