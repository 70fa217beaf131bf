// The carried name lists: lengths, the rows the program promises, repeats, forms and encoding.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/embedded.h"

namespace {

using List = std::span<const std::string_view>;

// Counts distinct texts by copying the list into a set.
std::size_t distinct(List list) {
  return std::set<std::string_view>(list.begin(), list.end()).size();
}

// Texts that occur more than once, with the 1-based positions where they occur.
std::map<std::string_view, std::vector<int>> repeats(List list) {
  std::map<std::string_view, std::vector<int>> at;
  for (std::size_t i = 0; i < list.size(); ++i) at[list[i]].push_back(static_cast<int>(i + 1));
  // Drops every text seen only once; each remaining vector lists its positions in rising order,
  // because they were pushed while scanning forward.
  std::erase_if(at, [](const auto& entry) { return entry.second.size() < 2; });
  return at;
}

// Takes a 1-based inclusive range, so rows(list, 1, 10) returns list[0] through list[9]. The
// caller must keep 1 <= first and last <= size, since nothing is bounds-checked.
std::vector<std::string_view> rows(List list, std::size_t first, std::size_t last) {
  return {list.begin() + static_cast<std::ptrdiff_t>(first - 1),
          list.begin() + static_cast<std::ptrdiff_t>(last)};
}

// Splits a text into characters: one byte below 0x80, else two.
std::vector<std::string_view> characters(std::string_view text) {
  std::vector<std::string_view> out;
  for (std::size_t i = 0; i < text.size();) {
    // A byte of 0x80 or more opens a two-byte GBK character. substr clamps at the end of the text,
    // so a lone high byte there becomes a one-byte piece, which is_gb2312_character then rejects.
    const std::size_t width = static_cast<unsigned char>(text[i]) < 0x80 ? 1 : 2;
    out.push_back(text.substr(i, width));
    i += width;
  }
  return out;
}

// Accepts only two bytes with the lead in 0xA1..0xF7 and the trail in 0xA1..0xFE, the two-byte
// area GB2312 occupies within GBK.
bool is_gb2312_character(std::string_view c) {
  if (c.size() != 2) return false;
  const auto lead = static_cast<unsigned char>(c[0]), trail = static_cast<unsigned char>(c[1]);
  return lead >= 0xA1 && lead <= 0xF7 && trail >= 0xA1 && trail <= 0xFE;
}

// length and distinct are the expected size and distinct count; first_rows and last_rows are the
// entries the list must open and close with.
struct ListCase {
  const char* name;
  List list;
  std::size_t length;
  std::size_t distinct;
  std::vector<std::string_view> first_rows;
  std::vector<std::string_view> last_rows;
};

std::vector<ListCase> all_lists() {
  using namespace embedded;
  return {
      {"男单名表",
       男单名表,
       75,
       71,
       {"  德", "  智", "  永", "  平", "  国", "  奇", "  凯", "  伦", "  易", "  天"},
       {"  润", "  辉", "  伟", "  亭", "  麟", "  安", "  雄", "  松", "  克", "  全"}},
      {"女单名表",
       女单名表,
       75,
       65,
       {"  丽", "  红", "  花", "  美", "  梅", "  静", "  英", "  荷", "  雨", "  悦"},
       {"  翠", "  皎", "  琴", "  丽", "  沁", "  珠", "  杏", "  雅", "  琼", "  圆"}},
      {"男双名表",
       男双名表,
       1837,
       1829,
       {"一博", "一隆", "一明", "一诚", "一钱", "一德", "一昭", "一诚", "一夫", "一恒"},
       {"闲谈", "闲随", "闲鸥", "沙白", "沙净", "沙水", "沙欧", "怀玉", "君善", "君义"}},
      {"女双名表",
       女双名表,
       719,
       706,
       {"一枝", "一梅", "一静", "一凤", "一洁", "一华", "一柔", "一青", "一悦", "一云"},
       {"静秋", "碧丝", "碧松", "碧霄", "碧云", "碧净", "碧桃", "碧月", "碧红", "碧江"}},
      {"复姓表", 复姓表, 66, 66, {"百里", "淳于", "单于"}, {"宗政", "左丘"}},
      {"单姓表", 单姓表, 444, 441, {"艾", "爱", "安", "敖", "巴"}, {"宗", "邹", "祖", "左"}},
      {"武侠男名表",
       武侠男名表,
       456,
       439,
       {"邑",   "乾",   "绯",   "擎汉", "豪英", "剑愁", "一笑", "逊",   "蹇",   "涔",
        "酬海", "成败", "冥幽", "天问", "紊",   "剑",   "臻",   "复天", "忘幽", "士萧"},
       {"青文", "寻菡", "沛白", "平灵", "芷烟", "白易", "尔阳", "怜烟", "谷槐", "觅云"}},
      {"武侠女名表",
       武侠女名表,
       1594,
       1469,
       {"斌",   "莹",   "妍",   "鸣凤", "不二", "一一", "大娘", "茗",   "颖",   "嫣",
        "无颜", "千愁", "摇伽", "二娘", "敏",   "盈",   "芫",   "莫言", "稚晴", "菲鹰"},
       {"思烟", "忆枫", "映菱", "凌兰", "曼岚", "若枫", "傲薇", "凡灵", "乐蕊", "秋灵"}},
  };
}

TEST(NameData, LengthsDistinctCountsAndBoundRows) {
  for (const ListCase& c : all_lists()) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(c.list.size(), c.length);
    EXPECT_EQ(distinct(c.list), c.distinct);
    EXPECT_EQ(rows(c.list, 1, c.first_rows.size()), c.first_rows);
    // The closing rows start at length - count + 1; for 男单名表 that is 75 - 10 + 1 = 66 through 75.
    EXPECT_EQ(rows(c.list, c.length - c.last_rows.size() + 1, c.length), c.last_rows);
  }
}

