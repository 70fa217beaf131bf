#include "console/program.h"

#include <exception>
#include <new>
#include <string_view>

#include "console/different_names.h"
#include "console/gbk_codec.h"
#include "console/name_maker.h"
#include "console/name_writer.h"
#include "console/output.h"
#include "console/usage.h"
#include "console/utf8.h"
#include "names/name_readings.h"
#include "names/typed_surname.h"
#include "platform/host.h"

namespace console {
namespace {

constexpr std::string_view kProgram = "liuting-names";
constexpr std::string_view kFatalLine = "liuting-names: the program could not go on\n";

int bad_input(const std::string& message) {
  write_standard_error(std::string(kProgram) + ": " + message + "\nTry '" + std::string(kProgram) +
                       " --help' for the options.\n");
  return kExitBadInput;
}

// The core reports on standard error here: there are no windows for its boxes.
class ConsoleHost final : public platform::Host {
 public:
  ConsoleHost() : previous_(platform::set_host(this)) {}
  ~ConsoleHost() override { platform::set_host(previous_); }
  ConsoleHost(const ConsoleHost&) = delete;
  ConsoleHost& operator=(const ConsoleHost&) = delete;

  int message_box(std::string_view text, std::string_view caption, std::uint32_t) override {
    write_standard_error(gbk_to_utf8(std::string(caption) + std::string(text)) + "\n");
    return 0;
  }
  // One line, and the exit code of a run that could not finish. Memory may have run out: the
  // converted text may not be had, the plain line always can.
  [[noreturn]] void fatal_error(std::string_view text) override {
    try {
      std::string line(kProgram);
      line += ": ";
      for (const char c : gbk_to_utf8(text)) {
        if (c != '\r' && c != '\n') {
          line += c;
        } else if (line.back() != ' ') {
          line += ' ';
        }
      }
      while (line.back() == ' ') line.pop_back();
      write_standard_error(line + "\n");
    } catch (...) {
      write_standard_error(kFatalLine);
    }
    std::_Exit(kExitFailed);
  }

 private:
  platform::Host* previous_;
};

// The first character of `utf8` that GBK cannot spell.
char32_t first_unspelled(std::string_view utf8) {
  for (const char32_t c : decode_utf8(utf8).value_or(std::u32string{})) {
    if (!utf8_to_gbk(encode_utf8(c))) return c;
  }
  return 0;
}

struct UniqueDraws {
  explicit UniqueDraws(std::size_t expected) : names(expected) {}
  DifferentNames names;
  std::uint64_t draws = 0;
  bool complete = false;
};

// Draws until `count` different names are there, or gives up when the draws stop finding new
// names: the program's draws need not reach every pairing of the lists (with a frozen tick
// counter they run in a cycle), so a kind can hold more names than its draws give.
void draw_different_names(NameMaker& maker, std::uint32_t count, std::uint64_t available,
                          UniqueDraws& found) {
  // Far longer than the gaps between new names while some are still to be found, and twice
  // what collecting every name of a kind takes from an even random source.
  const std::uint64_t patience = 8 * available + 1'000'000;
  const std::uint64_t budget = 32 * available + 1'000'000;
  std::uint64_t since_new = 0;
  while (found.names.size() < count) {
    if (++since_new > patience || found.draws == budget) return;
    ++found.draws;
    if (found.names.add(maker.next())) since_new = 0;
  }
  found.complete = true;
}

int make_names(const Options& options) {
  std::optional<names::TypedSurname<std::string>> typed;
  if (options.surname) {
    std::optional<std::string> gbk = utf8_to_gbk(*options.surname);
    if (!gbk && options.encoding == Encoding::gbk) {
      const char32_t c = first_unspelled(*options.surname);
      return bad_input("GBK cannot spell the character " + encode_utf8(c) + " (" +
                       code_point_name(c) + ") of the surname; use --encoding utf-8");
    }
    typed.emplace(*options.surname, std::move(gbk), &gbk_to_utf8);
  }

  if (const auto gbk = options.surname ? utf8_to_gbk(*options.surname) : std::nullopt;
      options.surname && options.script == Script::traditional &&
      !(gbk && names::read_surname(*gbk).traditional)) {
    return bad_input("no traditional form is known for the surname '" + *options.surname +
                     "': it holds a character that is not a Chinese character we know");
  }

  const ConsoleHost host;
  NameMaker maker(options, typed ? std::optional(typed->joined()) : std::nullopt);
  std::optional<UniqueDraws> unique;
  if (options.unique) {
    const std::uint64_t available = maker.different_names();
    if (options.count > available) {
      return bad_input("--unique: this kind makes only " + std::to_string(available) +
                       " different names, fewer than --count " + std::to_string(options.count));
    }
    draw_different_names(maker, options.count, available, unique.emplace(options.count));
    if (!unique->complete) {
      return bad_input("--unique: the draws of this kind reached only " +
                       std::to_string(unique->names.size()) + " different names (of " +
                       std::to_string(available) + " that its lists hold) in " +
                       std::to_string(unique->draws) + " draws, fewer than --count " +
                       std::to_string(options.count));
    }
  }

  Output output(options.encoding);
  NameWriter writer(options, typed ? std::optional<std::string_view>(typed->shown()) : std::nullopt,
                    output);
  writer.begin();
  if (unique) {
    for (std::size_t i = 0; i < unique->names.size() && !output.stopped(); ++i) {
      writer.write(unique->names[i]);
    }
  } else {
    for (std::uint32_t i = 0; i < options.count && !output.stopped(); ++i) {
      writer.write(maker.next());
    }
  }
  writer.end();
  if (output.failed()) {
    write_standard_error(std::string(kProgram) + ": cannot write the names\n");
    return kExitFailed;
  }
  return kExitDone;
}

int show(std::string_view text, std::string_view what) {
  Output output(Encoding::utf8);
  output.append(text);
  output.flush();
  if (!output.failed()) return kExitDone;
  write_standard_error(std::string(kProgram) + ": cannot write " + std::string(what) + "\n");
  return kExitFailed;
}

}  // namespace

int run(const std::vector<std::string>& arguments) {
  prepare_standard_streams();
  const CommandLine line = parse_command_line(arguments);
  if (!line.error.empty()) return bad_input(line.error);
  // Started detached or from a window program: whatever it made would be lost, and a silent
  // success would hide that.
  if (!standard_output_present()) {
    write_standard_error(std::string(kProgram) + ": there is no standard output to write to\n");
    return kExitFailed;
  }
  switch (line.action) {
    case Action::help:
      return show(usage_text(), "the help text");
    case Action::version:
      return show(std::string(kProgram) + " " + LTN_VERSION + "\n", "the version");
    case Action::make_names:
      break;
  }
  return make_names(line.options);
}

int report_uncaught_exception() {
  try {
    throw;
  } catch (const std::bad_alloc&) {
    write_standard_error(std::string(kProgram) + ": out of memory\n");
  } catch (const std::exception& error) {
    write_standard_error(std::string(kProgram) + ": " + shown(error.what()) + "\n");
  } catch (...) {
    write_standard_error(kFatalLine);
  }
  return kExitFailed;
}

}  // namespace console
