#pragma once
// The program's one pseudo-random generator: a 32-bit linear congruential generator yielding
// 15-bit values (the same recurrence as the Microsoft C runtime's rand). Every random choice of
// the program, surname or given name, comes from here.

#include <cstdint>
#include <optional>

namespace names {

// Seeds the generator of the calling thread. Without a value the seed is the millisecond tick
// count plus `种子偏移`, and the offset then grows by 100 to 355, so that two seedings within the
// same tick still differ.
void 重设种子(std::optional<std::uint32_t> 种子 = std::nullopt);

// A whole number within the bounds, both ends included. An omitted lower bound counts as 0, an
// omitted upper bound as 2147483647; negative bounds count as 0 and swapped bounds are put in
// order. Equal bounds return that value without advancing the generator.
std::int32_t 区间随机(std::optional<std::int32_t> 下限 = std::nullopt,
                      std::optional<std::int32_t> 上限 = std::nullopt);

// What the generator holds now, for tests and diagnostics.
std::uint32_t generator_state();
std::uint32_t 种子偏移();

// The millisecond tick counter that seeding reads: the platform's by default. Tests install
// their own; passing nullptr restores the platform's. Returns the one it replaces.
using TickSource = std::uint32_t (*)();
TickSource set_tick_source(TickSource source);

}  // namespace names
