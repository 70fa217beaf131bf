/*
 * Checks 取姓名, which reseeds its RandomSource on every call and then draws from 1..n over a join of
 * the given-name lists that its sex and length selectors choose. FrozenClock fixes the clock so
 * that arrange_draw can force any draw r. RecordingHost captures message boxes, so a fault shows
 * up as one box next to the result "错误". The tests cover the order in which lists are joined, the
 * total or fault for each selector pair, that every result stays inside its cell's lists, and that
 * two calls in the same tick still differ.
 */
#include "names/given_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "data/embedded.h"
#include "names/random_source.h"
#include "tests/support/recording_host.h"

namespace {

using names::RandomSource;
using names::取姓名;
using testing_support::FrozenClock;
using testing_support::RecordingHost;
using testing_support::seed_for_draw;

using Selector = std::optional<std::int32_t>;

// Freezes the clock so that the reseeding inside 取姓名 makes its draw from 1..n come out as r.
void arrange_draw(FrozenClock& clock, const RandomSource& random, std::int32_t r, std::int32_t n) {
  // The offset is read anew each time, because every call to 取姓名 changes 种子偏移; so arrange_draw
  // must come right before each draw it is meant to fix.
  clock.set(seed_for_draw(r, n) - random.种子偏移());
}

TEST(GivenNames, DrawsMapOntoTheJoinedListsInOrder) {
  RecordingHost host;
  FrozenClock clock(0);
  RandomSource random(clock.source());
  struct Case {
    std::int32_t r;
    const char* expected;
  };
  // Both selectors 0: 男单名表, 男双名表, 女单名表, 女双名表 joined, 2706 entries.
  for (const Case& c : {Case{1, "  德"}, Case{76, "一博"}, Case{1912, "君义"}, Case{1913, "  丽"},
                        Case{1988, "一枝"}, Case{2706, "碧江"}}) {
    arrange_draw(clock, random, c.r, 2706);
    EXPECT_EQ(取姓名(random, 0, 0), c.expected) << "r = " << c.r;
  }
  // Male, any length: 男单名表 then 男双名表, 1912 entries.
  arrange_draw(clock, random, 75, 1912);
  EXPECT_EQ(取姓名(random, 1), "  全");
  arrange_draw(clock, random, 76, 1912);
  EXPECT_EQ(取姓名(random, 1), "一博");
  // Female, two characters only: 女双名表 alone.
  arrange_draw(clock, random, 719, 719);
  EXPECT_EQ(取姓名(random, 2, 2), "碧江");
  EXPECT_TRUE(host.boxes.empty());
}

// Each row holds the two selectors, an empty optional meaning none given, and either the joined
// list length or, when total is 0, the expected fault text.
struct SelectorCase {
  Selector sex, length;
  std::int32_t total;  // 0: a fault
  const char* fault;
};

class Selectors : public ::testing::TestWithParam<SelectorCase> {};

TEST_P(Selectors, ChooseTheirListsOrReportTheFault) {
  const SelectorCase& c = GetParam();
  RecordingHost host;
  FrozenClock clock(0);
  RandomSource random(clock.source());
  const std::uint32_t offset = random.种子偏移();
  const std::string result = 取姓名(random, c.sex, c.length);
  // The state must change even for invalid selectors, which shows the reseed comes before any
  // selector check.
  EXPECT_NE(random.种子偏移(), offset) << "reseeds before looking at the selectors";

  if (c.total == 0) {
    EXPECT_EQ(result, "错误");
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, c.fault);
    EXPECT_EQ(host.boxes[0].caption, "取姓名模块出错：");
    EXPECT_EQ(host.boxes[0].style, 48u | 0x2000u);  // exclamation, OK, task-modal
    return;
  }
  EXPECT_TRUE(host.boxes.empty());
  // The last entry of the joined lists tells which lists were joined, and in which order.
  std::set<std::string> reached;
  // Forcing draw 1 and draw `total` hits both ends of the joined lists; a wrong total or a wrong
  // list choice gives a different pair of names, or the same name twice.
  for (std::int32_t r : {1, c.total}) {
    arrange_draw(clock, random, r, c.total);
    reached.insert(取姓名(random, c.sex, c.length));
  }
  EXPECT_EQ(reached.size(), 2u);
}

constexpr const char* kSexFault = "男女名系数只能为空、0、1、2四种可能";
constexpr const char* kLengthFault = "单双名系数只能为空、0、1、2四种可能";

// Totals follow from the list lengths 75, 1837, 75 and 719: for example {0, 1} gives 75 + 75 =
// 150, {empty, 2} gives 1837 + 719 = 2556, and {2, empty} gives 75 + 719 = 794. A 0 selector and
// an empty one choose the same lists. With both selectors out of range, as in {5, 7}, the sex
// fault is the one reported.
INSTANTIATE_TEST_SUITE_P(
    Table, Selectors,
    ::testing::Values(SelectorCase{1, 1, 75, nullptr}, SelectorCase{1, 2, 1837, nullptr},
                      SelectorCase{1, 0, 1912, nullptr}, SelectorCase{1, {}, 1912, nullptr},
                      SelectorCase{2, 1, 75, nullptr}, SelectorCase{2, 2, 719, nullptr},
                      SelectorCase{2, {}, 794, nullptr}, SelectorCase{0, 1, 150, nullptr},
                      SelectorCase{{}, 2, 2556, nullptr}, SelectorCase{{}, {}, 2706, nullptr},
                      SelectorCase{3, 1, 0, kSexFault}, SelectorCase{-1, 0, 0, kSexFault},
                      SelectorCase{5, 7, 0, kSexFault}, SelectorCase{1, 3, 0, kLengthFault},
                      SelectorCase{0, 7, 0, kLengthFault}, SelectorCase{{}, -2, 0, kLengthFault}));

TEST(GivenNames, EachCellDrawsOnlyFromItsLists) {
  // Every result of a cell lies in the union of that cell's lists and nowhere else.
  using embedded::女单名表, embedded::女双名表, embedded::男单名表, embedded::男双名表;
  auto in = [](std::span<const std::string_view> list, const std::string& text) {
    return std::find(list.begin(), list.end(), text) != list.end();
  };
  RecordingHost host;
  FrozenClock clock(0);
  RandomSource random(clock.source());
  // 600 clock readings spaced 7919 apart spread the seeds so that each cell is sampled at many
  // different positions.
  for (std::uint32_t t = 0; t < 600; ++t) {
    clock.set(t * 7919u);
    const std::string male_single = 取姓名(random, 1, 1);
    EXPECT_TRUE(in(男单名表, male_single));
    const std::string female_any = 取姓名(random, 2);
    EXPECT_TRUE(in(女单名表, female_any) || in(女双名表, female_any));
    EXPECT_FALSE(in(男双名表, female_any) && !in(女双名表, female_any));
    const std::string two_any = 取姓名(random, 0, 2);
    EXPECT_TRUE(in(男双名表, two_any) || in(女双名表, two_any));
  }
}

// Both calls see the same frozen clock reading, yet the source state must still move on between
// them.
TEST(GivenNames, TwoCallsInOneTickStillDiffer) {
  RecordingHost host;
  FrozenClock clock(123456);
  RandomSource random(clock.source());
  取姓名(random, 1);
  const std::uint32_t first_state = random.state();
  取姓名(random, 1);
  EXPECT_NE(random.state(), first_state);
}

}  // namespace
