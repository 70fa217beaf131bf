#include "app/picture/shape_window.h"

#include <algorithm>
#include <memory>
#include <type_traits>
#include <vector>

#include "app/picture/gif_decoder.h"
#include "app/picture/shape_runs.h"

namespace app {
namespace {

struct RegionDeleter {
  void operator()(HRGN region) const { DeleteObject(region); }
};
using UniqueRegion = std::unique_ptr<std::remove_pointer_t<HRGN>, RegionDeleter>;

// One region from all runs at once: they come in the banded order (rows top to bottom, each row
// left to right, never overlapping) that region data wants, so no combining is needed.
UniqueRegion region_from_runs(const std::vector<picture::Run>& runs) {
  if (runs.empty()) return UniqueRegion(CreateRectRgn(0, 0, 0, 0));
  std::vector<RECT> storage((sizeof(RGNDATAHEADER) + sizeof(RECT) - 1) / sizeof(RECT) +
                            runs.size());
  auto* data = reinterpret_cast<RGNDATA*>(storage.data());
  RGNDATAHEADER& header = data->rdh;
  header.dwSize = sizeof(RGNDATAHEADER);
  header.iType = RDH_RECTANGLES;
  header.nCount = static_cast<DWORD>(runs.size());
  header.nRgnSize = static_cast<DWORD>(runs.size() * sizeof(RECT));
  header.rcBound = {runs.front().x0, runs.front().y, runs.front().x1, runs.front().y + 1};
  auto* rects = reinterpret_cast<RECT*>(data->Buffer);
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const picture::Run& run = runs[i];
    rects[i] = {run.x0, run.y, run.x1, run.y + 1};
    header.rcBound.left = std::min(header.rcBound.left, static_cast<LONG>(run.x0));
    header.rcBound.right = std::max(header.rcBound.right, static_cast<LONG>(run.x1));
    header.rcBound.bottom = run.y + 1;
  }
  const DWORD size = static_cast<DWORD>(sizeof(RGNDATAHEADER) + header.nRgnSize);
  return UniqueRegion(ExtCreateRegion(nullptr, size, data));
}

}  // namespace

bool 按图片设外形(HWND window, std::span<const unsigned char> picture, COLORREF key) {
  if (picture.empty()) return false;
  picture::Bitmap bitmap;
  if (picture::decode_gif(picture, bitmap) != picture::GifError::none) return false;
  UniqueRegion region = region_from_runs(picture::shape_runs(bitmap, picture::stored_key(key)));
  if (!region) return false;
  if (!SetWindowRgn(window, region.get(), TRUE)) return false;
  region.release();  // the window owns it now
  return true;
}

}  // namespace app
