#pragma once
// Display scaling of the forms. A form is drawn in pixels at 96 dots per inch (100 %); at another
// scale every coordinate is multiplied by dpi / 96. Edges are scaled, not sizes, and all with the
// one rounding below, so that edges which meet at 100 % still meet at every scale (a size is the
// difference of its two scaled edges).

namespace app {

inline constexpr int kFormDpi = 96;

// value * dpi / 96, rounded half up, below zero too (-12 at 125 % is -15).
constexpr int scale_to_dpi(int value, int dpi) {
  const long long scaled = static_cast<long long>(value) * dpi + kFormDpi / 2;
  const long long floor = scaled >= 0 ? scaled / kFormDpi : -((-scaled + kFormDpi - 1) / kFormDpi);
  return static_cast<int>(floor);
}

struct ScaledBox {
  int left;
  int top;
  int width;
  int height;
};

constexpr ScaledBox scale_box(int left, int top, int width, int height, int dpi) {
  const int scaled_left = scale_to_dpi(left, dpi);
  const int scaled_top = scale_to_dpi(top, dpi);
  return {scaled_left, scaled_top, scale_to_dpi(left + width, dpi) - scaled_left,
          scale_to_dpi(top + height, dpi) - scaled_top};
}

}  // namespace app
