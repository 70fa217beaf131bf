/*
 * Reads names through the embedded tables. A GBK text is split into two-byte character codes,
 * which are looked up first among the reviewed entries of one or two characters, and otherwise
 * character by character for a syllable number and a traditional code. word_of joins the syllables
 * into one capitalised UTF-8 word, and traditional_text writes the traditional codes back as GBK
 * bytes. read_part does both for one part, joined combines a surname and a given name, and
 * read_whole_name first decides where the surname ends.
 */
#include "names/name_readings.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "data/readings.h"

namespace names {
namespace {

namespace table = embedded::readings;

using Code = std::uint16_t;

// Literals of this file that spell readings are UTF-8: plain narrow literals would be GBK.
std::string_view utf8(std::u8string_view text) {
  return {reinterpret_cast<const char*>(text.data()), text.size()};
}

// The text's characters as GBK codes, spaces left out; nothing is returned when a byte is neither a
// space nor part of a two-byte character.
std::optional<std::vector<Code>> codes_of(std::string_view gbk) {
  std::vector<Code> codes;
  for (std::size_t i = 0; i < gbk.size();) {
    const auto lead = static_cast<unsigned char>(gbk[i]);
    if (lead == ' ') {
      ++i;
      continue;
    }
    // A lead byte outside the table's range, or one with no byte after it, makes the whole text
    // unreadable rather than being skipped.
    if (lead < table::kFirstLead || lead == 0xFF || i + 1 == gbk.size()) return std::nullopt;
    const auto trail = static_cast<unsigned char>(gbk[i + 1]);
    // GBK has no trail bytes 0x7F or 0xFF, so these bytes fail here too.
    if (trail < table::kFirstTrail || trail == 0x7F || trail == 0xFF) return std::nullopt;
    // The lead byte goes in the high byte, so codes sort by lead byte first and then by trail
    // byte.
    codes.push_back(static_cast<Code>(lead << 8 | trail));
    i += 2;
  }
  return codes;
}

std::uint16_t syllable_of(Code code) {
  const unsigned lead = code >> 8, trail = code & 0xFFu;
  // The table has no column for trail 0x7F, so the trails above it shift down by one: trail 0x80
  // takes the index that 0x7F would have had.
  const unsigned trail_index = trail - table::kFirstTrail - (trail > 0x7F ? 1 : 0);
  return table::kCharacterSyllablesByCode[(lead - table::kFirstLead) * table::kTrailsPerLead +
                                          trail_index];
}

// Whether `code` is a character with a reading in the table: the Chinese characters.
bool known(Code code) {
  // A zero syllable number marks a code with no reading; word_of and traditional_text both fail on
  // it.
  return syllable_of(code) != 0;
}

Code traditional_of(Code code) {
  const auto pairs = table::kTraditionalCharacters;
  // This binary search needs kTraditionalCharacters sorted by simplified code; a code that is not
  // found maps to itself.
  const auto it = std::lower_bound(
      pairs.begin(), pairs.end(), code,
      [](const table::TraditionalPair& pair, Code c) { return pair.simplified < c; });
  return it != pairs.end() && it->simplified == code ? it->traditional : code;
}

const table::EntryReading* reviewed(std::span<const table::EntryReading> entries,
                                    const std::vector<Code>& codes) {
  // Only texts of one or two characters can match an entry; a one-character key pads its second
  // code with 0, and it matches only an entry stored the same way.
  if (codes.empty() || codes.size() > 2) return nullptr;
  const std::array<Code, 2> key{codes[0], codes.size() == 2 ? codes[1] : Code{0}};
  // The entries must be sorted by their two codes in order for lower_bound to find a match.
  const auto it = std::lower_bound(entries.begin(), entries.end(), key,
                                   [](const table::EntryReading& entry,
                                      const std::array<Code, 2>& k) { return entry.text < k; });
  return it != entries.end() && it->text == key ? &*it : nullptr;
}

bool begins_with_a_o_or_e(std::string_view syllable) {
  // Lower case a, o, e, plain or with a tone mark (two bytes in UTF-8).
  static constexpr std::u8string_view kMarked[] = {u8"ā", u8"á", u8"ǎ", u8"à", u8"ō", u8"ó", u8"ǒ",
                                                   u8"ò", u8"ē", u8"é", u8"ě", u8"è", u8"ê"};
  if (syllable.empty()) return false;
  if (syllable[0] == 'a' || syllable[0] == 'o' || syllable[0] == 'e') return true;
  return std::any_of(std::begin(kMarked), std::end(kMarked),
                     [&](std::u8string_view m) { return syllable.starts_with(utf8(m)); });
}

// One word of a reading: its syllables run together, with an apostrophe before a syllable that
// begins with a, o or e (Xī'ān), capitalised.
std::optional<std::string> word_of(const std::vector<Code>& codes,
                                   const table::EntryReading* entry) {
  std::string word;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    // A reviewed entry supplies the syllables of its own characters; without one, each character
    // takes its table syllable, and a single unknown character leaves the whole word without a
    // reading.
    const std::uint16_t number = entry ? entry->syllables[i] : syllable_of(codes[i]);
    if (number == 0) return std::nullopt;
    const std::string_view syllable = table::kSyllables[number];
    // The first syllable never gets an apostrophe, so a word may still begin with a, o or e.
    if (i > 0 && begins_with_a_o_or_e(syllable)) word += '\'';
    word += syllable;
  }
  return capitalised(word);
}

// The traditional form of `gbk`, spaces kept where they stand.
std::optional<std::string> traditional_text(std::string_view gbk,
                                            const table::EntryReading* entry) {
  std::string out;
  std::size_t index = 0;
  for (std::size_t i = 0; i < gbk.size();) {
    if (gbk[i] == ' ') {
      out += ' ';
      ++i;
      continue;
    }
    // read_part calls this only after codes_of accepted the same text, so every non-space lead
    // byte here has its trail byte.
    const auto code = static_cast<Code>(static_cast<unsigned char>(gbk[i]) << 8 |
                                        static_cast<unsigned char>(gbk[i + 1]));
    if (!known(code)) return std::nullopt;
    // index counts characters, not bytes, so spaces do not shift the position in an entry's
    // traditional codes.
    const Code traditional = entry ? entry->traditional[index] : traditional_of(code);
    out += static_cast<char>(traditional >> 8);
    out += static_cast<char>(traditional & 0xFF);
    i += 2;
    ++index;
  }
  return out;
}

NameReading read_part(std::string_view gbk, std::span<const table::EntryReading> reviewed_entries) {
  const auto codes = codes_of(gbk);
  if (!codes) return {};
  const table::EntryReading* entry = reviewed(reviewed_entries, *codes);
  NameReading part;
  part.traditional = traditional_text(gbk, entry);
  // An empty or all-space text has no codes and reads as the empty word, while its traditional
  // form keeps the spaces.
  part.pinyin = codes->empty() ? std::optional<std::string>("") : word_of(*codes, entry);
  return part;
}

}  // namespace

