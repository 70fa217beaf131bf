/*
 * Tests the name-making functions on a NameState whose random source reads a frozen clock, so
 * every draw can be predicted. seed_for_draw and first_value_after turn a wanted index into a
 * seed, or a seed into the first index it draws. 随机姓取名 draws the surname from the current stream,
 * then 取姓名 reseeds from the clock and draws the given name. 指定姓取名 prepends the typed surname
 * unchanged. 武侠取名 keeps drawing from one stream without reseeding. Two states never share or
 * disturb generator state.
 */
#include "names/naming.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "names/given_names.h"
#include "names/name_tables.h"
#include "names/random_source.h"
#include "tests/support/recording_host.h"

namespace {

using namespace names;
using testing_support::first_value_after;
using testing_support::FrozenClock;
using testing_support::RecordingHost;
using testing_support::seed_for_draw;
using testing_support::seed_for_draws;

class Naming : public ::testing::Test {
 protected:
  void SetUp() override {
    state_.创建名表();
    state_.填充名表();
  }

  名表& 单姓表() { return state_.单姓表(); }
  名表& 复姓表() { return state_.复姓表(); }
  名表& 武侠男名表() { return state_.武侠男名表(); }
  名表& 武侠女名表() { return state_.武侠女名表(); }
  void 重设种子(std::uint32_t seed) { random_.重设种子(seed); }
  std::uint32_t 种子偏移() const { return random_.种子偏移(); }

