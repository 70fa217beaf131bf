// The decoder with a growing output, for callers that do not know the size beforehand.
#include <algorithm>

#include "skinlib/lzma/lzma_decoder.h"

namespace skinlib::lzma {

Status decode_raw(const Properties& properties, std::span<const std::uint8_t> data,
                  std::uint64_t unpacked_size, std::size_t limit, std::vector<std::uint8_t>& out) {
  out.clear();
  if (properties.lc > 8 || properties.lp > 4 || properties.pb > 4 ||
      properties.lc + properties.lp > 4) {
    return Status::bad_header;
  }
  // Refused before any memory is taken for it.
  if (unpacked_size != kUnknownSize && unpacked_size > limit) return Status::too_large;
  out.resize(static_cast<std::size_t>(
      unpacked_size == kUnknownSize ? limit : std::min<std::uint64_t>(unpacked_size, limit)));
  std::size_t produced = 0;
  const Status status = decode_raw(properties, data, unpacked_size, out, produced);
  out.resize(produced);
  return status;
}

Status decode_alone(std::span<const std::uint8_t> input, std::size_t limit,
                    std::vector<std::uint8_t>& out) {
  out.clear();
  if (input.size() < kAloneHeaderSize) return Status::truncated;
  Properties properties;
  std::uint64_t size = 0;
  if (!parse_alone_header(input, properties, size)) return Status::bad_header;
  return decode_raw(properties, input.subspan(kAloneHeaderSize), size, limit, out);
}

}  // namespace skinlib::lzma
