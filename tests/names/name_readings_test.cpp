// Readings and traditional forms of names: the surnames whose reading as a surname is not their
// usual one, the surnames that traditional script writes with their own character, given names
// read by their sense, the spelling rules of personal names, and every entry of every list.
#include <gtest/gtest.h>

#include <fstream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/embedded.h"
#include "names/name_readings.h"
#include "tests/names/gbk_iconv.h"

namespace {

// UTF-8 test texts to GBK through iconv and back.
std::string gbk(std::string_view utf8) {
  iconv_t cd = iconv_open("GBK", "UTF-8");
  std::string in(utf8), out(utf8.size() * 2 + 4, '\0');
  char* in_ptr = in.data();
  char* out_ptr = out.data();
  std::size_t in_left = in.size(), out_left = out.size();
  const std::size_t result = iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left);
  iconv_close(cd);
  if (result == static_cast<std::size_t>(-1)) throw std::runtime_error("not GBK: " + in);
  out.resize(out.size() - out_left);
  return out;
}

std::string utf8(const std::optional<std::string>& gbk_text) {
  return gbk_text ? test_text::gbk_to_utf8(*gbk_text) : "<none>";
}

std::string pinyin(const names::NameReading& reading) {
  return reading.pinyin.value_or("<none>");
}

struct Case {
  const char8_t* surname;
  const char8_t* given;
  const char8_t* pinyin;
  const char8_t* traditional;
};

// Chinese literals of this file are UTF-8: plain narrow literals would be compiled to GBK.
std::string u(const char8_t* text) {
  return reinterpret_cast<const char*>(text);
}

void expect_cases(std::span<const Case> cases) {
  for (const Case& c : cases) {
    const names::NameReading reading = names::read_name(gbk(u(c.surname)), gbk(u(c.given)));
    EXPECT_EQ(pinyin(reading), u(c.pinyin)) << u(c.surname) << u(c.given);
    EXPECT_EQ(utf8(reading.traditional), u(c.traditional)) << u(c.surname) << u(c.given);
  }
}

TEST(NameReadings, SurnamesAreReadAsSurnames) {
  static constexpr Case kCases[] = {
      {u8"单", u8"", u8"Shàn", u8"單"},         {u8"解", u8"", u8"Xiè", u8"解"},
      {u8"仇", u8"", u8"Qiú", u8"仇"},          {u8"查", u8"", u8"Zhā", u8"查"},
      {u8"曾", u8"", u8"Zēng", u8"曾"},         {u8"盖", u8"", u8"Gě", u8"蓋"},
      {u8"葛", u8"", u8"Gě", u8"葛"},           {u8"乐", u8"", u8"Yuè", u8"樂"},
      {u8"华", u8"", u8"Huà", u8"華"},          {u8"燕", u8"", u8"Yān", u8"燕"},
      {u8"纪", u8"", u8"Jǐ", u8"紀"},           {u8"宁", u8"", u8"Nìng", u8"寧"},
      {u8"那", u8"", u8"Nā", u8"那"},           {u8"任", u8"", u8"Rén", u8"任"},
      {u8"於", u8"", u8"Yū", u8"於"},           {u8"佴", u8"", u8"Nài", u8"佴"},
      {u8"宿", u8"", u8"Sù", u8"宿"},           {u8"缪", u8"", u8"Miào", u8"繆"},
      {u8"柏", u8"", u8"Bǎi", u8"柏"},          {u8"哈", u8"", u8"Hǎ", u8"哈"},
      {u8"蔚", u8"", u8"Yù", u8"蔚"},           {u8"尉迟", u8"", u8"Yùchí", u8"尉遲"},
      {u8"万俟", u8"", u8"Mòqí", u8"万俟"},     {u8"单于", u8"", u8"Chányú", u8"單于"},
      {u8"长孙", u8"", u8"Zhǎngsūn", u8"長孫"}, {u8"澹台", u8"", u8"Tántái", u8"澹臺"},
      {u8"乐正", u8"", u8"Yuèzhèng", u8"樂正"}, {u8"子车", u8"", u8"Zǐjū", u8"子車"},
  };
  expect_cases(kCases);
}

