#pragma once
// The attached skin as the library draws it: the palette, the brushes that WM_CTLCOLOR* answers
// hand out, the caption font, and the aero switch. Made once per attached skin, never per paint.

#include <windows.h>

#include "skinlib/skin_format.h"

namespace skinlib {

// A GDI object owned alone; never copied.
template <typename Handle>
class GdiObject {
 public:
  GdiObject() = default;
  explicit GdiObject(Handle h) : h_(h) {}
  GdiObject(GdiObject&& o) noexcept : h_(o.release()) {}
  GdiObject& operator=(GdiObject&& o) noexcept {
    reset(o.release());
    return *this;
  }
  GdiObject(const GdiObject&) = delete;
  GdiObject& operator=(const GdiObject&) = delete;
  ~GdiObject() { reset(); }

  Handle get() const { return h_; }
  Handle release() {
    Handle h = h_;
    h_ = nullptr;
    return h;
  }
  void reset(Handle h = nullptr) {
    if (h_) DeleteObject(h_);
    h_ = h;
  }

 private:
  Handle h_ = nullptr;
};

class Theme {
 public:
  explicit Theme(const std::array<Rgb, kColourCount>& colours);

  COLORREF operator[](Colour c) const { return colours_[static_cast<std::size_t>(c)]; }
  HBRUSH window_brush() const { return window_brush_.get(); }
  HBRUSH edit_brush() const { return edit_brush_.get(); }
  HFONT caption_font() const { return caption_font_.get(); }

  bool aero = false;

 private:
  COLORREF colours_[kColourCount];
  GdiObject<HBRUSH> window_brush_;
  GdiObject<HBRUSH> edit_brush_;
  GdiObject<HFONT> caption_font_;
};

// Blends a toward b by t (0 gives a, 1 gives b), each channel rounded to the nearest value.
COLORREF blend(COLORREF a, COLORREF b, double t);

}  // namespace skinlib
