/*
 * Turns a skin's palette into colours and two solid brushes once per theme. Caption fonts are made
 * only when asked for, and at most three DPIs are kept at once.
 */
#include "skinlib/theme.h"

#include "skinlib/system.h"

namespace skinlib {

COLORREF blend(COLORREF a, COLORREF b, double t) {
  // Both ends lie in 0..255, so adding a half and cutting rounds to the nearest.
  const auto mix = [t](int x, int y) { return static_cast<BYTE>(x + (y - x) * t + 0.5); };
  return RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)),
             mix(GetBValue(a), GetBValue(b)));
}

Theme::Theme(const std::array<Rgb, kColourCount>& colours) {
  for (std::size_t i = 0; i < kColourCount; ++i) {
    colours_[i] = RGB(colours[i].r, colours[i].g, colours[i].b);
  }
  // Runs after the loop, because the brush colours are read back through operator[].
  window_brush_.reset(CreateSolidBrush((*this)[Colour::window]));
  edit_brush_.reset(CreateSolidBrush((*this)[Colour::edit]));
}

HFONT Theme::caption_font(UINT dpi) const {
  for (const CaptionFont& made : caption_fonts_) {
    // A slot whose font failed to be made keeps its DPI but is skipped here, so the font is tried
    // again.
    if (made.dpi == dpi && made.font) return made.font.get();
  }
  NONCLIENTMETRICSW metrics;
  if (!nonclient_metrics(dpi, metrics)) return nullptr;
  metrics.lfCaptionFont.lfWeight = FW_BOLD;
  // Slots are reused in turn: the fourth DPI asked for takes slot 3 % 3 = 0 and replaces the first
  // font.
  CaptionFont& slot = caption_fonts_[next_font_++ % std::size(caption_fonts_)];
  slot.dpi = dpi;
  slot.font.reset(CreateFontIndirectW(&metrics.lfCaptionFont));
  return slot.font.get();
}

}  // namespace skinlib
