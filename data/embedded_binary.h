#pragma once
// Binary blocks the Windows program carries.

#include <array>
#include <span>

namespace embedded {

// The splash picture: one GIF89a of 289 x 90.
extern const std::span<const unsigned char> 启动画面图片;

// The 33 skins, 皮肤表[0] being skin number 1. Each block: ".SHE", 00 03, the unpacked size as
// 32-bit little-endian, then an LZMA stream.
extern const std::array<std::span<const unsigned char>, 33> 皮肤表;

// The skin library SkinH_EL.dll for this program's architecture, the built file byte for byte.
extern const std::span<const unsigned char> 皮肤库数据;

}  // namespace embedded
