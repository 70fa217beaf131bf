/*
 * Turns a colour word into an Rgb key, then cuts each bitmap row into runs of non-key pixels.
 */
#include "app/picture/shape_runs.h"

namespace picture {

// Red is the low byte and blue the third; the top byte is dropped.
Rgb stored_key(std::uint32_t colour_word) {
  return {static_cast<std::uint8_t>(colour_word & 0xFF),
          static_cast<std::uint8_t>((colour_word >> 8) & 0xFF),
          static_cast<std::uint8_t>((colour_word >> 16) & 0xFF)};
}

std::vector<Run> shape_runs(const Bitmap& bitmap, Rgb key) {
  std::vector<Run> runs;
  for (int y = 0; y < bitmap.height; ++y) {
    int x = 0;
    while (x < bitmap.width) {
      if (bitmap.at(x, y) == key) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < bitmap.width && !(bitmap.at(x, y) == key)) ++x;
      runs.push_back({y, start, x});
    }
  }
  return runs;
}

}  // namespace picture
