/*
 * Rescales a bitmap by nearest source pixel: each axis gets a table naming the source index of
 * every scaled column or row, and the scaled picture reads one pixel per pair.
 */
#include "app/picture/scaled_picture.h"

#include "app/runtime/scaling.h"

namespace picture {
namespace {

// For each column (or row) of the scaled picture, the source column it comes from.
std::vector<int> source_of(int length, int dpi) {
  std::vector<int> source;
  source.reserve(static_cast<std::size_t>(app::scale_to_dpi(length, dpi)));
  for (int from = 0; from < length; ++from) {
    // Each block runs from the scaled edge of `from` to that of `from + 1`, so neighbouring blocks
    // meet; a pixel whose two edges scale alike is dropped.
    const int begin = app::scale_to_dpi(from, dpi);
    const int end = app::scale_to_dpi(from + 1, dpi);
    for (int to = begin; to < end; ++to) source.push_back(from);
  }
  return source;
}

}  // namespace

Bitmap scale_to_dpi(const Bitmap& bitmap, int dpi) {
  const std::vector<int> columns = source_of(bitmap.width, dpi);
  const std::vector<int> rows = source_of(bitmap.height, dpi);
  Bitmap scaled;
  scaled.width = static_cast<int>(columns.size());
  scaled.height = static_cast<int>(rows.size());
  scaled.pixels.reserve(columns.size() * rows.size());
  // Row-major, top row first, as Bitmap::at reads it.
  for (const int y : rows) {
    for (const int x : columns) scaled.pixels.push_back(bitmap.at(x, y));
  }
  return scaled;
}

}  // namespace picture
