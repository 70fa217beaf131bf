#pragma once
// Decoding the first image of a GIF into a plain RGB bitmap.

#include <cstdint>
#include <span>
#include <vector>

namespace picture {

struct Rgb {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Eight bits per channel, rows top to bottom.
struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<Rgb> pixels;

  const Rgb& at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

enum class GifError {
  none,
  not_gif,           // no GIF87a/GIF89a signature
  truncated,         // the file ends before the first image is complete
  bad_screen,        // a logical screen of zero width or height, or larger than kMaxGifPixels
  bad_block,         // an unknown block where an image or extension should start
  no_image,          // the trailer comes before any image
  bad_image,         // an empty image, or no colour table for it
  bad_lzw,           // a code size out of range, a code not yet in the table, too few pixels
  bad_colour_index,  // a pixel index beyond the colour table
};

// The largest logical screen decoded, so that a forged header cannot ask for gigabytes.
inline constexpr std::size_t kMaxGifPixels = std::size_t{1} << 24;

// Decodes the first image of `bytes` onto its logical screen: each pixel takes its colour from the
// image's local colour table, or from the global one. The transparent index of a graphic control
// extension gets no special treatment: such pixels keep their table colour. An interlaced image is
// put back into row order. The parts of the screen the image does not cover take the global
// table's background colour (black without a global table), and image parts outside the screen
// are clipped. Nothing after the first image is read, so a missing trailer is no fault; a file
// that ends inside the first image, or holds anything malformed before its end, is rejected and
// leaves `out` empty.
GifError decode_gif(std::span<const unsigned char> bytes, Bitmap& out);

}  // namespace picture
