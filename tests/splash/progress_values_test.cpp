// What the splash window's progress bar keeps and what it shows.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "app/splash/progress_values.h"

namespace {

using app::ProgressValues;

// Compared as a whole with {0, 100, 0}. The shown position is 0 because it already lies inside
// 0..100.
TEST(ProgressValues, StartsAsTheFormlessBar) {
  constexpr ProgressValues fresh;
  EXPECT_EQ(fresh, (ProgressValues{0, 100, 0}));
  EXPECT_EQ(fresh.displayed_position(), 0);
}

// Each value goes through all three writers, so one table checks a single clamp to 0..32767. -1
// and the int64 minimum store 0, 32768 and 2^40 store 32767, and 101 stays 101 even though the
// default maximum is 100.
TEST(ProgressValues, EveryWriteIsClampedToTheStoredRangeAndReadBackAsStored) {
  struct Case {
    std::int64_t written;
    std::int32_t stored;
  };
  const Case cases[] = {
      {-1, 0},
      {std::numeric_limits<std::int64_t>::min(), 0},
      {0, 0},
      {101, 101},
      {32767, 32767},
      {32768, 32767},
      {std::int64_t{1} << 40, 32767},
  };
  for (const Case& c : cases) {
    ProgressValues values;
    values.write_position(c.written);
    values.write_minimum(c.written);
    values.write_maximum(c.written);
    EXPECT_EQ(values, (ProgressValues{c.stored, c.stored, c.stored})) << c.written;
  }
}

// Only the shown position is clamped, into the range that starts at the smaller bound: {1,100,150}
// shows 100 and {7,7,3} shows 7.
TEST(ProgressValues, ShowsTheRangeFromTheSmallerBoundAndClampsOnlyWhatItShows) {
  struct Case {
    ProgressValues values;
    std::int32_t low, high, shown;
  };
  const Case cases[] = {
      {{1, 100, 0}, 1, 100, 1},  // the splash bar before its first step: empty
      {{1, 100, 57}, 1, 100, 57}, {{1, 100, 150}, 1, 100, 100},  // counted past the maximum: full
      {{100, 1, 50}, 1, 100, 50},                                // bounds the other way round
      {{100, 1, 0}, 1, 100, 1},   {{7, 7, 3}, 7, 7, 7},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.values.displayed_low(), c.low);
    EXPECT_EQ(c.values.displayed_high(), c.high);
    EXPECT_EQ(c.values.displayed_position(), c.shown);
  }
}

// The stored position passes the maximum freely but stops at 32767.
TEST(ProgressValues, ThePositionCountsOnPastTheMaximumAndStopsAtTheTop) {
  ProgressValues values{1, 100, 0};
  for (int tick = 0; tick < 150; ++tick) values.write_position(values.position + 1);
  EXPECT_EQ(values.position, 150);
  EXPECT_EQ(values.displayed_position(), 100);
  values.write_position(32767);
  values.write_position(values.position + 1);
  EXPECT_EQ(values.position, 32767);
}

}  // namespace