TEST(NameData, EveryCharacterIsGb2312ButTheTwoRareSurnames) {
  for (const ListCase& c : all_lists()) {
    SCOPED_TRACE(c.name);
    for (std::size_t i = 0; i < c.list.size(); ++i) {
      const std::string_view text = c.list[i];
      ASSERT_FALSE(text.empty()) << "entry " << i + 1;
      for (std::string_view ch : characters(text)) {
        if (ch == " ") continue;  // the leading spaces of one-character given names
        // The two characters outside GB2312 are allowed only in 单姓表, which is recognised by
        // comparing data pointers rather than contents.
        const bool rare_surname =
            c.list.data() == embedded::单姓表.data() && (ch == "麹" || ch == "郤");
        EXPECT_TRUE(is_gb2312_character(ch) || rare_surname) << "entry " << i + 1;
      }
    }
  }
  // Their second bytes are ASCII letters: they must be stored whole.
  EXPECT_EQ(embedded::单姓表[263], "\xFC\x4C");
  EXPECT_EQ(embedded::单姓表[351], "\xE0\x53");
}

TEST(NameData, EntryForms) {
  // One-character given names: two spaces, then the character (4 bytes); two-character given
  // names: two characters, no space.
  for (List list : {List(embedded::男单名表), List(embedded::女单名表)}) {
    for (std::string_view text : list) {
      // Four bytes: two spaces and one two-byte character.
      ASSERT_EQ(text.size(), 4u);
      EXPECT_EQ(text.substr(0, 2), "  ");
      EXPECT_TRUE(is_gb2312_character(text.substr(2)));
    }
  }
  for (List list : {List(embedded::男双名表), List(embedded::女双名表), List(embedded::复姓表)}) {
    // Two characters, each of one or two bytes; the GB2312 check above rules out one-byte
    // characters other than spaces, so these entries are four bytes long.
    for (std::string_view text : list) EXPECT_EQ(characters(text).size(), 2u) << text.size();
  }
  for (std::string_view text : embedded::单姓表) EXPECT_EQ(text.size(), 2u);
  EXPECT_EQ(embedded::男单名表[0], "\x20\x20\xB5\xC2");
  EXPECT_EQ(embedded::女单名表[0], "\x20\x20\xC0\xF6");
  EXPECT_EQ(embedded::男双名表[0], "\xD2\xBB\xB2\xA9");
}

