#pragma once
// A decoder for LZMA streams in the "alone" container that xz writes with --format=lzma: a
// 13-byte header (properties byte, 32-bit dictionary size, 64-bit unpacked size, all little
// endian; a size of all ones means "unknown, ended by an end marker") and the range-coded data.
//
// The skins reach the library from outside, so the decoder trusts nothing in its input: every
// read is bounds-checked, the output never grows past the caller's limit, and each loop step
// either produces output or stops, so no input can make it hang.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace skinlib::lzma {

enum class Status {
  ok,
  truncated,      // the input ends before the stream does
  bad_header,     // properties out of range (lc + lp above 4, or the byte above 224)
  too_large,      // the output would pass the caller's limit
  corrupt,        // the range-coded data cannot be a valid stream
  size_mismatch,  // the stream ended at another size than its header declared
};

const char* status_text(Status status);

struct Properties {
  unsigned lc = 3;  // literal context bits
  unsigned lp = 0;  // literal position bits
  unsigned pb = 2;  // position bits
  std::uint32_t dictionary_size = 0;
};

inline constexpr std::size_t kAloneHeaderSize = 13;
inline constexpr std::uint64_t kUnknownSize = ~std::uint64_t{0};

// Decodes a whole "alone" stream into `out` (replaced). Produces at most `limit` bytes: a declared
// size above it is rejected up front, and a stream of unknown size that keeps going is stopped.
// On any status but ok, `out` holds no meaningful data. (lzma_decoder_vector.cpp)
Status decode_alone(std::span<const std::uint8_t> input, std::size_t limit,
                    std::vector<std::uint8_t>& out);

// Decodes the range-coded data that follows the header. `unpacked_size` is kUnknownSize when the
// stream is closed by an end marker. (lzma_decoder_vector.cpp)
Status decode_raw(const Properties& properties, std::span<const std::uint8_t> data,
                  std::uint64_t unpacked_size, std::size_t limit, std::vector<std::uint8_t>& out);

// The same into a buffer of the caller's, which is also the limit; `produced` tells how much of it
// holds the output (0 unless ok). Allocates nothing.
Status decode_alone(std::span<const std::uint8_t> input, std::span<std::uint8_t> out,
                    std::size_t& produced);
Status decode_raw(const Properties& properties, std::span<const std::uint8_t> data,
                  std::uint64_t unpacked_size, std::span<std::uint8_t> out, std::size_t& produced);

// Reads the 13-byte header; false when it is short or its properties are out of range.
bool parse_alone_header(std::span<const std::uint8_t> input, Properties& properties,
                        std::uint64_t& unpacked_size);

// Splits the properties byte; false when it is out of range.
bool parse_properties_byte(std::uint8_t byte, Properties& properties);

}  // namespace skinlib::lzma