  RecordingHost host_;
  // clock_ must be declared before state_, because state_ is built from clock_.source() and reads
  // this tick whenever it reseeds without a value.
  FrozenClock clock_{0};
  NameState state_{clock_.source()};
  // This reference binds after state_ is constructed, because it is declared after it.
  RandomSource& random_ = state_.随机源();
};

// The surname draw of 随机姓取名 comes from the stream before 取姓名 reseeds; the given name is
// what 取姓名 draws after reseeding from the clock.
TEST_F(Naming, RandomSurnameIsDrawnBeforeTheGivenNameReseeds) {
  for (std::uint32_t seed : {1u, 4242u, 0xC0FFEEu}) {
    重设种子(seed);
    // This mirrors 区间随机(1, 444): the lower bound plus the raw value modulo the range size.
    const std::int32_t surname_index = 1 + first_value_after(seed) % 444;
    // Make the reseeded draw pick "  德" (entry 1 of 男单名表 + 男双名表).
    clock_.set(seed_for_draw(1, 1912) - 种子偏移());
    const std::string name = 随机姓取名(random_, 单姓表(), 1);
    EXPECT_EQ(name, 单姓表().读(surname_index) + "  德");
  }
}

TEST_F(Naming, NamesAreJoinedByteForByte) {
  struct Case {
    const 名表* surnames;
    std::int32_t surname_index;
    std::int32_t sex, r, total;
    std::string expected;
  };
  // surname_index is reached by seeding so the first draw over the list's length lands on it. r of
  // total is reached through the clock. Sex 1 draws over 1912 entries and sex 2 over 794. Expected
  // bytes show a plain join with no separator: a one-character given name brings its own two
  // leading spaces.
  const Case cases[] = {
      {&单姓表(), 181, 1, 1, 1912, "\xC0\xEE\x20\x20\xB5\xC2"},         // 李 + "  德"
      {&复姓表(), 30, 1, 1, 1912, "\xC5\xB7\xD1\xF4\x20\x20\xB5\xC2"},  // 欧阳 + "  德"
      {&单姓表(), 181, 1, 76, 1912, "\xC0\xEE\xD2\xBB\xB2\xA9"},        // 李 + 一博
      {&单姓表(), 264, 2, 76, 794, "\xFC\x4C\xD2\xBB\xD6\xA6"},         // 麹 + 一枝
      {&单姓表(), 352, 2, 1, 794, "\xE0\x53\x20\x20\xC0\xF6"},          // 郤 + "  丽"
  };
  for (const Case& c : cases) {
    重设种子(seed_for_draw(c.surname_index, c.surnames->长度()));
    // Reseeding without a value uses tick plus offset, so subtracting the offset makes the
    // resulting state equal to the wanted seed.
    clock_.set(seed_for_draw(c.r, c.total) - 种子偏移());
    EXPECT_EQ(随机姓取名(random_, *c.surnames, c.sex), c.expected);
  }
}

TEST_F(Naming, TypedSurnamePassesThroughUnchanged) {
  // Empty, space-led, non-GBK and NUL-containing surnames are all prepended byte for byte, and the
  // given name is drawn alike for each.
  const std::string surnames[] = {"", "  李", "司马", "\x80\xFF\x41", std::string("a\0b", 3)};
  for (const std::string& surname : surnames) {
    clock_.set(seed_for_draw(76, 794) - 种子偏移());
    EXPECT_EQ(指定姓取名(random_, surname, 2), surname + "一枝");
  }
  clock_.set(seed_for_draw(1, 1912) - 种子偏移());
  // With no surname the result is just the given-name entry, including its two leading spaces.
  EXPECT_EQ(指定姓取名(random_, "", 1), "  德");
}

TEST_F(Naming, MartialArtsNamesContinueOneStreamWithoutReseeding) {
  // Only seeds with a value are used below, and those leave the offset alone, so it must stay at
  // this value.
  const std::uint32_t offset = 种子偏移();
  重设种子(777u);
  // Replay the same stream by hand: surname, name, surname, name.
  std::string expected[2];
  {
    重设种子(777u);
    for (std::string& e : expected) {
      // Each call draws the surname index over 66, then the name index over 1594, in that order.
      const std::int32_t i = random_.区间随机(1, 66);
      const std::int32_t j = random_.区间随机(1, 1594);
      e = 复姓表().读(i) + 武侠女名表().读(j);
    }
  }
  重设种子(777u);
  // When the flag is false the typed surname is not used.
  EXPECT_EQ(武侠取名(random_, 复姓表(), 武侠女名表(), false, "ignored"), expected[0]);
  EXPECT_EQ(武侠取名(random_, 复姓表(), 武侠女名表(), false, "ignored"), expected[1]);
  EXPECT_EQ(种子偏移(), offset) << "never reseeds";
}

TEST_F(Naming, MartialArtsNameWithTypedSurnameDrawsOnlyTheName) {
  重设种子(99u);
  // With a typed surname only one value is drawn, so the name index is the first value after the
  // seed.
  const std::int32_t j = 1 + first_value_after(99u) % 456;
  重设种子(99u);
  EXPECT_EQ(武侠取名(random_, 单姓表(), 武侠男名表(), true, "  x"), "  x" + 武侠男名表().读(j));
  重设种子(99u);
  EXPECT_EQ(武侠取名(random_, 复姓表(), 武侠男名表(), true, ""), 武侠男名表().读(j))
      << "with the typed surname the surname list plays no part";
  // 欧阳 with 邑 holds no space: 6 bytes.
  重设种子(seed_for_draws({{30, 66}, {1, 456}}));
  // Two consecutive draws are planned: entry 30 of 66 for the surname, then entry 1 of 456 for the
  // name.
  EXPECT_EQ(武侠取名(random_, 复姓表(), 武侠男名表(), false, ""), "\xC5\xB7\xD1\xF4\xD2\xD8");
}

TEST_F(Naming, MartialArtsNameHasNoSpace) {
  for (std::uint32_t seed = 1; seed < 300; ++seed) {
    重设种子(seed);
    const std::string name = 武侠取名(random_, 复姓表(), 武侠男名表(), false, "");
    EXPECT_EQ(name.find(' '), std::string::npos);
    // A compound surname is two GBK characters (4 bytes), plus a one- or two-character name (2 or
    // 4 bytes), giving 6 or 8 bytes.
    EXPECT_TRUE(name.size() == 6 || name.size() == 8);
  }
}

// Two name states made names in turn give exactly what each gives alone: neither reads nor moves
// the other's generator, seed offset or lists, also when one of them releases its lists.
TEST(NameStates, TwoNeverDisturbEachOther) {
  RecordingHost host;
  // All three states reseed from this one tick, so alone and first start from the same state.
  const FrozenClock clock(4096);
  auto ready = [](NameState& state) {
    state.创建名表();
    state.随机源().重设种子();
    state.填充名表();
  };
  auto next = [](NameState& state) { return 随机姓取名(state.随机源(), state.单姓表(), 1); };
  NameState alone(clock.source());
  ready(alone);
  std::vector<std::string> expected;
  for (int i = 0; i < 40; ++i) expected.push_back(next(alone));

  NameState first(clock.source());
  NameState second(clock.source());
  ready(first);
  ready(second);
  // second runs its own stream, and the calls on it, interleaved with first's, must not change
  // what first produces.
  second.随机源().重设种子(99u);
  std::vector<std::string> got;
  for (int i = 0; i < 20; ++i) {
    got.push_back(next(first));
    (void)武侠取名(second.随机源(), second.复姓表(), second.武侠女名表(), false, "");
    (void)随机姓取名(second.随机源(), second.复姓表(), 2);
  }
  // Releasing second's lists midway must leave first's lists and stream as they were.
  second.释放名表();
  for (int i = 0; i < 20; ++i) got.push_back(next(first));
  EXPECT_EQ(got, expected);
}

}  // namespace
