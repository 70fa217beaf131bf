#pragma once
// The runs of a picture that make up a window's shape.

#include <cstdint>
#include <vector>

#include "app/picture/gif_decoder.h"

namespace picture {

// One maximal run of non-key pixels: columns x0 .. x1 - 1 of row y, so the one-row rectangle
// (x0, y) - (x1, y + 1).
struct Run {
  int y = 0;
  int x0 = 0;
  int x1 = 0;
  friend bool operator==(const Run&, const Run&) = default;
};

// A key colour in the platform's colour word layout 0x00BBGGRR. The bitmap holds eight bits per
// channel, so the key is compared as it would be stored in a pixel: its red, green and blue bytes,
// whatever the flag byte above them says.
Rgb stored_key(std::uint32_t colour_word);

// Walks the rows top to bottom and each row left to right, and returns every maximal run of
// pixels whose colour differs from `key`, in that order.
std::vector<Run> shape_runs(const Bitmap& bitmap, Rgb key);

}  // namespace picture
