// The guard over the carried name lists: no surname of ours put in front of a written given name
// makes a famous full name, and no written entry holds a character unfit for a name. The tables
// it checks against are reviewed data under data/names/guard/; rows the program is bound to carry
// are exempt only through bound_rows.txt there.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <set>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "data/embedded.h"
#include "tests/names/gbk_iconv.h"

namespace {

// A name list in UTF-8, entry i at index i - 1.
struct NamedList {
  std::string name;
  std::vector<std::string> entries;
};

struct Exemption {
  std::string list;
  std::optional<int> row;  // empty: any row holding the text
  std::string text;
};

struct Hit {
  std::string list;
  int row;
  std::string entry;
  std::string what;  // the famous name it makes, or the unfit character it holds

  bool operator==(const Hit&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Hit& hit) {
  return out << hit.list << " row " << hit.row << " \"" << hit.entry << "\": " << hit.what;
}

std::string listing(const std::vector<Hit>& hits) {
  std::ostringstream out;
  for (const Hit& hit : hits) out << "  " << hit << "\n";
  return out.str();
}

std::string utf8(const char8_t* text) {
  return reinterpret_cast<const char*>(text);
}

std::size_t character_count(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

// The given-name text after the two leading spaces that one-character given names carry.
std::string without_spaces(std::string text) {
  std::erase(text, ' ');
  return text;
}

NamedList carried(const char8_t* name, std::span<const std::string_view> list) {
  NamedList out{utf8(name), {}};
  for (std::string_view entry : list) out.entries.push_back(test_text::gbk_to_utf8(entry));
  return out;
}

// Lines of a guard table that are neither empty nor '#' comments, trailing blanks removed.
std::vector<std::string> table_lines(std::string_view file) {
  std::ifstream in(std::string(LTN_SOURCE_DIR) + "/data/names/guard/" + std::string(file),
                   std::ios::binary);
  if (!in) throw std::runtime_error("guard table not found: " + std::string(file));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (!line.empty() && line.front() != '#') lines.push_back(line);
  }
  return lines;
}

std::vector<Exemption> read_exemptions(const std::vector<std::string>& lines) {
  std::vector<Exemption> out;
  for (const std::string& line : lines) {
    std::istringstream fields(line);
    std::string list, row, text, extra;
    if (!(fields >> list >> row >> text) || (fields >> extra)) {
      throw std::runtime_error("bound_rows.txt: not \"list row text\": " + line);
    }
    out.push_back({list, row == "*" ? std::nullopt : std::optional<int>(std::stoi(row)), text});
  }
  return out;
}

bool is_exempt(const std::vector<Exemption>& exemptions, const std::string& list, int row,
               const std::string& text) {
  return std::any_of(exemptions.begin(), exemptions.end(), [&](const Exemption& e) {
    return e.list == list && e.text == text && (!e.row || *e.row == row);
  });
}

// Every surname in front of every entry of the given-name lists.
std::vector<Hit> famous_name_hits(const std::vector<std::string>& surnames,
                                  const std::vector<NamedList>& given_lists,
                                  const std::set<std::string>& famous,
                                  const std::vector<Exemption>& exemptions) {
  const std::set<std::string> distinct_surnames(surnames.begin(), surnames.end());
  std::vector<Hit> hits;
  for (const NamedList& list : given_lists) {
    for (std::size_t i = 0; i < list.entries.size(); ++i) {
      const int row = static_cast<int>(i + 1);
      const std::string& given = list.entries[i];
      if (is_exempt(exemptions, list.name, row, given)) continue;
      for (const std::string& surname : distinct_surnames) {
        if (famous.contains(surname + given))
          hits.push_back({list.name, row, given, surname + given});
      }
    }
  }
  return hits;
}

std::vector<Hit> unfit_character_hits(const std::vector<NamedList>& lists,
                                      const std::set<std::string>& unfit,
                                      const std::vector<Exemption>& exemptions) {
  std::vector<Hit> hits;
  for (const NamedList& list : lists) {
    for (std::size_t i = 0; i < list.entries.size(); ++i) {
      const int row = static_cast<int>(i + 1);
      const std::string entry = without_spaces(list.entries[i]);
      if (is_exempt(exemptions, list.name, row, list.entries[i])) continue;
      for (const std::string& c : unfit) {
        if (entry.find(c) != std::string::npos) hits.push_back({list.name, row, entry, c});
      }
    }
  }
  return hits;
}

// The lists as the program carries them.
struct Carried {
  NamedList single_surnames = carried(u8"单姓表", embedded::单姓表);
  NamedList compound_surnames = carried(u8"复姓表", embedded::复姓表);
  std::vector<std::string> surnames;           // both surname lists
  std::vector<NamedList> two_character_given;  // what a surname is put in front of
  std::vector<NamedList> written;              // every list, surnames included

