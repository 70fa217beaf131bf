#include "app/picture/shape_window.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "app/picture/gif_decoder.h"
#include "app/picture/scaled_picture.h"
#include "app/picture/shape_runs.h"
#include "app/runtime/scaling.h"
#include "handles/gdi.h"

namespace app {
namespace {

using handles::UniqueRegion;

// One region from all runs at once: they come in the banded order (rows top to bottom, each row
// left to right, never overlapping) that region data wants, so no combining is needed.
UniqueRegion region_from_runs(const std::vector<picture::Run>& runs) {
  if (runs.empty()) return UniqueRegion(CreateRectRgn(0, 0, 0, 0));
  std::vector<RECT> rects;
  rects.reserve(runs.size());
  RGNDATAHEADER header{};
  header.dwSize = sizeof(RGNDATAHEADER);
  header.iType = RDH_RECTANGLES;
  header.nCount = static_cast<DWORD>(runs.size());
  header.nRgnSize = static_cast<DWORD>(runs.size() * sizeof(RECT));
  header.rcBound = {runs.front().x0, runs.front().y, runs.front().x1, runs.back().y + 1};
  for (const picture::Run& run : runs) {
    rects.push_back({run.x0, run.y, run.x1, run.y + 1});
    header.rcBound.left = std::min(header.rcBound.left, static_cast<LONG>(run.x0));
    header.rcBound.right = std::max(header.rcBound.right, static_cast<LONG>(run.x1));
  }
  // RGNDATA is the header followed directly by the rectangles.
  std::vector<RECT> data((sizeof header + sizeof(RECT) - 1) / sizeof(RECT) + rects.size());
  std::memcpy(data.data(), &header, sizeof header);
  std::memcpy(reinterpret_cast<unsigned char*>(data.data()) + sizeof header, rects.data(),
              header.nRgnSize);
  return UniqueRegion(ExtCreateRegion(nullptr, static_cast<DWORD>(sizeof header + header.nRgnSize),
                                      reinterpret_cast<const RGNDATA*>(data.data())));
}

}  // namespace

bool 按图片设外形(HWND window, std::span<const unsigned char> picture, COLORREF key, int dpi) {
  if (picture.empty()) return false;
  picture::Bitmap bitmap;
  if (picture::decode_gif(picture, bitmap) != picture::GifError::none) return false;
  if (dpi != app::kFormDpi) bitmap = picture::scale_to_dpi(bitmap, dpi);
  UniqueRegion region = region_from_runs(picture::shape_runs(bitmap, picture::stored_key(key)));
  if (!region) return false;
  if (!SetWindowRgn(window, region.get(), TRUE)) return false;
  region.release();  // the window owns it now
  return true;
}

}  // namespace app
