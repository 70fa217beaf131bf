/*
 * Tests the name lists held by a NameState and the platform messages that report their faults.
 * Creation sizes each list at a fixed length with empty entries, filling writes their texts, and
 * releasing then creating again starts empty. Out-of-range reads and stores on a 名表 go to the
 * recording host, which throws RecordedFatal carrying the error-box text. The same text comes from
 * fatal_error_text, and 信息框 calls are recorded as caption and style so their defaults can be
 * checked.
 */
#include "names/name_tables.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/recording_host.h"

namespace {

using namespace names;
using testing_support::RecordedFatal;
using testing_support::RecordingHost;

class NameTables : public ::testing::Test {
 protected:
  // Creation only: filling is left to each test, so CreatedEmptyAtTheirFinalLengths can still see
  // empty entries.
  void SetUp() override { state_.创建名表(); }
  // Declared before state_, so it is constructed first and destroyed last, around the whole life
  // of the state.
  RecordingHost host_;
  NameState state_;
};

TEST_F(NameTables, CreatedEmptyAtTheirFinalLengths) {
  struct Case {
    名表& list;
    std::int32_t length;
  };
  // Indexes run from 1 to the length, so entry 1 and entry `length` are the two ends that must
  // both be readable.
  for (const Case& c : {Case{state_.复姓表(), 66}, Case{state_.单姓表(), 444},
                        Case{state_.武侠男名表(), 456}, Case{state_.武侠女名表(), 1594}}) {
    ASSERT_EQ(c.list.长度(), c.length);
    EXPECT_EQ(c.list.读(1), "");
    EXPECT_EQ(c.list.读(c.length), "");
  }
}

TEST_F(NameTables, FilledWithTheirTextsAndRefillingChangesNothing) {
  // A second fill must give the same entries, so filling overwrites each slot rather than adding
  // to the list.
  for (int round = 0; round < 2; ++round) {
    state_.填充名表();
    EXPECT_EQ(state_.复姓表().读(1), "百里");
    EXPECT_EQ(state_.复姓表().读(66), "左丘");
    EXPECT_EQ(state_.单姓表().读(1), "艾");
    EXPECT_EQ(state_.单姓表().读(444), "左");
    EXPECT_EQ(state_.武侠男名表().读(1), "邑");
    EXPECT_EQ(state_.武侠男名表().读(456), "觅云");
    EXPECT_EQ(state_.武侠女名表().读(1), "斌");
    EXPECT_EQ(state_.武侠女名表().读(1594), "秋灵");
  }
}

TEST_F(NameTables, ReleasedAndCreatedAgainEmpty) {
  state_.填充名表();
  state_.释放名表();
  EXPECT_FALSE(state_.名表已创建());
  state_.创建名表();
  EXPECT_TRUE(state_.名表已创建());
  EXPECT_EQ(state_.单姓表().读(181), "");
}

struct IndexCase {
  std::int32_t length, index;
  const char* box_text;
};

class IndexFaults : public ::testing::TestWithParam<IndexCase> {};

// A bad index is a fatal runtime error, reported before the list is touched; below 1 is
// tested first.
TEST_P(IndexFaults, ReadAndStoreReportTheFault) {
  const IndexCase& c = GetParam();
  RecordingHost host;
  名表 list(c.length);
  // The recording host throws RecordedFatal instead of ending the process, so FAIL is reached only
  // when no fault was reported.
  try {
    (void)list.读(c.index);
    FAIL() << "read at " << c.index << " went on";
  } catch (const RecordedFatal& fatal) {
    EXPECT_EQ(fatal.text, c.box_text);
  }
  try {
    list.存(c.index, "李");
    FAIL() << "store at " << c.index << " went on";
  } catch (const RecordedFatal& fatal) {
    EXPECT_EQ(fatal.text, c.box_text);
  }
}

constexpr const char* kBelowOne =
    "运行时出错!\r\n\r\n错误代码：4\r\n\r\n错误信息：数组成员引用下标必须大于等于1\r\n";
constexpr const char* kAboveLength =
    "运行时出错!\r\n\r\n错误代码：1\r\n\r\n错误信息：数组成员引用下标超出定义范围\r\n";

// The case {0, 0} gives the below-one text even though the list is also empty, which shows the
// check against 1 runs before the check against the length.
INSTANTIATE_TEST_SUITE_P(Table, IndexFaults,
                         ::testing::Values(IndexCase{3, 0, kBelowOne}, IndexCase{3, -7, kBelowOne},
                                           IndexCase{3, 4, kAboveLength},
                                           IndexCase{444, 445, kAboveLength},
                                           IndexCase{0, 1, kAboveLength},
                                           IndexCase{0, 0, kBelowOne}));

TEST(FatalErrorText, NumberAndMessageAreEachOptional) {
  EXPECT_EQ(platform::fatal_error_text(6, "调用DLL命令后发现堆栈错误"),
            "运行时出错!\r\n\r\n错误代码：6\r\n\r\n错误信息：调用DLL命令后发现堆栈错误\r\n");
  EXPECT_EQ(platform::fatal_error_text(std::nullopt, "载入启动窗口失败"),
            "运行时出错!\r\n\r\n错误信息：载入启动窗口失败\r\n");
  EXPECT_EQ(platform::fatal_error_text(std::nullopt, ""), "运行时出错!\r\n\r\n");
}

TEST(MessageBoxes, CaptionDefaultsAndTaskModality) {
  RecordingHost host;
  platform::信息框("a");
  platform::信息框("b", "标题", 0x1000 | 0x30);
  platform::信息框("c", "", 0x2000);
  // Box a has no caption or style and gets the caption "信息：" and style 0x2000. Box b keeps its
  // 0x1030 unchanged, with no 0x2000 added. An explicitly empty caption stays empty.
  ASSERT_EQ(host.boxes.size(), 3u);
  EXPECT_EQ(host.boxes[0].caption, "信息：");
  EXPECT_EQ(host.boxes[0].style, 0x2000u);
  EXPECT_EQ(host.boxes[1].caption, "标题");
  EXPECT_EQ(host.boxes[1].style, 0x1030u) << "system-modal boxes are not made task-modal";
  EXPECT_EQ(host.boxes[2].caption, "");
  EXPECT_EQ(host.boxes[2].style, 0x2000u);
}

}  // namespace
