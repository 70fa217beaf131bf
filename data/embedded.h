#pragma once
// The data blocks the program carries, made at build time from the sources under data/ (and, for
// the skin library, from the library built in skinlib/). Texts are GBK.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace embedded {

// How many entries each list has. These lines are the one place the numbers stand: the build
// reads them from here (data/names/CMakeLists.txt) and fails when a list's file has another
// count, and the program takes its list lengths from here.
inline constexpr std::size_t k男单名表长度 = 75;
inline constexpr std::size_t k男双名表长度 = 1837;
inline constexpr std::size_t k女单名表长度 = 75;
inline constexpr std::size_t k女双名表长度 = 719;
inline constexpr std::size_t k复姓表长度 = 66;
inline constexpr std::size_t k单姓表长度 = 444;
inline constexpr std::size_t k武侠男名表长度 = 456;
inline constexpr std::size_t k武侠女名表长度 = 1594;

// Given names of 取姓名. One-character names carry two leading spaces.
extern const std::array<std::string_view, k男单名表长度> 男单名表;
extern const std::array<std::string_view, k男双名表长度> 男双名表;
extern const std::array<std::string_view, k女单名表长度> 女单名表;
extern const std::array<std::string_view, k女双名表长度> 女双名表;

// The texts that fill the program-wide lists.
extern const std::array<std::string_view, k复姓表长度> 复姓表;
extern const std::array<std::string_view, k单姓表长度> 单姓表;
extern const std::array<std::string_view, k武侠男名表长度> 武侠男名表;
extern const std::array<std::string_view, k武侠女名表长度> 武侠女名表;

}  // namespace embedded