TEST(NameReadings, SurnamesKeepTheirCharacterWhereTraditionalScriptDoes) {
  static constexpr Case kCases[] = {
      {u8"于", u8"", u8"Yú", u8"于"},         {u8"范", u8"", u8"Fàn", u8"范"},
      {u8"余", u8"", u8"Yú", u8"余"},         {u8"党", u8"", u8"Dǎng", u8"党"},
      {u8"谷", u8"", u8"Gǔ", u8"谷"},         {u8"姜", u8"", u8"Jiāng", u8"姜"},
      {u8"沈", u8"", u8"Shěn", u8"沈"},       {u8"干", u8"", u8"Gān", u8"干"},
      {u8"后", u8"", u8"Hòu", u8"后"},        {u8"郁", u8"", u8"Yù", u8"郁"},
      {u8"涂", u8"", u8"Tú", u8"涂"},         {u8"岳", u8"", u8"Yuè", u8"岳"},
      {u8"万", u8"", u8"Wàn", u8"萬"},        {u8"叶", u8"", u8"Yè", u8"葉"},
      {u8"锺", u8"", u8"Zhōng", u8"鍾"},      {u8"钟离", u8"", u8"Zhōnglí", u8"鍾離"},
      {u8"欧阳", u8"", u8"Ōuyáng", u8"歐陽"}, {u8"段干", u8"", u8"Duàngān", u8"段干"},
      {u8"涂钦", u8"", u8"Túqīn", u8"涂欽"},
  };
  expect_cases(kCases);
}

TEST(NameReadings, FullNamesFollowTheRulesForPersonalNames) {
  static constexpr Case kCases[] = {
      // Surname and given name one word each, capitalised; a compound surname one word.
      {u8"欧阳", u8"峰", u8"Ōuyáng Fēng", u8"歐陽峰"},
      {u8"司马", u8"长风", u8"Sīmǎ Chángfēng", u8"司馬長風"},
      {u8"闾丘", u8"一博", u8"Lǘqiū Yībó", u8"閭丘一博"},
      // A one-character given name's two spaces stay in the text, not in the reading.
      {u8"李", u8"  德", u8"Lǐ Dé", u8"李  德"},
      // An apostrophe before a syllable that begins with a, o or e inside a word.
      {u8"王", u8"西安", u8"Wáng Xī'ān", u8"王西安"},
      {u8"安", u8"", u8"Ān", u8"安"},
      // Given names read by their sense.
      {u8"李", u8"好修", u8"Lǐ Hàoxiū", u8"李好修"},
      {u8"王", u8"重霄", u8"Wáng Chóngxiāo", u8"王重霄"},
      {u8"张", u8"景行", u8"Zhāng Jǐngháng", u8"張景行"},
      {u8"赵", u8"乐天", u8"Zhào Lètiān", u8"趙樂天"},
      {u8"孙", u8"少白", u8"Sūn Shàobái", u8"孫少白"},
      {u8"周", u8"朝露", u8"Zhōu Zhāolù", u8"周朝露"},
      {u8"吴", u8"劲松", u8"Wú Jìngsōng", u8"吳勁松"},
      {u8"郑", u8"诗云", u8"Zhèng Shīyún", u8"鄭詩雲"},
      {u8"林", u8"征鸿", u8"Lín Zhēnghóng", u8"林征鴻"},
      // A typed surname that is not ours: its characters one by one.
      {u8"钟", u8"灵", u8"Zhōng Líng", u8"鍾靈"},
      {u8"东方白", u8"", u8"Dōngfāngbái", u8"東方白"},
      {u8"", u8"  德", u8"Dé", u8"  德"},
  };
  expect_cases(kCases);
}

TEST(NameReadings, NothingIsGuessedForWhatHasNoReading) {
  EXPECT_EQ(names::read_name("Li", gbk(u(u8"德"))).pinyin, std::nullopt);
  EXPECT_EQ(names::read_name("Li", gbk(u(u8"德"))).traditional, std::nullopt);
  // A full-width letter is a GBK character but no Chinese one.
  EXPECT_EQ(names::read_name(gbk(u(u8"Ｌ")), gbk(u(u8"德"))).pinyin, std::nullopt);
  EXPECT_EQ(names::read_whole_name("").pinyin, std::nullopt);
  EXPECT_EQ(names::read_whole_name("  ").traditional, std::nullopt);
  // A lone lead byte.
  EXPECT_EQ(names::read_whole_name("\xC0").pinyin, std::nullopt);
}

