/*
 * Packs a process id and an attempt number into a fixed-length name, and reads the id back. The id
 * is shifted left three bits and or'd with the attempt, then written as seven base-32 digits, most
 * significant first, between the prefix and the suffix. temporary_owner accepts only names of
 * exactly that shape.
 */
#include "skin/temporary_name.h"

namespace skin {
namespace {

constexpr std::wstring_view kPrefix = L"~";
constexpr std::wstring_view kSuffix = L".tmp";
constexpr std::wstring_view kDigits = L"0123456789abcdefghijklmnopqrstuv";
constexpr std::size_t kDigitCount = kTemporaryNameLength - kPrefix.size() - kSuffix.size();
constexpr unsigned kAttemptBits = 3;

// 32 bits of process id and the attempt's bits fill the digits, and nothing is left over.
static_assert(kTemporaryAttempts == 1u << kAttemptBits);
static_assert(5 * kDigitCount == 32 + kAttemptBits);
static_assert(kDigits.size() == 32);

}  // namespace

std::wstring temporary_name(std::uint32_t process_id, unsigned attempt) {
  // Process id 1 and attempt 2 give value 10 (1 << 3 | 2), so the name is ~000000a.tmp.
  std::uint64_t value = std::uint64_t{process_id} << kAttemptBits | (attempt % kTemporaryAttempts);
  std::wstring name(kTemporaryNameLength, L'\0');
  name.replace(0, kPrefix.size(), kPrefix);
  name.replace(kTemporaryNameLength - kSuffix.size(), kSuffix.size(), kSuffix);
  for (std::size_t i = kDigitCount; i > 0; --i, value >>= 5) {
    name[kPrefix.size() + i - 1] = kDigits[value & 31];
  }
  return name;
}

std::optional<std::uint32_t> temporary_owner(std::wstring_view name) {
  if (name.size() != kTemporaryNameLength || !name.starts_with(kPrefix) ||
      !name.ends_with(kSuffix)) {
    return std::nullopt;
  }
  std::uint64_t value = 0;
  for (const wchar_t c : name.substr(kPrefix.size(), kDigitCount)) {
    const std::size_t digit = kDigits.find(c);
    if (digit == std::wstring_view::npos) return std::nullopt;
    value = value << 5 | digit;
  }
  // The low three bits hold the attempt and are dropped.
  return static_cast<std::uint32_t>(value >> kAttemptBits);
}

}  // namespace skin
