#include "console/program.h"

#include <string_view>
#include <unordered_set>

#include "console/gbk_codec.h"
#include "console/name_maker.h"
#include "console/name_writer.h"
#include "console/output.h"
#include "console/usage.h"
#include "console/utf8.h"
#include "names/host.h"

namespace console {
namespace {

constexpr std::string_view kProgram = "liuting-names";

int bad_input(const std::string& message) {
  write_standard_error(std::string(kProgram) + ": " + message + "\nTry '" + std::string(kProgram) +
                       " --help' for the options.\n");
  return kExitBadInput;
}

// The core reports on standard error here: there are no windows for its boxes.
class ConsoleHost final : public names::Host {
 public:
  ConsoleHost() : previous_(names::set_host(this)) {}
  ~ConsoleHost() override { names::set_host(previous_); }
  ConsoleHost(const ConsoleHost&) = delete;
  ConsoleHost& operator=(const ConsoleHost&) = delete;

  int message_box(std::string_view text, std::string_view caption, std::uint32_t) override {
    write_standard_error(gbk_to_utf8(std::string(caption) + std::string(text)) + "\n");
    return 0;
  }
  [[noreturn]] void fatal_error(std::string_view text) override {
    write_standard_error(gbk_to_utf8(text));
    std::_Exit(-1);
  }

 private:
  names::Host* previous_;
};

// The first character of `utf8` that GBK cannot spell.
char32_t first_unspelled(std::string_view utf8) {
  for (const char32_t c : decode_utf8(utf8).value_or(std::u32string{})) {
    if (!utf8_to_gbk(encode_utf8(c))) return c;
  }
  return 0;
}

// Draws until `count` different names are there. Gives up (nothing) only if the random source
// stops finding new names for far longer than collecting all of them takes.
std::optional<std::vector<std::string>> different_names(NameMaker& maker, std::uint32_t count,
                                                        std::size_t& surname_bytes) {
  std::unordered_set<std::string> seen;
  std::vector<std::string> made;
  seen.reserve(count);
  made.reserve(count);
  const std::uint64_t patience = 64ull * count + 1'000'000;
  for (std::uint64_t tries = 0; made.size() < count; ++tries) {
    if (tries > patience) return std::nullopt;
    const MadeName name = maker.next();
    std::string text(name.surname);
    text += name.given;
    if (seen.insert(text).second) {
      surname_bytes = name.surname.size();
      made.push_back(std::move(text));
    }
  }
  return made;
}

int make_names(const Options& options) {
  std::optional<std::string> surname_gbk;
  if (options.surname) {
    surname_gbk = utf8_to_gbk(*options.surname);
    if (!surname_gbk && options.encoding == Encoding::gbk) {
      const char32_t c = first_unspelled(*options.surname);
      return bad_input("GBK cannot spell the character " + encode_utf8(c) + " (" +
                       code_point_name(c) + ") of the surname; use --encoding utf-8");
    }
  }

  const ConsoleHost host;
  NameMaker maker(options, surname_gbk);
  if (options.unique) {
    const std::uint64_t available = maker.different_names();
    if (options.count > available) {
      return bad_input("--unique: this kind makes only " + std::to_string(available) +
                       " different names, fewer than --count " + std::to_string(options.count));
    }
  }

  Output output(options.encoding);
  NameWriter writer(options, options.surname, output);
  if (options.unique) {
    std::size_t surname_bytes = 0;
    const auto names = different_names(maker, options.count, surname_bytes);
    if (!names) {
      write_standard_error(std::string(kProgram) + ": --unique: could not find " +
                           std::to_string(options.count) + " different names\n");
      return kExitOutputFailed;
    }
    writer.begin();
    for (const std::string& name : *names) {
      if (output.stopped()) break;
      const std::string_view text = name;
      writer.write({text.substr(0, surname_bytes), text.substr(surname_bytes)});
    }
  } else {
    writer.begin();
    for (std::uint32_t i = 0; i < options.count && !output.stopped(); ++i) {
      writer.write(maker.next());
    }
  }
  writer.end();
  if (output.failed()) {
    write_standard_error(std::string(kProgram) + ": cannot write the names\n");
    return kExitOutputFailed;
  }
  return kExitDone;
}

int show(std::string_view text) {
  Output output(Encoding::utf8);
  output.append(text);
  output.flush();
  return output.failed() ? kExitOutputFailed : kExitDone;
}

}  // namespace

int run(const std::vector<std::string>& arguments) {
  prepare_standard_streams();
  const CommandLine line = parse_command_line(arguments);
  if (!line.error.empty()) return bad_input(line.error);
  switch (line.action) {
    case Action::help:
      return show(usage_text());
    case Action::version:
      return show(std::string(kProgram) + " " + LTN_VERSION + "\n");
    case Action::make_names:
      break;
  }
  return make_names(line.options);
}

}  // namespace console