TEST(NameReadings, WholeNamesAreSplitAfterTheirSurname) {
  const struct {
    const char8_t* name;
    const char8_t* pinyin;
  } kCases[] = {
      {u8"欧阳峰", u8"Ōuyáng Fēng"},   {u8"李  德", u8"Lǐ Dé"}, {u8"单乐天", u8"Shàn Lètiān"},
      {u8"万俟寻云", u8"Mòqí Xúnyún"}, {u8"司马", u8"Sīmǎ"},    {u8"马", u8"Mǎ"},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(pinyin(names::read_whole_name(gbk(u(c.name)))), u(c.pinyin));
}

TEST(NameReadings, CapitalisedKeepsTheToneMark) {
  EXPECT_EQ(names::capitalised(u(u8"ōuyáng")), u(u8"Ōuyáng"));
  EXPECT_EQ(names::capitalised(u(u8"ài")), u(u8"Ài"));
  EXPECT_EQ(names::capitalised(u(u8"ěr")), u(u8"Ěr"));
  EXPECT_EQ(names::capitalised(u(u8"lǘ")), u(u8"Lǘ"));
  EXPECT_EQ(names::capitalised(""), "");
}

// The reviewed table of a list, line N for entry N: entry, syllables, traditional form.
struct TableLine {
  std::string entry, syllables, traditional;
};

std::vector<TableLine> reviewed_table(std::string_view list) {
  std::ifstream in(std::string(LTN_SOURCE_DIR) + "/data/names/readings/" + std::string(list) +
                   ".txt");
  std::vector<TableLine> lines;
  for (std::string line; std::getline(in, line);) {
    const auto a = line.find('\t'), b = line.find('\t', a + 1);
    lines.push_back({line.substr(0, a), line.substr(a + 1, b - a - 1), line.substr(b + 1)});
  }
  return lines;
}

std::size_t characters(std::string_view text) {
  std::size_t n = 0;
  for (const char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 && c != ' ';
  return n;
}

// The reading without capitals and apostrophes, as the table spells it without its spaces.
std::string plain(std::string text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::string_view rest = std::string_view(text).substr(i);
    if (text[i] == '\'' || text[i] == ' ') continue;
    if (text[i] >= 'A' && text[i] <= 'Z') {
      out += static_cast<char>(text[i] - 'A' + 'a');
      continue;
    }
    bool lowered = false;
    for (const auto& [upper, lower] : {std::pair{u8"Ā", u8"ā"},
                                       {u8"Á", u8"á"},
                                       {u8"Ǎ", u8"ǎ"},
                                       {u8"À", u8"à"},
                                       {u8"Ō", u8"ō"},
                                       {u8"Ó", u8"ó"},
                                       {u8"Ǒ", u8"ǒ"},
                                       {u8"Ò", u8"ò"},
                                       {u8"Ē", u8"ē"},
                                       {u8"É", u8"é"},
                                       {u8"Ě", u8"ě"},
                                       {u8"È", u8"è"}}) {
      if (rest.starts_with(u(upper))) {
        out += u(lower);
        i += u(upper).size() - 1;
        lowered = true;
        break;
      }
    }
    if (!lowered) out += text[i];
  }
  return out;
}

void check_list(const std::string& name, std::span<const std::string_view> list, bool surnames) {
  const std::vector<TableLine> table = reviewed_table(name);
  ASSERT_EQ(table.size(), list.size()) << name;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string entry = test_text::gbk_to_utf8(list[i]);
    const TableLine& line = table[i];
    SCOPED_TRACE(std::string(name) + " row " + std::to_string(i + 1) + " " + entry);
    std::string trimmed = entry;
    std::erase(trimmed, ' ');
    EXPECT_EQ(line.entry, trimmed);
    const names::NameReading reading =
        surnames ? names::read_name(list[i], "") : names::read_name("", list[i]);
    ASSERT_TRUE(reading.pinyin && reading.traditional);
    // The program reads each entry as reviewed, and writes it with as many characters.
    std::string syllables = line.syllables;
    std::erase(syllables, ' ');
    EXPECT_EQ(plain(*reading.pinyin), syllables);
    const std::string padding = entry.substr(0, entry.size() - trimmed.size());
    EXPECT_EQ(test_text::gbk_to_utf8(*reading.traditional), padding + line.traditional);
    EXPECT_EQ(characters(line.traditional), characters(entry));
  }
}

TEST(NameReadings, EveryEntryOfEveryListIsReadAsReviewed) {
  check_list(u(u8"单姓表"), embedded::单姓表, true);
  check_list(u(u8"复姓表"), embedded::复姓表, true);
  check_list(u(u8"男单名表"), embedded::男单名表, false);
  check_list(u(u8"男双名表"), embedded::男双名表, false);
  check_list(u(u8"女单名表"), embedded::女单名表, false);
  check_list(u(u8"女双名表"), embedded::女双名表, false);
  check_list(u(u8"武侠男名表"), embedded::武侠男名表, false);
  check_list(u(u8"武侠女名表"), embedded::武侠女名表, false);
}

}  // namespace
