#pragma once
// What the recording test library keeps of the calls it receives; the probe reads it back
// through the library's extra exports recorded_attach and recorded_aero.

#include <cstdint>

namespace skin_test {

inline constexpr std::uint32_t kRecordCapacity = 1 << 20;

struct AttachRecord {
  std::uint32_t calls;
  std::uintptr_t data;
  std::uint32_t size;
  std::uint32_t text_empty;  // 1 when the text argument is the empty text
  std::uint32_t numbers[3];
  std::uint32_t copied;  // bytes copied out of the data during the call
  unsigned char bytes[kRecordCapacity];
};

struct AeroRecord {
  std::uint32_t calls;
  std::uint32_t value;
};

using RecordedAttach = const AttachRecord* (*)();
using RecordedAero = const AeroRecord* (*)();

}  // namespace skin_test
