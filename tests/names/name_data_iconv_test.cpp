// The build turns the UTF-8 name lists into GBK with Python's codec; glibc's iconv, an
// independent implementation, must read every carried entry back as the line it came from.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/embedded.h"
#include "tests/names/gbk_iconv.h"

namespace {

using test_text::gbk_to_utf8;

std::vector<std::string> source_lines(const std::string& name) {
  std::ifstream file(std::string(LTN_SOURCE_DIR) + "/data/names/" + name + ".txt",
                     std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

TEST(NameDataAgainstIconv, EveryEntryReadsBackAsItsSourceLine) {
  struct Case {
    std::string file;
    std::span<const std::string_view> list;
  };
  // File names are the lists' own names, spelt in UTF-8 here.
  const std::array<Case, 8> cases{{
      {reinterpret_cast<const char*>(u8"男单名表"), embedded::男单名表},
      {reinterpret_cast<const char*>(u8"男双名表"), embedded::男双名表},
      {reinterpret_cast<const char*>(u8"女单名表"), embedded::女单名表},
      {reinterpret_cast<const char*>(u8"女双名表"), embedded::女双名表},
      {reinterpret_cast<const char*>(u8"复姓表"), embedded::复姓表},
      {reinterpret_cast<const char*>(u8"单姓表"), embedded::单姓表},
      {reinterpret_cast<const char*>(u8"武侠男名表"), embedded::武侠男名表},
      {reinterpret_cast<const char*>(u8"武侠女名表"), embedded::武侠女名表},
  }};
  for (const Case& c : cases) {
    const std::vector<std::string> lines = source_lines(c.file);
    ASSERT_EQ(lines.size(), c.list.size()) << "list file not found or of another length";
    for (std::size_t i = 0; i < lines.size(); ++i) {
      ASSERT_EQ(gbk_to_utf8(c.list[i]), lines[i]) << "entry " << i + 1;
    }
  }
}

}  // namespace
