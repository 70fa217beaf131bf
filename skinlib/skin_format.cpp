#include "skinlib/skin_format.h"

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

// Views of the first `n` characters and of what follows `at`, without the range checks of substr
// (the callers stay within the text).
std::string_view head(std::string_view s, std::size_t n) {
  return {s.data(), n < s.size() ? n : s.size()};
}
std::string_view after(std::string_view s, std::size_t at) {
  return {s.data() + at + 1, s.size() - at - 1};
}

bool fail(ParseFailure& failure, std::size_t line, const char* why) {
  failure = {why, line, {}};
  return false;
}

}  // namespace

bool parse_skin_view(std::string_view text, SkinView& skin, ParseFailure& failure) {
  if (text.size() > kMaxSkinText) return fail(failure, 0, "skin text too long");
  if (text.find('\0') != std::string_view::npos) return fail(failure, 0, "NUL byte in skin text");
  // A UTF-8 byte order mark, as some editors write it.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);

  enum class Section { none, head, colours } section = Section::none;
  bool seen_skin = false, seen_colours = false, seen_name = false, seen_title = false;
  std::array<bool, kColourCount> given{};
  skin = SkinView{};

  std::size_t line_no = 0;
  while (!text.empty()) {
    ++line_no;
    const std::size_t eol = text.find('\n');
    std::string_view line = trim(head(text, eol));
    text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;

    if (line[0] == '[') {
      if (line.size() < 2 || line.back() != ']') {
        return fail(failure, line_no, "unclosed section header");
      }
      const std::string_view name = trim({line.data() + 1, line.size() - 2});
      bool* seen;
      if (name == "skin") {
        section = Section::head;
        seen = &seen_skin;
      } else if (name == "colours") {
        section = Section::colours;
        seen = &seen_colours;
      } else {
        return fail(failure, line_no, "unknown section");
      }
      if (*seen) return fail(failure, line_no, "section given twice");
      *seen = true;
      continue;
    }

    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) return fail(failure, line_no, "expected key = value");
    const std::string_view key = trim(head(line, eq));
    const std::string_view value = trim(after(line, eq));

    if (section == Section::head) {
      bool* seen;
      std::string_view* target;
      if (key == "name") {
        seen = &seen_name;
        target = &skin.name;
      } else if (key == "title") {
        seen = &seen_title;
        target = &skin.title;
      } else {
        return fail(failure, line_no, "unknown key in [skin]");
      }
      if (*seen) return fail(failure, line_no, "key given twice");
      if (value.size() > 64 || !printable_utf8(value)) {
        return fail(failure, line_no, "bad text value");
      }
      *seen = true;
      *target = value;
    } else if (section == Section::colours) {
      std::size_t index = 0;
      while (index < kColourCount && kColourKeys[index] != key) ++index;
      if (index == kColourCount) return fail(failure, line_no, "unknown colour");
      if (given[index]) return fail(failure, line_no, "colour given twice");
      const auto rgb = parse_colour(value);
      if (!rgb) return fail(failure, line_no, "colour is not #RRGGBB");
      given[index] = true;
      skin.colours[index] = *rgb;
    } else {
      return fail(failure, line_no, "key outside a section");
    }
  }

  if (!seen_name || skin.name.empty()) return fail(failure, 0, "the skin has no name");
  for (std::size_t i = 0; i < kColourCount; ++i) {
    if (!given[i]) {
      failure = {"missing colour", 0, kColourKeys[i]};
      return false;
    }
  }
  return true;
}

std::uint32_t container_text_size(std::span<const std::uint8_t> block, UnpackError& error) {
  error = UnpackError::none;
  if (block.size() < kContainerHeader) {
    error = UnpackError::truncated;
    return 0;
  }
  for (std::size_t i = 0; i < sizeof(kMagic); ++i) {
    if (block[i] != kMagic[i]) {
      error = UnpackError::not_a_container;
      return 0;
    }
  }
  const std::uint32_t size =
      block[6] | (block[7] << 8) | (block[8] << 16) | (static_cast<std::uint32_t>(block[9]) << 24);
  if (size == 0 || size > kMaxSkinText) {
    error = UnpackError::size_out_of_range;
    return 0;
  }
  return size;
}

UnpackError unpack_skin_into(std::span<const std::uint8_t> block, std::span<std::uint8_t> text,
                             int& lzma_status) {
  lzma_status = static_cast<int>(lzma::Status::ok);
  UnpackError error;
  const std::uint32_t size = container_text_size(block, error);
  if (size == 0) return error;
  if (text.size() < size) return UnpackError::size_out_of_range;
  std::size_t produced = 0;
  const lzma::Status status =
      lzma::decode_alone(block.subspan(kContainerHeader), text.first(size), produced);
  if (status != lzma::Status::ok) {
    lzma_status = static_cast<int>(status);
    return UnpackError::lzma;
  }
  return produced == size ? UnpackError::none : UnpackError::size_differs;
}

}  // namespace skinlib