NameReading read_surname(std::string_view surname) {
  return read_part(surname, table::kSurnameReadings);
}

NameReading read_given_name(std::string_view given) {
  return read_part(given, table::kGivenNameReadings);
}

NameReading joined(const NameReading& surname, const NameReading& given) {
  NameReading reading;
  if (surname.pinyin && given.pinyin) {
    reading.pinyin = *surname.pinyin;
    // The space goes in only when both words are non-empty; an empty result becomes no reading, so
    // two empty parts give none.
    if (!surname.pinyin->empty() && !given.pinyin->empty()) *reading.pinyin += ' ';
    *reading.pinyin += *given.pinyin;
    if (reading.pinyin->empty()) reading.pinyin.reset();
  }
  // The traditional forms join with no separator; if either part lacks one, the whole has none.
  if (surname.traditional && given.traditional)
    reading.traditional = *surname.traditional + *given.traditional;
  return reading;
}

std::string capitalised(std::string_view word) {
  static constexpr std::array<std::pair<std::u8string_view, std::u8string_view>, 16> kCapitals{{
      {u8"ā", u8"Ā"},
      {u8"á", u8"Á"},
      {u8"ǎ", u8"Ǎ"},
      {u8"à", u8"À"},
      {u8"ō", u8"Ō"},
      {u8"ó", u8"Ó"},
      {u8"ǒ", u8"Ǒ"},
      {u8"ò", u8"Ò"},
      {u8"ē", u8"Ē"},
      {u8"é", u8"É"},
      {u8"ě", u8"Ě"},
      {u8"è", u8"È"},
      {u8"ń", u8"Ń"},
      {u8"ň", u8"Ň"},
      {u8"ǹ", u8"Ǹ"},
      {u8"ḿ", u8"Ḿ"},
  }};
  if (word.empty()) return {};
  // A plain ASCII first letter is shifted up; otherwise the 16 pairs cover the marked vowels and
  // nasals, and any other start is kept as it is.
  if (word[0] >= 'a' && word[0] <= 'z') {
    std::string out(word);
    out[0] = static_cast<char>(out[0] - 'a' + 'A');
    return out;
  }
  for (const auto& [lower, upper] : kCapitals) {
    if (word.starts_with(utf8(lower)))
      return std::string(utf8(upper)) + std::string(word.substr(lower.size()));
  }
  return std::string(word);
}

NameReading read_name(std::string_view surname, std::string_view given) {
  return joined(read_surname(surname), read_given_name(given));
}

NameReading read_whole_name(std::string_view name) {
  const auto codes = codes_of(name);
  // A text that codes_of rejects, or one with only spaces, reads as nothing.
  if (!codes || codes->empty()) return {};
  // The surname ends after the first character, or the second when the two make one of ours.
  std::size_t surname_characters = 1;
  if (codes->size() >= 2) {
    const std::vector<Code> first_two(codes->begin(), codes->begin() + 2);
    // Only a reviewed surname entry for the first two characters makes the surname two characters
    // long.
    const table::EntryReading* compound = reviewed(table::kSurnameReadings, first_two);
    if (compound) surname_characters = 2;
  }
  std::size_t end = 0;
  // Walks bytes: spaces are stepped over without being counted, and each character takes two
  // bytes. Worked: one leading space and a two-character surname end at byte 5.
  for (std::size_t seen = 0; end < name.size() && seen < surname_characters;) {
    if (name[end] == ' ') {
      ++end;
      continue;
    }
    end += 2;
    ++seen;
  }
  // Spaces before the cut stay with the surname, and those after it start the given part; neither
  // affects the pinyin.
  return read_name(name.substr(0, end), name.substr(end));
}

}  // namespace names
