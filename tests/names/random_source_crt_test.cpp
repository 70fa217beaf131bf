// Wine's C runtime implements rand() with the same recurrence; it is an independent
// implementation to hold ours against.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "names/random_source.h"

TEST(RandomSourceAgainstCrt, SameStreamAsMsvcrtRandForManySeeds) {
  names::RandomSource random;
  for (std::uint32_t seed = 0; seed < 200; ++seed) {
    const std::uint32_t s = seed * 2654435761u;  // spread the seeds over the whole range
    std::srand(s);
    random.重设种子(s);
    for (int i = 0; i < 5000; ++i) {
      ASSERT_EQ(random.区间随机(0, 32767), std::rand()) << "seed " << s << ", value " << i;
    }
  }
}
