#include "skinlib/skin_format.h"

#include <vector>

#include "skinlib/lzma/lzma_decoder.h"

namespace skinlib {

const std::array<std::string_view, kColourCount> kColourKeys = {
    "window",       "text",           "accent",       "edit",           "edit_text",
    "edit_border",  "button",         "button_hot",   "button_pressed", "button_border",
    "button_text",  "check_mark",     "tab",          "tab_selected",   "tab_text",
    "tab_border",   "progress_track", "progress_bar", "caption_active", "caption_inactive",
    "caption_text", "frame",
};

namespace {

constexpr std::uint8_t kMagic[6] = {'.', 'S', 'H', 'E', 0x00, 0x03};
constexpr std::size_t kContainerHeader = sizeof(kMagic) + 4;

std::string_view trim(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<Rgb> parse_colour(std::string_view v) {
  if (v.size() != 7 || v[0] != '#') return std::nullopt;
  std::uint8_t bytes[3];
  for (int i = 0; i < 3; ++i) {
    const int hi = hex_digit(v[1 + 2 * i]);
    const int lo = hex_digit(v[2 + 2 * i]);
    if (hi < 0 || lo < 0) return std::nullopt;
    bytes[i] = static_cast<std::uint8_t>(hi * 16 + lo);
  }
  return Rgb{bytes[0], bytes[1], bytes[2]};
}

// Names are shown in windows: no control characters, and valid UTF-8 so that the conversion to
// wide text cannot fail halfway.
bool printable_utf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t n;
    if (c < 0x20 || c == 0x7F) return false;
    if (c < 0x80)
      n = 1;
    else if ((c & 0xE0) == 0xC0 && c >= 0xC2)
      n = 2;
    else if ((c & 0xF0) == 0xE0)
      n = 3;
    else if ((c & 0xF8) == 0xF0 && c <= 0xF4)
      n = 4;
    else
      return false;
    if (i + n > s.size()) return false;
    for (std::size_t k = 1; k < n; ++k) {
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    }
    i += n;
  }
  return true;
}

ParseResult fail(std::size_t line, std::string_view why) {
  return {std::nullopt, "line " + std::to_string(line) + ": " + std::string(why)};
}

}  // namespace

ParseResult parse_skin_text(std::string_view text) {
  if (text.size() > kMaxSkinText) return {std::nullopt, "skin text too long"};
  if (text.find('\0') != std::string_view::npos) return {std::nullopt, "NUL byte in skin text"};
  // A UTF-8 byte order mark, as some editors write it.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);

  enum class Section { none, skin, colours } section = Section::none;
  bool seen_skin = false, seen_colours = false, seen_name = false, seen_title = false;
  std::array<bool, kColourCount> given{};
  Skin skin;

  std::size_t line_no = 0;
  while (!text.empty()) {
    ++line_no;
    const std::size_t eol = text.find('\n');
    std::string_view line = trim(text.substr(0, eol));
    text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;

    if (line[0] == '[') {
      if (line.back() != ']') return fail(line_no, "unclosed section header");
      const std::string_view name = trim(line.substr(1, line.size() - 2));
      bool* seen;
      if (name == "skin") {
        section = Section::skin;
        seen = &seen_skin;
      } else if (name == "colours") {
        section = Section::colours;
        seen = &seen_colours;
      } else {
        return fail(line_no, "unknown section");
      }
      if (*seen) return fail(line_no, "section given twice");
      *seen = true;
      continue;
    }

    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) return fail(line_no, "expected key = value");
    const std::string_view key = trim(line.substr(0, eq));
    const std::string_view value = trim(line.substr(eq + 1));

    if (section == Section::skin) {
      bool* seen;
      std::string* target;
      if (key == "name") {
        seen = &seen_name;
        target = &skin.name;
      } else if (key == "title") {
        seen = &seen_title;
        target = &skin.title;
      } else {
        return fail(line_no, "unknown key in [skin]");
      }
      if (*seen) return fail(line_no, "key given twice");
      if (value.size() > 64 || !printable_utf8(value)) return fail(line_no, "bad text value");
      *seen = true;
      *target = std::string(value);
    } else if (section == Section::colours) {
      std::size_t index = 0;
      while (index < kColourCount && kColourKeys[index] != key) ++index;
      if (index == kColourCount) return fail(line_no, "unknown colour");
      if (given[index]) return fail(line_no, "colour given twice");
      const auto rgb = parse_colour(value);
      if (!rgb) return fail(line_no, "colour is not #RRGGBB");
      given[index] = true;
      skin.colours[index] = *rgb;
    } else {
      return fail(line_no, "key outside a section");
    }
  }

  if (!seen_name || skin.name.empty()) return {std::nullopt, "the skin has no name"};
  for (std::size_t i = 0; i < kColourCount; ++i) {
    if (!given[i]) return {std::nullopt, "missing colour " + std::string(kColourKeys[i])};
  }
  return {std::move(skin), {}};
}

std::optional<std::string> unpack_skin(std::span<const std::uint8_t> block, std::string* error) {
  const auto reject = [error](std::string why) -> std::optional<std::string> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  if (block.size() < kContainerHeader) return reject("container truncated");
  for (std::size_t i = 0; i < sizeof(kMagic); ++i) {
    if (block[i] != kMagic[i]) return reject("not a skin container");
  }
  const std::uint32_t size =
      block[6] | (block[7] << 8) | (block[8] << 16) | (static_cast<std::uint32_t>(block[9]) << 24);
  if (size == 0 || size > kMaxSkinText) return reject("unpacked size out of range");

  std::vector<std::uint8_t> out;
  const lzma::Status status = lzma::decode_alone(block.subspan(kContainerHeader), size, out);
  if (status != lzma::Status::ok) return reject(std::string("LZMA: ") + lzma::status_text(status));
  if (out.size() != size) return reject("unpacked size differs from the container's");
  return std::string(out.begin(), out.end());
}

ParseResult load_skin(std::span<const std::uint8_t> block) {
  std::string error;
  const auto text = unpack_skin(block, &error);
  if (!text) return {std::nullopt, error};
  return parse_skin_text(*text);
}

}  // namespace skinlib
