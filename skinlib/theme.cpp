#include "skinlib/theme.h"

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
  window_brush_.reset(CreateSolidBrush((*this)[Colour::window]));
  edit_brush_.reset(CreateSolidBrush((*this)[Colour::edit]));
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
    metrics.lfCaptionFont.lfWeight = FW_BOLD;
    caption_font_.reset(CreateFontIndirectW(&metrics.lfCaptionFont));
  }
}

}  // namespace skinlib
