/*
 * Implements RandomSource. next_value advances the 32-bit state and returns its bits 16 to 30,
 * 重设种子 sets that state, and 区间随机 maps one value onto a closed range.
 */
#include "names/random_source.h"

#include <utility>

#include "platform/tick_counter.h"

namespace names {
namespace {

constexpr std::int32_t kMaxBound = 2147483647;

}  // namespace

RandomSource::RandomSource(TickSource ticks)
    : ticks_(ticks ? std::move(ticks) : TickSource(&platform::tick_count)) {}

std::int32_t RandomSource::next_value() {
  // Unsigned arithmetic wraps modulo 2^32. From state 1: 214013 + 2531011 = 2745024, and shifting
  // right by 16 gives 41, the first value.
  state_ = state_ * 214013u + 2531011u;
  return static_cast<std::int32_t>((state_ >> 16) & 0x7FFFu);
}

void RandomSource::重设种子(std::optional<std::uint32_t> 种子) {
  if (种子) {
    state_ = *种子;
    return;
  }
  const std::uint32_t seed = ticks_() + seed_offset_;
  // Worked: a seed whose low byte is 44 adds 144 to the offset.
  seed_offset_ += (seed & 0xFFu) + 100u;
  state_ = seed;
}

std::int32_t RandomSource::区间随机(std::optional<std::int32_t> 下限,
                                    std::optional<std::int32_t> 上限) {
  std::int32_t lo = 下限.value_or(0);
  std::int32_t hi = 上限.value_or(kMaxBound);
  if (lo < 0) lo = 0;
  if (hi < 0) hi = 0;
  if (lo > hi) std::swap(lo, hi);
  if (lo == hi) return lo;
  std::int32_t span = hi - lo;
  if (span == kMaxBound) span = kMaxBound - 1;  // so that span + 1 stays a signed 32-bit value
  // A value is at most 32767, so the result never exceeds lo + 32767. With lo 1 and hi 8, value 41
  // gives 1 + 41 % 8 = 2.
  return lo + next_value() % (span + 1);
}

}  // namespace names
