/*
 * Tests RandomSource, a generator producing 15-bit raw values with a known stream after seed 1.
 * 区间随机 normalises its bounds: swapped bounds are reordered, negative ones are raised to 0, and
 * omitted ones are defaulted. It then returns the lower bound plus the raw value modulo the range
 * size. It draws nothing when the range holds a single value. 重设种子 with a value sets the state
 * directly. Without a value it uses the clock tick plus a seed offset, then grows that offset.
 * state() exposes the internal state for comparison.
 */
#include "names/random_source.h"

#include "tests/support/recording_host.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace {

using names::RandomSource;
using testing_support::FrozenClock;

// The raw 15-bit value of the next step, read back through an unbiased draw over 0..32767.
std::int32_t next_raw(RandomSource& random) {
  // The range 0..32767 holds 32768 values and a raw value is below 32768, so 0 + raw % 32768
  // returns the raw value itself.
  return random.区间随机(0, 32767);
}

TEST(RandomSource, KnownStreamAfterSeedOne) {
  RandomSource random;
  random.重设种子(1u);
  const std::vector<std::int32_t> expected{41, 18467, 6334, 26500, 19169};
  std::vector<std::int32_t> got;
  for (std::size_t i = 0; i < expected.size(); ++i) got.push_back(next_raw(random));
  EXPECT_EQ(got, expected);

  random.重设种子(1u);
  EXPECT_EQ(random.区间随机(1, 75), 42);  // 1 + 41 mod 75
}

struct DrawCase {
  const char* what;
  std::optional<std::int32_t> lo, hi;
  std::int32_t expect_min, expect_max;
  bool advances;
};

class Draws : public ::testing::TestWithParam<DrawCase> {};

// Each case: the draw stays within the normalised bounds, and advances the generator exactly
// when the range holds more than one value.
TEST_P(Draws, StayWithinNormalisedBoundsAndAdvanceOnlyForRanges) {
  RandomSource random;
  const DrawCase& c = GetParam();
  for (std::uint32_t seed = 1; seed < 400; seed += 7) {
    random.重设种子(seed);
    const std::int32_t value = random.区间随机(c.lo, c.hi);
    EXPECT_GE(value, c.expect_min) << c.what;
    EXPECT_LE(value, c.expect_max) << c.what;
    // The state after the draw is compared with the freshly seeded state to see whether the draw
    // moved the generator.
    const std::uint32_t after = random.state();
    random.重设种子(seed);
    const std::uint32_t untouched = random.state();
    if (c.advances) {
      EXPECT_NE(after, untouched) << c.what;
    } else {
      EXPECT_EQ(after, untouched) << c.what;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Bounds, Draws,
    ::testing::Values(DrawCase{"ordinary list range", 1, 444, 1, 444, true},
                      DrawCase{"equal bounds", 1, 1, 1, 1, false},
                      DrawCase{"swapped bounds", 5, 2, 2, 5, true},
                      DrawCase{"negative lower bound", -3, 2, 0, 2, true},
                      DrawCase{"both negative", -7, -2, 0, 0, false},
                      DrawCase{"empty list range", 1, 0, 0, 1, true},
                      DrawCase{"both omitted", std::nullopt, std::nullopt, 0, 32767, true},
                      DrawCase{"upper omitted", 100, std::nullopt, 100, 32867, true},
                      DrawCase{"largest span", 0, 2147483647, 0, 32767, true}));

TEST(RandomSource, EqualBoundsLeaveTheStreamAsItWas) {
  RandomSource random;
  random.重设种子(12345u);
  const std::int32_t first = random.区间随机(1, 1912);
  const std::int32_t second = random.区间随机(1, 1912);

  random.重设种子(12345u);
  EXPECT_EQ(random.区间随机(1, 1912), first);
  // The equal-bounds draw consumes no value, so the next full-range draw still returns the second
  // value of the stream.
  EXPECT_EQ(random.区间随机(1, 1), 1);
  EXPECT_EQ(random.区间随机(1, 1912), second);
}

TEST(RandomSource, DrawIsLowerBoundPlusValueModuloRangeSize) {
  RandomSource random;
  // Swapped and negative bounds draw exactly as their normalised form does.
  for (std::uint32_t seed : {1u, 99u, 0xDEADBEEFu}) {
    random.重设种子(seed);
    const std::int32_t raw = next_raw(random);
    random.重设种子(seed);
    // With seed 1 the raw value is 41, so 区间随机(5, 2) gives 2 + 41 % 4 = 3.
    EXPECT_EQ(random.区间随机(5, 2), 2 + raw % 4);
    random.重设种子(seed);
    // The lower bound -3 is raised to 0, giving the range 0..2 of 3 values. For raw 41 that is 41
    // % 3 = 2.
    EXPECT_EQ(random.区间随机(-3, 2), raw % 3);
    random.重设种子(seed);
    EXPECT_EQ(random.区间随机(), raw);
    random.重设种子(seed);
    // A raw value never exceeds 32767, so raw % 2147483647 is the raw value itself.
    EXPECT_EQ(random.区间随机(0, 2147483647), raw % 2147483647);
  }
}

TEST(RandomSource, SeedingWithoutValueMixesTicksAndGrowingOffset) {
  const FrozenClock clock(0x12345678u);
  RandomSource random(clock.source());
  for (int round = 0; round < 50; ++round) {
    const std::uint32_t offset = random.种子偏移();
    random.重设种子();
    const std::uint32_t state = random.state();
    EXPECT_EQ(state, 0x12345678u + offset) << "the seed uses the offset as it was";
    const std::uint32_t growth = random.种子偏移() - offset;
    // The low byte of the new state ranges from 0 to 255, so the offset grows by 100 to 355. A
    // state ending in 0x78, for example, adds 120 + 100 = 220.
    EXPECT_EQ(growth, (state & 0xFFu) + 100u);
    EXPECT_GE(growth, 100u);
    EXPECT_LE(growth, 355u);

    // The tick is unchanged but the offset has grown, so the seed differs.
    random.重设种子();  // the same tick, yet another state
    EXPECT_NE(random.state(), state);
  }
}

TEST(RandomSource, OffsetWrapsModulo2To32) {
  const FrozenClock clock(0xFFFFFFF0u);
  RandomSource random(clock.source());
  const std::uint32_t offset = random.种子偏移();
  random.重设种子();
  // The tick plus the offset wraps modulo 2^32 instead of saturating.
  EXPECT_EQ(random.state(), static_cast<std::uint32_t>(0xFFFFFFF0u + offset));
}

TEST(RandomSource, SeedingWithValueLeavesOffsetAlone) {
  RandomSource random;
  const std::uint32_t offset = random.种子偏移();
  random.重设种子(777u);
  EXPECT_EQ(random.state(), 777u);
  EXPECT_EQ(random.种子偏移(), offset);
}

TEST(RandomSource, DrawsCoverSmallRangesFromTheFirstValue) {
  RandomSource random;
  // A list of n entries: every index comes up, none outside.
  random.重设种子(2024u);
  // With 67 slots, indexes 0 to 66 fit. at() throws for anything larger, and slot 0 must stay
  // empty because the lower bound is 1.
  std::vector<int> seen(67, 0);
  for (int i = 0; i < 20000; ++i) ++seen.at(static_cast<std::size_t>(random.区间随机(1, 66)));
  EXPECT_EQ(seen[0], 0);
  for (int index = 1; index <= 66; ++index) EXPECT_GT(seen[static_cast<std::size_t>(index)], 0);
}

}  // namespace
