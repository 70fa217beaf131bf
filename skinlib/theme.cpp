#include "skinlib/theme.h"

#include <cmath>

namespace skinlib {

COLORREF blend(COLORREF a, COLORREF b, double t) {
  const auto mix = [t](int x, int y) { return static_cast<BYTE>(std::lround(x + (y - x) * t)); };
  return RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)),
             mix(GetBValue(a), GetBValue(b)));
}

Theme::Theme(Skin skin) : skin_(std::move(skin)) {
  for (std::size_t i = 0; i < kColourCount; ++i) {
    const Rgb c = skin_.colours[i];
    colours_[i] = RGB(c.r, c.g, c.b);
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
