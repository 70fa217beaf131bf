#pragma once
// The attached skin as the library draws it: the palette, the brushes that WM_CTLCOLOR* answers
// hand out and the caption fonts. Made once per attached skin, never per paint.

#include <windows.h>

#include <memory>

#include "handles/gdi.h"
#include "skinlib/skin_format.h"

namespace skinlib {

class Theme {
 public:
  explicit Theme(const std::array<Rgb, kColourCount>& colours);

  COLORREF operator[](Colour c) const { return colours_[static_cast<std::size_t>(c)]; }
  HBRUSH window_brush() const { return window_brush_.get(); }
  HBRUSH edit_brush() const { return edit_brush_.get(); }
  // The bold caption font for windows at `dpi`, made when first asked for; null if none can be.
  HFONT caption_font(UINT dpi) const;

  // The next theme in the list of retired ones (library_state.h).
  std::unique_ptr<Theme> next_retired;

 private:
  struct CaptionFont {
    UINT dpi = 0;
    handles::UniqueFont font;
  };

  COLORREF colours_[kColourCount];
  handles::UniqueBrush window_brush_;
  handles::UniqueBrush edit_brush_;
  // A few DPIs at once: windows on monitors of different scales.
  mutable CaptionFont caption_fonts_[3];
  mutable std::size_t next_font_ = 0;
};

// Blends a toward b by t (0 gives a, 1 gives b), each channel rounded to the nearest value.
COLORREF blend(COLORREF a, COLORREF b, double t);

}  // namespace skinlib