  Carried() {
    using namespace embedded;
    surnames = single_surnames.entries;
    surnames.insert(surnames.end(), compound_surnames.entries.begin(),
                    compound_surnames.entries.end());
    two_character_given = {carried(u8"男双名表", 男双名表), carried(u8"女双名表", 女双名表),
                           carried(u8"武侠男名表", 武侠男名表),
                           carried(u8"武侠女名表", 武侠女名表)};
    written = two_character_given;
    written.insert(written.end(), {carried(u8"男单名表", 男单名表), carried(u8"女单名表", 女单名表),
                                   single_surnames, compound_surnames});
  }
};

std::set<std::string> table_set(std::string_view file) {
  const std::vector<std::string> lines = table_lines(file);
  return {lines.begin(), lines.end()};
}

// The checks themselves, on a small fixture: a guard that never fires would pass any list.
TEST(NameGuard, ReportsListRowAndNameAndHonoursOnlyMatchingExemptions) {
  const std::vector<std::string> surnames{utf8(u8"叶"), utf8(u8"司马"), utf8(u8"王"), utf8(u8"叶")};
  const std::vector<NamedList> given{
      {"A", {utf8(u8"青山"), utf8(u8"孤城"), utf8(u8"仲达")}},
      {"B", {utf8(u8"孤城"), utf8(u8"语嫣"), utf8(u8"语嫣")}},
  };
  const std::set<std::string> famous{utf8(u8"叶孤城"), utf8(u8"司马仲达"), utf8(u8"王语嫣")};
  // B row 2 is exempt by position, so row 3 with the same text is not; a row-less exemption
  // covers every row of its text in its own list only.
  const std::vector<Exemption> exemptions{{"B", 2, utf8(u8"语嫣")},
                                          {"B", std::nullopt, utf8(u8"孤城")}};

  EXPECT_EQ(famous_name_hits(surnames, given, famous, exemptions),
            (std::vector<Hit>{{"A", 2, utf8(u8"孤城"), utf8(u8"叶孤城")},
                              {"A", 3, utf8(u8"仲达"), utf8(u8"司马仲达")},
                              {"B", 3, utf8(u8"语嫣"), utf8(u8"王语嫣")}}));

  const std::vector<NamedList> written{{"C", {utf8(u8"  德"), utf8(u8"残荷"), utf8(u8"清明")}},
                                       {"D", {utf8(u8"殇"), utf8(u8"秋殇")}}};
  const std::set<std::string> unfit{utf8(u8"殇"), utf8(u8"残")};
  EXPECT_EQ(unfit_character_hits(written, unfit, {{"D", 1, utf8(u8"殇")}}),
            (std::vector<Hit>{{"C", 2, utf8(u8"残荷"), utf8(u8"残")},
                              {"D", 2, utf8(u8"秋殇"), utf8(u8"殇")}}));
}

TEST(NameGuard, TablesReadAsIntended) {
  // A stray blank, a second name on a line or a traditional form never matches anything, and
  // would leave a hole in the guard without a word.
  for (const std::string& name : table_lines("famous_names.txt")) {
    const std::size_t count = character_count(name);
    EXPECT_TRUE(count >= 2 && count <= 4 && count * 3 == name.size()) << name;
  }
  for (const std::string& c : table_lines("bad_characters.txt")) {
    EXPECT_TRUE(character_count(c) == 1 && c.size() == 3) << c;
  }
  for (std::string_view file : {"famous_names.txt", "bad_characters.txt"}) {
    const std::vector<std::string> lines = table_lines(file);
    EXPECT_EQ(table_set(file).size(), lines.size()) << file << " holds a line twice";
  }

  // Each exemption names a row its list really carries; a stale one would hide a new entry.
  const Carried lists;
  for (const Exemption& e : read_exemptions(table_lines("bound_rows.txt"))) {
    const auto list = std::find_if(lists.written.begin(), lists.written.end(),
                                   [&](const NamedList& l) { return l.name == e.list; });
    ASSERT_NE(list, lists.written.end()) << "no list " << e.list;
    const auto& entries = list->entries;
    if (e.row) {
      ASSERT_TRUE(*e.row >= 1 && *e.row <= static_cast<int>(entries.size())) << e.list;
      EXPECT_EQ(entries[static_cast<std::size_t>(*e.row - 1)], e.text) << e.list << " " << *e.row;
    } else {
      EXPECT_NE(std::find(entries.begin(), entries.end(), e.text), entries.end())
          << e.list << " " << e.text;
    }
  }
}

TEST(NameGuard, NoSurnameOfOursMakesAFamousNameWithAWrittenGivenName) {
  const Carried lists;
  const std::vector<Hit> hits =
      famous_name_hits(lists.surnames, lists.two_character_given, table_set("famous_names.txt"),
                       read_exemptions(table_lines("bound_rows.txt")));
  if (!hits.empty()) ADD_FAILURE() << "famous full names made:\n" << listing(hits);
}

// 东方 as a given name makes 东方东方 and reads as a surname with any other.
TEST(NameGuard, NoGivenNameIsACompoundSurname) {
  const Carried lists;
  const std::vector<std::string>& compound = lists.compound_surnames.entries;
  for (const NamedList& list : lists.two_character_given) {
    for (std::size_t i = 0; i < list.entries.size(); ++i) {
      EXPECT_EQ(std::count(compound.begin(), compound.end(), list.entries[i]), 0)
          << list.name << " row " << i + 1 << " \"" << list.entries[i] << "\"";
    }
  }
}

TEST(NameGuard, NoWrittenEntryHoldsACharacterUnfitForAName) {
  const Carried lists;
  const std::vector<Hit> hits =
      unfit_character_hits(lists.written, table_set("bad_characters.txt"),
                           read_exemptions(table_lines("bound_rows.txt")));
  if (!hits.empty()) ADD_FAILURE() << "characters unfit for a name:\n" << listing(hits);
}

}  // namespace
