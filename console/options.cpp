/*
 * Reads the command-line arguments into Options, or into a help or version action, or into an
 * error message. parse_command_line walks the arguments once: --help or --version stops at once,
 * flags set booleans, and each option that takes a value gets it after '=' or from the next
 * argument, then set_value checks and stores it; the first error stops parsing. After the loop,
 * check_together refuses combinations the kinds do not allow. Words are matched exactly against
 * UTF-8 tables, which accept English words and, for kinds, Chinese ones too.
 */
#include "console/options.h"

#include <charconv>
#include <utility>

#include "console/utf8.h"

namespace console {
namespace {

// Chinese literals of this file are UTF-8: plain narrow literals would be compiled to GBK.
std::string_view utf8(std::u8string_view text) {
  // Reinterpreting the char8_t bytes as char lets the UTF-8 literals compare with the UTF-8
  // arguments.
  return {reinterpret_cast<const char*>(text.data()), text.size()};
}

// A word the user may type and the value it stands for, kept as an int so that one table type
// serves every option.
struct Choice {
  std::u8string_view word;
  int value;
};

constexpr Choice kKinds[] = {
    {u8"single", static_cast<int>(Kind::single)},     {u8"单姓", static_cast<int>(Kind::single)},
    {u8"compound", static_cast<int>(Kind::compound)}, {u8"复姓", static_cast<int>(Kind::compound)},
    {u8"typed", static_cast<int>(Kind::typed)},       {u8"指定姓氏", static_cast<int>(Kind::typed)},
    {u8"wuxia", static_cast<int>(Kind::wuxia)},       {u8"武侠名", static_cast<int>(Kind::wuxia)},
};
// These numbers are cast straight to the enum types in set_value, so they must match those enums'
// values.
constexpr Choice kSexes[] = {{u8"male", 0}, {u8"female", 1}};
constexpr Choice kFormats[] = {{u8"text", 0}, {u8"json", 1}, {u8"csv", 2}};
constexpr Choice kEncodings[] = {{u8"utf-8", 0}, {u8"utf8", 0}, {u8"gbk", 1}};
constexpr Choice kSurnameLists[] = {{u8"single", 0}, {u8"compound", 1}};

template <std::size_t N>
std::optional<int> choose(const Choice (&choices)[N], std::string_view word) {
  for (const Choice& choice : choices) {
    if (utf8(choice.word) == word) return choice.value;
  }
  return std::nullopt;
}

// A whole decimal number within [low, high]; the error names the option.
std::optional<std::uint32_t> number(std::string_view option, std::string_view text,
                                    std::uint64_t low, std::uint64_t high, std::string& error) {
  std::uint64_t value = 0;
  const char* const end = text.data() + text.size();
  const auto [stop, fault] = std::from_chars(text.data(), end, value);
  // Only plain digits are accepted, so a sign, a space or empty text all get the 'whole number'
  // error.
  const bool digits_only = !text.empty() && text.find_first_not_of("0123456789") == text.npos;
  // An overflowing value passes this first test so that it gets the range message instead:
  // '99999999999999999999' for --seed reports 'between 0 and 4294967295'.
  if (!digits_only || (fault != std::errc() && fault != std::errc::result_out_of_range) ||
      stop != end) {
    error = std::string(option) + " needs a whole number, not '" + std::string(text) + "'";
    return std::nullopt;
  }
  if (fault == std::errc::result_out_of_range || value < low || value > high) {
    error = std::string(option) + " must be between " + std::to_string(low) + " and " +
            std::to_string(high) + ", not " + std::string(text);
    return std::nullopt;
  }
  return static_cast<std::uint32_t>(value);
}

std::string check_surname(std::string_view surname) {
  // The limit counts code points, not bytes: a two-character Chinese surname counts 2 though it
  // takes 6 UTF-8 bytes.
  const std::optional<std::u32string> characters = decode_utf8(surname);
  if (!characters) return "the surname is not valid UTF-8";
  if (characters->empty()) return "the surname is empty";
  if (characters->size() > kMaxSurnameCharacters) {
    return "the surname is too long: at most " + std::to_string(kMaxSurnameCharacters) +
           " characters, not " + std::to_string(characters->size());
  }
  for (const char32_t c : *characters) {
    // Only C0 controls and DEL are refused; every other character, space included, passes.
    if (c < 0x20 || c == 0x7F)
      return "the surname holds a control character (" + code_point_name(c) + ")";
  }
  return {};
}

// --help and --version end the reading of the command line.
std::optional<Action> action_of(std::string_view argument) {
  if (argument == "--help" || argument == "-h") return Action::help;
  if (argument == "--version") return Action::version;
  return std::nullopt;
}

// The options without a value; false for any other argument.
bool set_flag(std::string_view argument, Options& options) {
  if (argument == "--unique") {
    options.unique = true;
  } else if (argument == "--raw") {
    options.raw = true;
  } else {
    return false;
  }
  return true;
}

// "--count=5" is the option "--count" with its value "5"; "--count" alone has its value in the
// next argument.
std::pair<std::string_view, std::optional<std::string_view>> split_option(
    std::string_view argument) {
  const std::size_t equals = argument.find('=');
  // Only an argument starting with '--' is split at '='; '-x=1' stays whole and has no value.
  if (!argument.starts_with("--") || equals == argument.npos) return {argument, std::nullopt};
  return {argument.substr(0, equals), argument.substr(equals + 1)};
}

bool takes_value(std::string_view option) {
  constexpr std::string_view kWithValue[] = {"--kind",  "--sex",  "--surname", "--surname-list",
                                             "--count", "--seed", "--format",  "--encoding"};
  for (const std::string_view name : kWithValue) {
    if (name == option) return true;
  }
  return false;
}

// Stores the value of an option that takes one; the error, or empty.
std::string set_value(std::string_view option, std::string_view value, Options& options,
                      bool& surname_list_given) {
  std::string error;
  if (option == "--kind") {
    const auto kind = choose(kKinds, value);
    if (!kind) {
      return "unknown kind '" + std::string(value) + "' (choose single, compound, typed or wuxia)";
    }
    options.kind = static_cast<Kind>(*kind);
  } else if (option == "--sex") {
    const auto sex = choose(kSexes, value);
    if (!sex) return "unknown sex '" + std::string(value) + "' (choose male or female)";
    options.sex = static_cast<Sex>(*sex);
  } else if (option == "--surname") {
    if (error = check_surname(value); !error.empty()) return error;
    options.surname = std::string(value);
  } else if (option == "--surname-list") {
    const auto list = choose(kSurnameLists, value);
    if (!list)
      return "unknown surname list '" + std::string(value) + "' (choose single or compound)";
    options.compound_surnames = *list == 1;
    // Recorded apart from the option itself because the stored value cannot show whether
    // --surname-list was given, and check_together needs to know that.
    surname_list_given = true;
  } else if (option == "--count") {
    const auto count = number(option, value, 1, kMaxCount, error);
    if (!count) return error;
    options.count = *count;
  } else if (option == "--seed") {
    const auto seed = number(option, value, 0, 0xFFFF'FFFFu, error);
    if (!seed) return error;
    options.seed = *seed;
  } else if (option == "--format") {
    const auto format = choose(kFormats, value);
    if (!format) return "unknown format '" + std::string(value) + "' (choose text, json or csv)";
    options.format = static_cast<Format>(*format);
  } else {
    const auto encoding = choose(kEncodings, value);
    if (!encoding) return "unknown encoding '" + std::string(value) + "' (choose utf-8 or gbk)";
    options.encoding = static_cast<Encoding>(*encoding);
  }
  return {};
}

// The options that go only with others; the error, or empty.
std::string check_together(const Options& options, bool surname_list_given) {
  // Example: --surname with --kind single is refused, and --kind typed without --surname is
  // refused.
  if (options.kind == Kind::typed && !options.surname) return "--kind typed needs --surname";
  if (options.surname && options.kind != Kind::typed && options.kind != Kind::wuxia) {
    return "--surname goes with --kind typed or wuxia";
  }
  if (surname_list_given && options.kind != Kind::wuxia) {
    return "--surname-list goes with --kind wuxia";
  }
  return {};
}

}  // namespace

// These English words are the ones the writer puts into JSON and CSV records.
std::string_view kind_name(Kind kind) {
  switch (kind) {
    case Kind::single:
      return "single";
    case Kind::compound:
      return "compound";
    case Kind::typed:
      return "typed";
    case Kind::wuxia:
      return "wuxia";
  }
  return {};
}

std::string_view sex_name(Sex sex) {
  return sex == Sex::male ? "male" : "female";
}

CommandLine parse_command_line(const std::vector<std::string>& arguments) {
  CommandLine line;
  bool surname_list_given = false;
  // fail stores the error and returns the line with whatever options were set so far.
  auto fail = [&line](std::string error) {
    line.error = std::move(error);
    return line;
  };

  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    // Help or version wins over anything after it, even a bad argument, but an error in an earlier
    // argument stops parsing first.
    if (const std::optional<Action> action = action_of(argument)) {
      line.action = *action;
      return line;
    }
    if (set_flag(argument, line.options)) continue;
    auto [option, value] = split_option(argument);
    if (!takes_value(option)) {
      if (argument.starts_with("-")) return fail("unknown option '" + std::string(argument) + "'");
      return fail("unexpected argument '" + std::string(argument) + "'");
    }
    if (!value) {
      // A value taken from the next argument is used whatever it is, so '--count --raw' reads
      // '--raw' as the count and fails there.
      if (i + 1 >= arguments.size()) return fail(std::string(option) + " needs a value");
      value = arguments[++i];
    }
    // Repeating an option keeps its last value.
    if (std::string error = set_value(option, *value, line.options, surname_list_given);
        !error.empty()) {
      return fail(std::move(error));
    }
  }
  // Combinations are checked only after all arguments are read, so the order of --kind and
  // --surname does not matter.
  if (std::string error = check_together(line.options, surname_list_given); !error.empty()) {
    return fail(std::move(error));
  }
  return line;
}

}  // namespace console
