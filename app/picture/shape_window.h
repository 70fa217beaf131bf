#pragma once
// Shaping a window by a picture: its key-coloured pixels are cut away.

#include <windows.h>

#include <span>

namespace app {

inline constexpr COLORREF kShapeKeyWhite = RGB(255, 255, 255);

// Decodes `picture` (a GIF, first image at its natural size, scaled to `dpi` as the forms are)
// and sets the union of its rows' runs of non-key pixels as the window's region, relative to the
// window's top-left corner, redrawing the window. The window owns the region from then on and the
// system releases the one it had. An empty or undecodable picture changes nothing and gives false.
bool 按图片设外形(HWND window, std::span<const unsigned char> picture,
                  COLORREF key = kShapeKeyWhite, int dpi = 96);

}  // namespace app
