#pragma once
// How a name is read and how it is written in traditional characters. Readings follow the rules
// for personal names in Hanyu Pinyin: the surname and the given name are one word each,
// capitalised, with tone marks, one space between them ("Ōuyáng Fēng", "Lǐ Dé"). The lists'
// entries have reviewed readings; any other text is read character by character, with each
// character's usual reading, and gets no reading at all when one of its characters has none.

#include <optional>
#include <string>
#include <string_view>

namespace names {

struct NameReading {
  std::optional<std::string> pinyin;       // UTF-8; none when a character has no known reading
  std::optional<std::string> traditional;  // GBK, as long as the name in characters; none when
                                           // a character is not a Chinese character we know
};

// One part of a name by itself: `pinyin` is its one word (empty for an empty text).
NameReading read_surname(std::string_view surname);
NameReading read_given_name(std::string_view given);

// The reading of a whole name from those of its parts.
NameReading joined(const NameReading& surname, const NameReading& given);

// A name whose parts are known: `surname` (GBK, possibly empty: then the reading is the given
// name's word alone) and `given` (GBK; the two spaces in front of a one-character given name
// are no part of its reading, but stay in its traditional form).
NameReading read_name(std::string_view surname, std::string_view given);

// A whole name whose parts are not known (a name the player typed or changed): the surname is
// one of our compound surnames when the name begins with one, else its first character. Spaces
// play no part in the reading. Nothing is known of a text without a Chinese character.
NameReading read_whole_name(std::string_view name);

// The first letter of a syllable or word in upper case (UTF-8; a letter with a tone mark too).
std::string capitalised(std::string_view word);

}  // namespace names
