#pragma once
// A pseudo-random generator as the program uses it: a 32-bit linear congruential generator
// yielding 15-bit values (the same recurrence as the Microsoft C runtime's rand), seeded from a
// millisecond tick counter mixed with a growing offset. Every random choice of a name, surname or
// given name, comes from one of these; the window program holds one for the whole process, the
// console program and the tests their own.

#include <cstdint>
#include <functional>
#include <optional>

namespace names {

// A millisecond tick counter, wrapping at 2^32.
using TickSource = std::function<std::uint32_t()>;

class RandomSource {
 public:
  // Seeding without a value reads `ticks`; without one, the platform's counter (GetTickCount).
  explicit RandomSource(TickSource ticks = {});

  // Seeds the generator. Without a value the seed is the tick count plus `种子偏移`, and the
  // offset then grows by 100 to 355, so that two seedings within the same tick still differ.
  void 重设种子(std::optional<std::uint32_t> 种子 = std::nullopt);

  // A whole number within the bounds, both ends included. An omitted lower bound counts as 0,
  // an omitted upper bound as 2147483647; negative bounds count as 0 and swapped bounds are put
  // in order. Equal bounds return that value without advancing the generator.
  std::int32_t 区间随机(std::optional<std::int32_t> 下限 = std::nullopt,
                        std::optional<std::int32_t> 上限 = std::nullopt);

  // What the generator holds now, for tests and diagnostics.
  std::uint32_t state() const { return state_; }
  std::uint32_t 种子偏移() const { return seed_offset_; }

 private:
  std::int32_t next_value();

  std::uint32_t state_ = 1;
  std::uint32_t seed_offset_ = 0;
  TickSource ticks_;
};

}  // namespace names
