#include "names/given_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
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
  clock.set(seed_for_draw(r, n) - random.种子偏移());
}

TEST(GivenNames, AllFourListsJoinInOrder) {
  RecordingHost host;
  FrozenClock clock(0);
  RandomSource random(clock.source());
  struct Case {
    std::int32_t r;
    const char* expected;
  };
  // 男单名表, 男双名表, 女单名表, 女双名表: the first and last entry of each.
  for (const Case& c :
       {Case{1, "  德"}, Case{75, "  全"}, Case{76, "一博"}, Case{1912, "君义"}, Case{1913, "  丽"},
        Case{1987, "  圆"}, Case{1988, "一枝"}, Case{2706, "碧江"}}) {
    arrange_draw(clock, random, c.r, 2706);
    EXPECT_EQ(取姓名(random, 0, 0), c.expected) << "r = " << c.r;
  }
  EXPECT_TRUE(host.boxes.empty());
}

// A cell of the selector table: how many entries its lists hold together, and the first and the
// last of them, which tell which lists were joined and in which order. Or the fault it reports.
struct SelectorCase {
  Selector sex, length;
  std::int32_t total;
  const char* first;  // or the fault's text when total is 0
  const char* last;
};

void PrintTo(const SelectorCase& c, std::ostream* out) {
  auto print = [out](Selector selector) {
    if (selector) {
      *out << *selector;
    } else {
      *out << "omitted";
    }
  };
  *out << "selectors (";
  print(c.sex);
  *out << ", ";
  print(c.length);
  *out << ")";
}

class Selectors : public ::testing::TestWithParam<SelectorCase> {};

TEST_P(Selectors, ChooseTheirListsOrReportTheFault) {
  const SelectorCase& c = GetParam();
  RecordingHost host;
  FrozenClock clock(0);
  RandomSource random(clock.source());
  const std::uint32_t offset = random.种子偏移();
  const std::string result = 取姓名(random, c.sex, c.length);
  EXPECT_NE(random.种子偏移(), offset) << "reseeds before looking at the selectors";

  if (c.total == 0) {
    EXPECT_EQ(result, "错误");
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, c.first);
    EXPECT_EQ(host.boxes[0].caption, "取姓名模块出错：");
    EXPECT_EQ(host.boxes[0].style, 48u | 0x2000u);  // exclamation, OK, task-modal
    return;
  }
  EXPECT_TRUE(host.boxes.empty());
  arrange_draw(clock, random, 1, c.total);
  EXPECT_EQ(取姓名(random, c.sex, c.length), c.first);
  arrange_draw(clock, random, c.total, c.total);
  EXPECT_EQ(取姓名(random, c.sex, c.length), c.last);
}

constexpr const char* kSexFault = "男女名系数只能为空、0、1、2四种可能";
constexpr const char* kLengthFault = "单双名系数只能为空、0、1、2四种可能";

INSTANTIATE_TEST_SUITE_P(
    Table, Selectors,
    ::testing::Values(
        SelectorCase{1, 1, 75, "  德", "  全"}, SelectorCase{1, 2, 1837, "一博", "君义"},
        SelectorCase{1, 0, 1912, "  德", "君义"}, SelectorCase{1, {}, 1912, "  德", "君义"},
        SelectorCase{2, 1, 75, "  丽", "  圆"}, SelectorCase{2, 2, 719, "一枝", "碧江"},
        SelectorCase{2, {}, 794, "  丽", "碧江"}, SelectorCase{0, 1, 150, "  德", "  圆"},
        SelectorCase{{}, 2, 2556, "一博", "碧江"}, SelectorCase{{}, {}, 2706, "  德", "碧江"},
        SelectorCase{3, 1, 0, kSexFault, nullptr}, SelectorCase{-1, 0, 0, kSexFault, nullptr},
        SelectorCase{5, 7, 0, kSexFault, nullptr}, SelectorCase{1, 3, 0, kLengthFault, nullptr},
        SelectorCase{0, 7, 0, kLengthFault, nullptr},
        SelectorCase{{}, -2, 0, kLengthFault, nullptr}));

TEST(GivenNames, EachCellDrawsOnlyFromItsLists) {
  // Every result of a cell lies in the union of that cell's lists and nowhere else.
  using embedded::女单名表, embedded::女双名表, embedded::男单名表, embedded::男双名表;
  auto in = [](std::span<const std::string_view> list, const std::string& text) {
    return std::find(list.begin(), list.end(), text) != list.end();
  };
  RecordingHost host;
  FrozenClock clock(0);
  RandomSource random(clock.source());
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
