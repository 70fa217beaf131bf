#pragma once
// What the recording test library keeps of the calls it receives; the probe reads it back
// through the library's extra exports recorded_attach and recorded_aero. Both write their lines
// to the one log the test names (LTN_SKIN_LOG).

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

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

// Appends `line` and a line feed to the log; nothing when the test names none.
inline void append_to_log(std::string_view line) {
  wchar_t path[MAX_PATH];
  const DWORD length = GetEnvironmentVariableW(L"LTN_SKIN_LOG", path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return;
  const HANDLE file = CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  const std::string text = std::string(line) + "\n";
  DWORD written = 0;
  WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(file);
}

using RecordedAttach = const AttachRecord* (*)();
using RecordedAero = const AeroRecord* (*)();

}  // namespace skin_test
