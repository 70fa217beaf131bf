#include "console/program.h"

#include <bit>
#include <string_view>
#include <unordered_set>

#include "console/gbk_codec.h"
#include "console/name_maker.h"
#include "console/name_writer.h"
#include "console/output.h"
#include "console/usage.h"
#include "console/utf8.h"
#include "names/typed_surname.h"
#include "platform/host.h"

namespace console {
namespace {

constexpr std::string_view kProgram = "liuting-names";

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
  [[noreturn]] void fatal_error(std::string_view text) override {
    write_standard_error(gbk_to_utf8(text));
    std::_Exit(-1);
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

// A name's parts packed into one number: each part is at most two GBK characters, and no
// text holds a zero byte, so packing keeps names apart. A typed surname is the same in every
// name and stays out.
constexpr std::size_t kPartBytes = 4;

std::uint32_t pack(std::string_view part) {
  std::uint32_t packed = 0;
  for (std::size_t i = 0; i < part.size(); ++i) {
    packed |= std::uint32_t{static_cast<unsigned char>(part[i])} << (8 * i);
  }
  return packed;
}

// The part packed in `packed`, read in place.
std::string_view unpack(const std::uint32_t& packed) {
  static_assert(std::endian::native == std::endian::little, "parts are read in place");
  const auto* bytes = reinterpret_cast<const char*>(&packed);
  std::size_t size = 0;
  while (size < kPartBytes && (packed >> (8 * size)) != 0) ++size;
  return {bytes, size};
}

// Draws until `count` different names are there, or gives up when the draws stop finding new
// names: the program's draws need not reach every pairing of the lists (with a frozen tick
// counter they run in a cycle), so a kind can hold more names than its draws give.
struct PackedName {
  std::uint32_t surname;
  std::uint32_t given;
};

struct DifferentNames {
  std::vector<PackedName> names;
  std::uint64_t draws = 0;
  bool complete = false;
};

DifferentNames different_names(NameMaker& maker, std::uint32_t count, std::uint64_t available,
                               bool typed_surname) {
  DifferentNames found;
  std::unordered_set<std::uint64_t> seen;
  seen.reserve(count);
  found.names.reserve(count);
  // Far longer than the gaps between new names while some are still to be found, and twice
  // what collecting every name of a kind takes from an even random source.
  const std::uint64_t patience = 8 * available + 1'000'000;
  const std::uint64_t budget = 32 * available + 1'000'000;
  std::uint64_t since_new = 0;
  while (found.names.size() < count) {
    if (++since_new > patience || found.draws == budget) return found;
    ++found.draws;
    const MadeName name = maker.next();
    const PackedName packed{typed_surname ? 0 : pack(name.surname), pack(name.given)};
    if (seen.insert(std::uint64_t{packed.surname} << 32 | packed.given).second) {
      found.names.push_back(packed);
      since_new = 0;
    }
  }
  found.complete = true;
  return found;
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

  const ConsoleHost host;
  NameMaker maker(options, typed ? std::optional(typed->joined()) : std::nullopt);
  std::optional<DifferentNames> unique;
  if (options.unique) {
    const std::uint64_t available = maker.different_names();
    if (options.count > available) {
      return bad_input("--unique: this kind makes only " + std::to_string(available) +
                       " different names, fewer than --count " + std::to_string(options.count));
    }
    unique = different_names(maker, options.count, available, options.surname.has_value());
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
    for (const PackedName& name : unique->names) {
      if (output.stopped()) break;
      writer.write({unpack(name.surname), unpack(name.given)});
    }
  } else {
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
