#include "app/picture/gif_decoder.h"

#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace picture {
namespace {

// A cursor over the file that reports running out instead of reading past the end.
class Reader {
 public:
  explicit Reader(std::span<const unsigned char> bytes) : bytes_(bytes) {}

  bool has(std::size_t n) const { return bytes_.size() - pos_ >= n; }
  std::optional<unsigned> byte() {
    if (!has(1)) return std::nullopt;
    return bytes_[pos_++];
  }
  std::optional<unsigned> word() {
    if (!has(2)) return std::nullopt;
    unsigned v = bytes_[pos_] | (bytes_[pos_ + 1] << 8);
    pos_ += 2;
    return v;
  }
  std::optional<std::span<const unsigned char>> take(std::size_t n) {
    if (!has(n)) return std::nullopt;
    auto s = bytes_.subspan(pos_, n);
    pos_ += n;
    return s;
  }

 private:
  std::span<const unsigned char> bytes_;
  std::size_t pos_ = 0;
};

// Reads a chain of data sub-blocks up to its zero-length terminator; with `sink` the data is
// appended to it, without it the chain is skipped.
bool read_sub_blocks(Reader& in, std::vector<unsigned char>* sink) {
  for (;;) {
    auto len = in.byte();
    if (!len) return false;
    if (*len == 0) return true;
    auto data = in.take(*len);
    if (!data) return false;
    if (sink) sink->insert(sink->end(), data->begin(), data->end());
  }
}

std::optional<std::span<const unsigned char>> read_colour_table(Reader& in, unsigned packed) {
  return in.take(3 * (std::size_t{2} << (packed & 7)));
}

// GIF's variable-width LZW: fills `indices` completely or fails. Codes after the last pixel are
// ignored, as encoders commonly leave out the end code or pad the last sub-block.
GifError decode_lzw(std::span<const unsigned char> data, unsigned min_code_size,
                    std::vector<unsigned char>& indices) {
  if (min_code_size < 2 || min_code_size > 8) return GifError::bad_lzw;
  constexpr unsigned kMaxCodes = 4096;
  std::array<std::uint16_t, kMaxCodes> prefix{};
  std::array<unsigned char, kMaxCodes> suffix{};
  std::array<unsigned char, kMaxCodes> first{};
  std::array<std::uint16_t, kMaxCodes> length{};
  const unsigned clear = 1u << min_code_size;
  const unsigned end = clear + 1;
  for (unsigned c = 0; c < clear; ++c) {
    suffix[c] = first[c] = static_cast<unsigned char>(c);
    length[c] = 1;
  }
  unsigned next = clear + 2;
  unsigned width = min_code_size + 1;
  // The code before this one, none after a clear code. A plain sentinel rather than an optional:
  // GCC's size optimisation takes the optional's value for uninitialised where it is engaged.
  constexpr unsigned kNoCode = ~0u;
  unsigned previous = kNoCode;

  std::size_t bit_pos = 0;
  const std::size_t bit_total = data.size() * 8;
  std::size_t out = 0;
  const std::size_t total = indices.size();

  while (out < total) {
    if (bit_total - bit_pos < width) return GifError::bad_lzw;  // codes ran out early
    unsigned code = 0;
    for (unsigned i = 0; i < width; ++i, ++bit_pos) {
      code |= ((data[bit_pos >> 3] >> (bit_pos & 7)) & 1u) << i;
    }
    if (code == clear) {
      next = clear + 2;
      width = min_code_size + 1;
      previous = kNoCode;
      continue;
    }
    if (code == end) return GifError::bad_lzw;  // ended before the last pixel

    unsigned emit;
    if (previous == kNoCode) {
      if (code >= clear) return GifError::bad_lzw;
      emit = code;
    } else if (code < next) {
      emit = code;
      if (next < kMaxCodes) {
        prefix[next] = static_cast<std::uint16_t>(previous);
        suffix[next] = first[code];
        first[next] = first[previous];
        length[next] = static_cast<std::uint16_t>(length[previous] + 1);
        ++next;
      }
    } else if (code == next && next < kMaxCodes) {
      // The code being defined right now: the previous string followed by its own first byte.
      prefix[next] = static_cast<std::uint16_t>(previous);
      suffix[next] = first[previous];
      first[next] = first[previous];
      length[next] = static_cast<std::uint16_t>(length[previous] + 1);
      emit = next++;
    } else {
      return GifError::bad_lzw;
    }
    if (next == (1u << width) && width < 12) ++width;

    // Write the string backwards from its last byte, dropping what falls beyond the image.
    std::size_t len = length[emit];
    unsigned c = emit;
    for (std::size_t k = len; k-- > 0;) {
      if (out + k < total) indices[out + k] = suffix[c];
      c = prefix[c];
    }
    out += len;
    previous = emit;
  }
  return GifError::none;
}

// The row of the image that the n-th stored row of an interlaced image belongs to.
int interlaced_row(int n, int height) {
  struct Pass {
    int start, step;
  };
  static constexpr Pass kPasses[] = {{0, 8}, {4, 8}, {2, 4}, {1, 2}};
  for (const Pass& p : kPasses) {
    int rows = p.start < height ? (height - p.start + p.step - 1) / p.step : 0;
    if (n < rows) return p.start + n * p.step;
    n -= rows;
  }
  return -1;
}

// The logical screen: the picture's size, its background colour and the global colour table.
struct Screen {
  unsigned width = 0, height = 0, background = 0;
  std::optional<std::span<const unsigned char>> palette;
};

// The first image: where it lies on the screen, its colour table and a colour index per pixel.
struct Image {
  unsigned left = 0, top = 0, width = 0, height = 0;
  bool interlaced = false;
  std::span<const unsigned char> palette;
  std::vector<unsigned char> indices;
};

// The signature, the logical screen descriptor and the global colour table.
GifError read_screen(Reader& in, std::size_t file_size, Screen& screen) {
  auto signature = in.take(6);
  if (!signature) return file_size < 6 ? GifError::truncated : GifError::not_gif;
  const std::string_view sig(reinterpret_cast<const char*>(signature->data()), 6);
  if (sig != "GIF87a" && sig != "GIF89a") return GifError::not_gif;

  if (!in.has(7)) return GifError::truncated;
  screen.width = *in.word();
  screen.height = *in.word();
  const unsigned packed = *in.byte();
  screen.background = *in.byte();
  in.byte();  // pixel aspect ratio, not used
  if (screen.width == 0 || screen.height == 0 ||
      std::size_t{screen.width} * screen.height > kMaxGifPixels) {
    return GifError::bad_screen;
  }
  if (packed & 0x80) {
    screen.palette = read_colour_table(in, packed);
    if (!screen.palette) return GifError::truncated;
  }
  return GifError::none;
}

// Skips the extensions in front of the first image, up to and including its separator.
GifError skip_to_image(Reader& in) {
  for (;;) {
    auto introducer = in.byte();
    if (!introducer) return GifError::truncated;
    if (*introducer == 0x3B) return GifError::no_image;
    if (*introducer == 0x2C) return GifError::none;
    if (*introducer != 0x21) return GifError::bad_block;
    if (!in.byte() || !read_sub_blocks(in, nullptr)) return GifError::truncated;
  }
}

// The image descriptor, the local colour table and the image data, decoded.
GifError read_image(Reader& in, const Screen& screen, Image& image) {
  if (!in.has(9)) return GifError::truncated;
  image.left = *in.word();
  image.top = *in.word();
  image.width = *in.word();
  image.height = *in.word();
  const unsigned packed = *in.byte();
  if (image.width == 0 || image.height == 0 ||
      std::size_t{image.width} * image.height > kMaxGifPixels) {
    return GifError::bad_image;
  }
  std::optional<std::span<const unsigned char>> table = screen.palette;
  if (packed & 0x80) {
    table = read_colour_table(in, packed);
    if (!table) return GifError::truncated;
  }
  if (!table) return GifError::bad_image;
  image.palette = *table;
  image.interlaced = (packed & 0x40) != 0;

  auto min_code_size = in.byte();
  if (!min_code_size) return GifError::truncated;
  std::vector<unsigned char> data;
  if (!read_sub_blocks(in, &data)) return GifError::truncated;

  image.indices.resize(std::size_t{image.width} * image.height);
  if (GifError e = decode_lzw(data, *min_code_size, image.indices); e != GifError::none) return e;
  const std::size_t colours = image.palette.size() / 3;
  for (unsigned char k : image.indices) {
    if (k >= colours) return GifError::bad_colour_index;
  }
  return GifError::none;
}

// The screen in its background colour (black without a global table), the image over it; what
// lies beyond the screen is cut off.
void paint(const Screen& screen, const Image& image, Bitmap& out) {
  Rgb fill;
  const std::optional<std::span<const unsigned char>>& global = screen.palette;
  if (global && screen.background < global->size() / 3) {
    const unsigned at = screen.background * 3;
    fill = {(*global)[at], (*global)[at + 1], (*global)[at + 2]};
  }
  out.width = static_cast<int>(screen.width);
  out.height = static_cast<int>(screen.height);
  out.pixels.assign(std::size_t{screen.width} * screen.height, fill);
  const int w = static_cast<int>(image.width), h = static_cast<int>(image.height);
  for (int n = 0; n < h; ++n) {
    const int y = static_cast<int>(image.top) + (image.interlaced ? interlaced_row(n, h) : n);
    if (y >= out.height) continue;
    for (int i = 0; i < w; ++i) {
      const int x = static_cast<int>(image.left) + i;
      if (x >= out.width) break;
      const unsigned k = image.indices[static_cast<std::size_t>(n) * w + i];
      out.pixels[static_cast<std::size_t>(y) * out.width + x] = {
          image.palette[k * 3], image.palette[k * 3 + 1], image.palette[k * 3 + 2]};
    }
  }
}

GifError decode(std::span<const unsigned char> bytes, Bitmap& out) {
  Reader in(bytes);
  Screen screen;
  Image image;
  GifError e = read_screen(in, bytes.size(), screen);
  if (e == GifError::none) e = skip_to_image(in);
  if (e == GifError::none) e = read_image(in, screen, image);
  if (e == GifError::none) paint(screen, image, out);
  return e;
}

}  // namespace

GifError decode_gif(std::span<const unsigned char> bytes, Bitmap& out) {
  out = Bitmap{};
  GifError e = decode(bytes, out);
  if (e != GifError::none) out = Bitmap{};
  return e;
}

}  // namespace picture
