#pragma once
// The command line: what the user asked for, or what is wrong with it. Arguments are UTF-8.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace console {

enum class Kind : std::uint8_t { single, compound, typed, wuxia };
enum class Sex : std::uint8_t { male, female };
enum class Format : std::uint8_t { text, json, csv };
enum class Encoding : std::uint8_t { utf8, gbk };
enum class Script : std::uint8_t { simplified, traditional };

inline constexpr std::uint32_t kMaxCount = 10'000'000;
inline constexpr std::size_t kMaxSurnameCharacters = 16;

struct Options {
  Kind kind = Kind::single;
  Sex sex = Sex::male;
  std::optional<std::string> surname;  // as typed (UTF-8), checked
  bool compound_surnames = false;      // wuxia: draw from the compound surnames
  std::uint32_t count = 10;
  std::optional<std::uint32_t> seed;
  bool unique = false;
  Format format = Format::text;
  Encoding encoding = Encoding::utf8;
  bool raw = false;
  bool pinyin = false;                 // text: each name's reading after a tab
  Script script = Script::simplified;  // text: the names in traditional characters
};

enum class Action : std::uint8_t { make_names, help, version };

struct CommandLine {
  Action action = Action::make_names;
  Options options;
  std::string error;  // what is wrong, when not empty
};

// `arguments` without the program's own name.
CommandLine parse_command_line(const std::vector<std::string>& arguments);

// The names the output uses: "single", "male" ...
std::string_view kind_name(Kind kind);
std::string_view sex_name(Sex sex);

}  // namespace console