// Martial-arts names: one-character entries exactly where the group pattern puts them.
bool one_character_position(int position, int groups_of_seven, int groups_of_six) {
  // Within the groups of seven, positions 1..3 of each group hold one-character entries; within
  // the following groups of six, positions 1..2 do, and every entry after that holds two
  // characters. For 武侠男名表: 34 × 3 + 7 × 2 = 116; for 武侠女名表: 19 × 3 + 22 × 2 = 101, the counts
  // checked below.
  const int sevens_end = groups_of_seven * 7;
  if (position <= sevens_end) return (position - 1) % 7 < 3;
  const int sixes_end = sevens_end + groups_of_six * 6;
  if (position <= sixes_end) return (position - sevens_end - 1) % 6 < 2;
  return false;
}

TEST(NameData, MartialArtsNamesFollowTheirGroupPattern) {
  struct Pattern {
    const char* name;
    List list;
    int sevens, sixes, one_character_entries;
  };
  for (const Pattern& p : {Pattern{"武侠男名表", embedded::武侠男名表, 34, 7, 116},
                           Pattern{"武侠女名表", embedded::武侠女名表, 19, 22, 101}}) {
    SCOPED_TRACE(p.name);
    int singles = 0;
    for (std::size_t i = 0; i < p.list.size(); ++i) {
      const int position = static_cast<int>(i + 1);
      // A size of 2 bytes is one character and 4 is two; any other size fails the first check.
      const std::size_t size = p.list[i].size();
      EXPECT_EQ(size, one_character_position(position, p.sevens, p.sixes) ? 2u : 4u)
          << "entry " << position;
      // Unlike the ordinary one-character given names, martial-arts entries carry no padding
      // spaces.
      EXPECT_EQ(p.list[i].find(' '), std::string_view::npos);
      singles += size == 2;
    }
    EXPECT_EQ(singles, p.one_character_entries);
  }
}

TEST(NameData, RepeatsAreExactlyTheIntendedOnes) {
  using Repeats = std::map<std::string_view, std::vector<int>>;
  EXPECT_EQ(repeats(embedded::单姓表),
            (Repeats{{"后", {120, 121}}, {"阎", {376, 377}}, {"郁", {409, 410}}}));
  EXPECT_TRUE(repeats(embedded::复姓表).empty());
  EXPECT_EQ(repeats(embedded::武侠男名表), (Repeats{{"紊", {15, 79}},
                                                    {"剑", {16, 212}},
                                                    {"不斜", {32, 54}},
                                                    {"戎", {114, 234}},
                                                    {"卿", {141, 204}},
                                                    {"行恶", {278, 280}},
                                                    {"剑通", {279, 281}},
                                                    {"雨泽", {284, 307}},
                                                    {"志泽", {302, 332}},
                                                    {"弘文", {305, 333, 354}},
                                                    {"峻熙", {334, 353}},
                                                    {"熠彤", {341, 355}},
                                                    {"鸿煊", {342, 356}},
                                                    {"烨霖", {344, 357}},
                                                    {"白易", {389, 452}},
                                                    {"秋白", {438, 440}}}));

  // Keeps only texts seen exactly twice; the loop below then shows that no text in these four
  // lists appears more than twice, so these sets name every repeat.
  auto repeated_texts = [](List list) {
    std::set<std::string_view> texts;
    for (const auto& [text, at] : repeats(list)) {
      if (at.size() == 2) texts.insert(text);
    }
    return texts;
  };
  using Texts = std::set<std::string_view>;
  EXPECT_EQ(repeated_texts(embedded::男单名表), (Texts{"  伟", "  良", "  明", "  霖"}));
  EXPECT_EQ(repeated_texts(embedded::女单名表), (Texts{"  丽", "  红", "  悦", "  珠", "  皎",
                                                       "  清", "  香", "  容", "  洁", "  冰"}));
  EXPECT_EQ(repeated_texts(embedded::男双名表),
            (Texts{"一诚", "长德", "乐天", "自然", "好修", "泥生", "思明", "才俊"}));
  EXPECT_EQ(repeated_texts(embedded::女双名表),
            (Texts{"一柔", "小青", "于霜", "水琴", "天静", "天悠", "风欣", "风柔", "玉英", "竹凤",
                   "花兰", "雨荷", "梅清"}));
  for (List list : {List(embedded::男单名表), List(embedded::女单名表), List(embedded::男双名表),
                    List(embedded::女双名表)}) {
    for (const auto& [text, at] : repeats(list)) EXPECT_EQ(at.size(), 2u);
  }

  const auto female = repeats(embedded::武侠女名表);
  Texts thrice;
  for (const auto& [text, at] : female) {
    if (at.size() == 3) thrice.insert(text);
  }
  // 117 texts repeat in 武侠女名表, eight of them three times; the rest are not checked one by one.
  EXPECT_EQ(female.size(), 117u);
  EXPECT_EQ(thrice, (Texts{"初夏", "亦玉", "含玉", "从蓉", "雁卉", "思菱", "涵易", "沛凝"}));

  const Texts men(embedded::武侠男名表.begin(), embedded::武侠男名表.end());
  const Texts women(embedded::武侠女名表.begin(), embedded::武侠女名表.end());
  // Counts distinct texts found in both martial-arts lists, because both are sets.
  const auto shared = std::count_if(women.begin(), women.end(),
                                    [&](std::string_view text) { return men.contains(text); });
  EXPECT_EQ(shared, 30);
}

