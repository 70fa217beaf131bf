#include "names/random_source.h"

#include "names/tick_counter.h"

#include <utility>

namespace names {
namespace {

constexpr std::int32_t kMaxBound = 2147483647;

// The state belongs to the thread that draws; only the user-interface thread does.
thread_local std::uint32_t t_state = 1;
std::uint32_t g_seed_offset = 0;
TickSource g_tick_source = nullptr;

std::uint32_t read_ticks() {
  return g_tick_source ? g_tick_source() : platform_tick_count();
}

std::int32_t next_value() {
  t_state = t_state * 214013u + 2531011u;
  return static_cast<std::int32_t>((t_state >> 16) & 0x7FFFu);
}

}  // namespace

void 重设种子(std::optional<std::uint32_t> 种子) {
  if (种子) {
    t_state = *种子;
    return;
  }
  const std::uint32_t seed = read_ticks() + g_seed_offset;
  g_seed_offset += (seed & 0xFFu) + 100u;
  t_state = seed;
}

std::int32_t 区间随机(std::optional<std::int32_t> 下限, std::optional<std::int32_t> 上限) {
  std::int32_t lo = 下限.value_or(0);
  std::int32_t hi = 上限.value_or(kMaxBound);
  if (lo < 0) lo = 0;
  if (hi < 0) hi = 0;
  if (lo > hi) std::swap(lo, hi);
  if (lo == hi) return lo;
  std::int32_t span = hi - lo;
  if (span == kMaxBound) span = kMaxBound - 1;  // so that span + 1 stays a signed 32-bit value
  return lo + next_value() % (span + 1);
}

std::uint32_t generator_state() {
  return t_state;
}
std::uint32_t 种子偏移() {
  return g_seed_offset;
}

TickSource set_tick_source(TickSource source) {
  const TickSource previous = g_tick_source;
  g_tick_source = source;
  return previous;
}

}  // namespace names
