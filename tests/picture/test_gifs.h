#pragma once
// Small GIF files written byte by byte for the decoder's tests, and a way to read files.

#include <cstdint>
#include <string>
#include <vector>

namespace picture_test {

using Bytes = std::vector<unsigned char>;

struct Colour {
  std::uint8_t r, g, b;
};

// A one-image GIF89a. Codes are written as plain roots with a clear code often enough that
// their width never grows, which every decoder must accept.
struct TestGif {
  int screen_w = 4;
  int screen_h = 3;
  std::vector<Colour> global;  // empty: no global table; else a power of two, 2..256 entries
  int background = 0;
  int left = 0;
  int top = 0;
  int image_w = 4;
  int image_h = 3;
  std::vector<Colour> local;  // empty: none
  bool interlaced = false;
  int min_code_size = 2;
  std::vector<int> indices;  // in stored order (for an interlaced image, pass order)
  bool end_code = true;
};

Bytes make_gif(const TestGif& gif);

Bytes read_file(const std::string& path);
void write_file(const std::string& path, const Bytes& bytes);

}  // namespace picture_test
