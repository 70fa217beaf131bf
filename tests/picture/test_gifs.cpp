/*
 * Builds a one-image GIF89a from a TestGif: the signature, the screen descriptor, an optional
 * global table, one image descriptor with an optional local table, then the image data as
 * fixed-width LZW codes cut into sub-blocks, a zero terminator and the trailer. Each field of
 * TestGif is written as given and nothing is checked, so the malformed cases in the decoder tests
 * come out byte for byte. The two file helpers read or write a whole file in binary mode and throw
 * std::runtime_error when it fails.
 */
#include "test_gifs.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace picture_test {
namespace {

// Little-endian, low byte first: 289 gives 0x21, 0x01.
void put16(Bytes& out, int v) {
  out.push_back(static_cast<unsigned char>(v & 0xFF));
  out.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}

// Smallest n with 2 << n at least the entry count, which is the table's size field: 2 entries give
// 0, 4 give 1, 5 give 2 and 256 give 7.
int table_bits(std::size_t entries) {
  int bits = 0;
  while ((std::size_t{2} << bits) < entries) ++bits;
  return bits;
}

void put_table(Bytes& out, const std::vector<Colour>& table) {
  // Pads the table with black up to the size the field states, so 5 colours write 8 entries, 3 of
  // them black.
  for (std::size_t i = 0; i < (std::size_t{2} << table_bits(table.size())); ++i) {
    const Colour c = i < table.size() ? table[i] : Colour{0, 0, 0};
    out.insert(out.end(), {c.r, c.g, c.b});
  }
}

}  // namespace

Bytes make_gif(const TestGif& gif) {
  Bytes out{'G', 'I', 'F', '8', '9', 'a'};
  put16(out, gif.screen_w);
  put16(out, gif.screen_h);
  // 0x80 marks a global table, 0x70 fills the colour resolution bits and the low three bits hold
  // the size.
  out.push_back(gif.global.empty()
                    ? 0
                    : static_cast<unsigned char>(0x80 | 0x70 | table_bits(gif.global.size())));
  out.push_back(static_cast<unsigned char>(gif.background));
  out.push_back(0);
  if (!gif.global.empty()) put_table(out, gif.global);
  out.push_back(0x2C);
  put16(out, gif.left);
  put16(out, gif.top);
  put16(out, gif.image_w);
  put16(out, gif.image_h);
  // 0x40 is the interlace flag and 0x80 marks a local table.
  unsigned char packed = gif.interlaced ? 0x40 : 0;
  if (!gif.local.empty()) packed |= static_cast<unsigned char>(0x80 | table_bits(gif.local.size()));
  out.push_back(packed);
  if (!gif.local.empty()) put_table(out, gif.local);
  out.push_back(static_cast<unsigned char>(gif.min_code_size));

  const int m = gif.min_code_size;
  // With m = 2 the clear code is 4, the end code is 5 and every code is 3 bits wide.
  const int clear = 1 << m, width = m + 1;
  Bytes stream;
  std::uint32_t buffer = 0;
  int bits = 0;
  // Packs codes starting at the lowest bit and flushes each whole byte as it fills.
  auto emit = [&](int code) {
    buffer |= static_cast<std::uint32_t>(code) << bits;
    bits += width;
    while (bits >= 8) {
      stream.push_back(static_cast<unsigned char>(buffer & 0xFF));
      buffer >>= 8;
      bits -= 8;
    }
  };
  const int per_clear = clear - 2;  // codes read before the decoder would widen
  // Starting equal to per_clear puts a clear code before the first index. With m = 2 there are two
  // indices per clear: clear, a, b, clear, c, d and so on.
  int since_clear = per_clear;
  for (int index : gif.indices) {
    if (since_clear == per_clear) {
      emit(clear);
      since_clear = 0;
    }
    emit(index);
    ++since_clear;
  }
  if (gif.end_code) emit(clear + 1);
  // The last partial byte goes out with its unused high bits zero.
  if (bits) stream.push_back(static_cast<unsigned char>(buffer & 0xFF));
  // Sub-blocks carry at most 255 bytes, each led by its length.
  for (std::size_t i = 0; i < stream.size(); i += 255) {
    const std::size_t n = std::min<std::size_t>(255, stream.size() - i);
    out.push_back(static_cast<unsigned char>(n));
    out.insert(out.end(), stream.begin() + static_cast<std::ptrdiff_t>(i),
               stream.begin() + static_cast<std::ptrdiff_t>(i + n));
  }
  out.push_back(0);
  out.push_back(0x3B);
  return out;
}

Bytes read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

void write_file(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // Checked after the write, so a file that failed to open and a failed write both throw.
  if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace picture_test
