#pragma once
// Binary blocks the Windows program carries.

#include <array>
#include <cstddef>
#include <span>

namespace embedded {

// The splash picture: one GIF89a of 289 x 90.
extern const std::span<const unsigned char> 启动画面图片;

// How many skins the program carries. This line is the one place the number stands: the build
// reads it from here (data/skins/CMakeLists.txt) and fails when data/skins holds another count.
inline constexpr std::size_t k皮肤数 = 33;

// The skins, 皮肤表[0] being skin number 1. Each block: ".SHE", 00 03, the unpacked size as
// 32-bit little-endian, then an LZMA stream.
extern const std::array<std::span<const unsigned char>, k皮肤数> 皮肤表;

// The skin library SkinH_EL.dll for this program's architecture, the built file byte for byte.
extern const std::span<const unsigned char> 皮肤库数据;

}  // namespace embedded
