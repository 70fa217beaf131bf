#pragma once
// What a progress bar of the program stores and what it shows. The bar keeps the values that
// were written, each clamped to 0 .. 32767; reading gives them back as stored. What the platform
// control shows is derived: the range from the smaller to the larger bound, and the stored
// position clamped into that range. So a position may count on past the maximum (101, 102, ...)
// while the bar stays full.

#include <algorithm>
#include <cstdint>

namespace app {

struct ProgressValues {
  static constexpr std::int32_t kLowest = 0;
  static constexpr std::int32_t kHighest = 32767;

  // A bar as the platform makes it when the form gives no settings.
  std::int32_t minimum = 0;
  std::int32_t maximum = 100;
  std::int32_t position = 0;

  static constexpr std::int32_t clamp_written(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, kLowest, kHighest));
  }

  constexpr void write_minimum(std::int64_t value) { minimum = clamp_written(value); }
  constexpr void write_maximum(std::int64_t value) { maximum = clamp_written(value); }
  constexpr void write_position(std::int64_t value) { position = clamp_written(value); }

  constexpr std::int32_t displayed_low() const { return std::min(minimum, maximum); }
  constexpr std::int32_t displayed_high() const { return std::max(minimum, maximum); }
  constexpr std::int32_t displayed_position() const {
    return std::clamp(position, displayed_low(), displayed_high());
  }

  friend constexpr bool operator==(const ProgressValues&, const ProgressValues&) = default;
};

}  // namespace app
