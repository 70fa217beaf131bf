#pragma once
// The attached skin as the library draws it: the palette, the brushes that WM_CTLCOLOR* answers
// hand out, the caption font, and the aero switch. Made once per attached skin, never per paint.

#include <windows.h>

#include "handles/gdi.h"
#include "skinlib/skin_format.h"

namespace skinlib {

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
  handles::UniqueBrush window_brush_;
  handles::UniqueBrush edit_brush_;
  handles::UniqueFont caption_font_;
};

// Blends a toward b by t (0 gives a, 1 gives b), each channel rounded to the nearest value.
COLORREF blend(COLORREF a, COLORREF b, double t);

}  // namespace skinlib
