#include "app/picture/gif_decoder.h"

#include <array>
#include <optional>
#include <string_view>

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

GifError decode(std::span<const unsigned char> bytes, Bitmap& out) {
  Reader in(bytes);
  auto signature = in.take(6);
  if (!signature) return bytes.size() < 6 ? GifError::truncated : GifError::not_gif;
  const std::string_view sig(reinterpret_cast<const char*>(signature->data()), 6);
  if (sig != "GIF87a" && sig != "GIF89a") return GifError::not_gif;

  if (!in.has(7)) return GifError::truncated;
  const auto screen_w = in.word(), screen_h = in.word();
  const auto packed = in.byte(), background = in.byte();
  in.byte();  // pixel aspect ratio, not used
  if (*screen_w == 0 || *screen_h == 0 || std::size_t{*screen_w} * *screen_h > kMaxGifPixels) {
    return GifError::bad_screen;
  }
  std::optional<std::span<const unsigned char>> global;
  if (*packed & 0x80) {
    global = read_colour_table(in, *packed);
    if (!global) return GifError::truncated;
  }

  for (;;) {
    auto introducer = in.byte();
    if (!introducer) return GifError::truncated;
    if (*introducer == 0x3B) return GifError::no_image;
    if (*introducer == 0x21) {
      if (!in.byte() || !read_sub_blocks(in, nullptr)) return GifError::truncated;
      continue;
    }
    if (*introducer != 0x2C) return GifError::bad_block;
    break;
  }

  if (!in.has(9)) return GifError::truncated;
  const auto left = in.word(), top = in.word(), image_w = in.word(), image_h = in.word();
  const auto image_packed = in.byte();
  if (*image_w == 0 || *image_h == 0 || std::size_t{*image_w} * *image_h > kMaxGifPixels) {
    return GifError::bad_image;
  }
  std::optional<std::span<const unsigned char>> table = global;
  if (*image_packed & 0x80) {
    table = read_colour_table(in, *image_packed);
    if (!table) return GifError::truncated;
  }
  if (!table) return GifError::bad_image;

  auto min_code_size = in.byte();
  if (!min_code_size) return GifError::truncated;
  std::vector<unsigned char> data;
  if (!read_sub_blocks(in, &data)) return GifError::truncated;

  std::vector<unsigned char> indices(std::size_t{*image_w} * *image_h);
  if (GifError e = decode_lzw(data, *min_code_size, indices); e != GifError::none) return e;
  const std::size_t colours = table->size() / 3;
  for (unsigned char k : indices) {
    if (k >= colours) return GifError::bad_colour_index;
  }

  Rgb fill;
  if (global && *background < global->size() / 3) {
    fill = {(*global)[*background * 3], (*global)[*background * 3 + 1],
            (*global)[*background * 3 + 2]};
  }
  out.width = static_cast<int>(*screen_w);
  out.height = static_cast<int>(*screen_h);
  out.pixels.assign(std::size_t{*screen_w} * *screen_h, fill);
  const bool interlaced = (*image_packed & 0x40) != 0;
  const int w = static_cast<int>(*image_w), h = static_cast<int>(*image_h);
  for (int n = 0; n < h; ++n) {
    const int y = static_cast<int>(*top) + (interlaced ? interlaced_row(n, h) : n);
    if (y >= out.height) continue;
    for (int i = 0; i < w; ++i) {
      const int x = static_cast<int>(*left) + i;
      if (x >= out.width) break;
      const unsigned k = indices[static_cast<std::size_t>(n) * w + i];
      out.pixels[static_cast<std::size_t>(y) * out.width + x] = {
          (*table)[k * 3], (*table)[k * 3 + 1], (*table)[k * 3 + 2]};
    }
  }
  return GifError::none;
}

}  // namespace

GifError decode_gif(std::span<const unsigned char> bytes, Bitmap& out) {
  out = Bitmap{};
  GifError e = decode(bytes, out);
  if (e != GifError::none) out = Bitmap{};
  return e;
}

}  // namespace picture