using Groups = std::vector<std::pair<std::string_view, int>>;

// Runs of consecutive names that share their first character, with their lengths.
Groups first_character_groups(List list) {
  Groups groups;
  for (std::string_view text : list) {
    // The first two bytes are the first character, which holds for these lists because EntryForms
    // checks they are two GB2312 characters. A first character that returns after other characters
    // starts a new group.
    const std::string_view first = text.substr(0, 2);
    if (groups.empty() || groups.back().first != first) groups.emplace_back(first, 0);
    ++groups.back().second;
  }
  return groups;
}

TEST(NameData, TwoCharacterGivenNamesAreGroupedByFirstCharacter) {
  // The lists open with their largest groups, as the program's name data always has.
  auto opening_groups = [](List list, std::size_t count) {
    Groups groups = first_character_groups(list);
    // Keeps at most `count` groups, so a short list cannot make resize grow the result.
    groups.resize(std::min(groups.size(), count));
    return groups;
  };
  EXPECT_EQ(opening_groups(embedded::男双名表, 3), (Groups{{"一", 20}, {"人", 10}, {"小", 15}}));
  EXPECT_EQ(opening_groups(embedded::女双名表, 2), (Groups{{"一", 28}, {"小", 20}}));
}

TEST(NameData, TwoCharacterGivenNamesSpreadOverManyFirstCharacters) {
  struct Case {
    const char* name;
    List list;
    std::size_t groups, first_characters;
  };
  for (const Case& c : {Case{"男双名表", embedded::男双名表, 609, 510},
                        Case{"女双名表", embedded::女双名表, 63, 63}}) {
    SCOPED_TRACE(c.name);
    std::map<std::string_view, int> groups_on;
    // groups_on counts the separate runs for each first character. 男双名表 has 609 runs over 510
    // characters, so with at most two runs each, 99 characters open two runs; in 女双名表, 63 runs
    // over 63 characters means each character forms a single run.
    for (const auto& [first, length] : first_character_groups(c.list)) ++groups_on[first];
    std::size_t groups = 0;
    for (const auto& [first, count] : groups_on) {
      groups += static_cast<std::size_t>(count);
      // A character comes back at most once: the list does not cycle through its commonest
      // first characters again and again.
      EXPECT_LE(count, 2) << "groups on one first character";
    }
    EXPECT_EQ(groups, c.groups);
    EXPECT_EQ(groups_on.size(), c.first_characters);
  }
}

}  // namespace
