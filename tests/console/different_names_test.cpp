// --unique's set of names: names that differ anywhere stay apart, and the kept texts read back in
// the order they came, however many were kept after them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/different_names.h"

namespace {

using console::DifferentNames;
using console::MadeName;

TEST(DifferentNames, NamesThatDifferAnywhereStayApart) {
  struct Case {
    const char* what;
    MadeName first;
    MadeName second;
  };
  // GBK texts; the longer parts are what a list with three-character entries would give.
  const Case cases[] = {
      {"given names past their fourth byte",
       {"\xC0\xEE", "\xB5\xC2\xBB\xAA\xC3\xF7"},
       {"\xC0\xEE", "\xB5\xC2\xBB\xAA\xC3\xF8"}},
      {"surnames past their fourth byte",
       {"\xCB\xBE\xC2\xED\xB0\xA1", "\xB5\xC2"},
       {"\xCB\xBE\xC2\xED\xB0\xA2", "\xB5\xC2"}},
      {"a padded and an unpadded given name", {"\xC0\xEE", "  \xB5\xC2"}, {"\xC0\xEE", "\xB5\xC2"}},
      {"a surname and a given name swapped", {"\xC0\xEE", "\xB5\xC2"}, {"\xB5\xC2", "\xC0\xEE"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DifferentNames names(2);
    EXPECT_TRUE(names.add(c.first));
    EXPECT_TRUE(names.add(c.second));
    EXPECT_FALSE(names.add(c.first));
    EXPECT_FALSE(names.add(c.second));
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0].surname, c.first.surname);
    EXPECT_EQ(names[0].given, c.first.given);
    EXPECT_EQ(names[1].surname, c.second.surname);
    EXPECT_EQ(names[1].given, c.second.given);
  }
}

TEST(DifferentNames, KeptNamesReadBackInTheirOrderAfterTheSetGrew) {
  DifferentNames names(1);  // expects far fewer than it gets
  std::vector<std::string> given;
  for (int i = 0; i < 20000; ++i) given.push_back("given" + std::to_string(i));
  for (const std::string& text : given) {
    // The maker's texts change at its next call: the set must keep copies.
    std::string made = text;
    ASSERT_TRUE(names.add({"surname", made}));
    made.assign(made.size(), '#');
  }
  ASSERT_EQ(names.size(), given.size());
  for (std::size_t i = 0; i < given.size(); i += 997) {
    EXPECT_EQ(names[i].surname, "surname");
    EXPECT_EQ(names[i].given, given[i]);
  }
}

}  // namespace
