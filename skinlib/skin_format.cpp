/*
 * Turns skin bytes into a palette without allocating. A container header is checked by
 * container_text_size, then unpack_skin_into inflates its LZMA stream into a buffer the caller
 * sized from that header. parse_skin_view then walks the text line by line through SkinParser,
 * whose flags reject repeated sections, keys and colours. The resulting SkinView holds views into
 * that text, so the text must outlive it.
 */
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
// The six magic-and-version bytes plus a 4-byte size give a 10-byte header, so the size sits in
// bytes 6 to 9 and the LZMA stream starts at offset 10.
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

// Only the exact form #RRGGBB, in either case, is accepted; "#1D2B25" gives 0x1D = 1*16+13 = 29,
// then 43, then 37.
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
  // Lead bytes C0, C1 and those above F4 are rejected, as is any byte below 0x20 or DEL. "é" (C3
  // A9) takes n = 2, and A9 & C0 is 0x80, so it passes.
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

// One pass over the lines of a skin's text, section by section.
class SkinParser {
 public:
  SkinParser(SkinView& skin, ParseFailure* failure) : skin_(skin), failure_(failure) {
    // The output is cleared first, so no earlier values survive. A failure leaves whatever was
    // filled in before it.
    skin_ = SkinView{};
  }

  // One line, trimmed, neither empty nor a comment.
  bool line(std::string_view text, std::size_t line_no) {
    // text[0] is safe because parse_skin_view never hands over an empty line.
    if (text[0] == '[') return section_header(text, line_no);
    const std::size_t eq = text.find('=');
    if (eq == std::string_view::npos) return fail(line_no, "expected key = value");
    const std::string_view key = trim(head(text, eq));
    const std::string_view value = trim(after(text, eq));
    switch (section_) {
      case Section::head:
        return head_entry(key, value, line_no);
      case Section::colours:
        return colour_entry(key, value, line_no);
      case Section::none:
        break;
    }
    return fail(line_no, "key outside a section");
  }

  // After the last line: a name, and every colour.
  bool finish() {
    // The title may be missing or empty, but the name must be given and non-empty.
    if (!seen_name_ || skin_.name.empty()) return fail(0, "the skin has no name");
    for (std::size_t i = 0; i < kColourCount; ++i) {
      if (!given_[i]) {
        if (failure_) *failure_ = {"missing colour", 0, kColourKeys[i]};
        return false;
      }
    }
    return true;
  }

  bool fail(std::size_t line_no, const char* why) {
    if (failure_) *failure_ = {why, line_no, {}};
    return false;
  }

 private:
  enum class Section { none, head, colours };

  bool section_header(std::string_view text, std::size_t line_no) {
    // A lone "[" fails here. "[]" passes and then fails as an unknown section, because its trimmed
    // name is empty.
    if (text.size() < 2 || text.back() != ']') return fail(line_no, "unclosed section header");
    const std::string_view name = trim({text.data() + 1, text.size() - 2});
    bool* seen;
    if (name == "skin") {
      section_ = Section::head;
      seen = &seen_skin_;
    } else if (name == "colours") {
      section_ = Section::colours;
      seen = &seen_colours_;
    } else {
      return fail(line_no, "unknown section");
    }
    // A section cannot be reopened later, so each section's keys form one block.
    if (*seen) return fail(line_no, "section given twice");
    *seen = true;
    return true;
  }

  bool head_entry(std::string_view key, std::string_view value, std::size_t line_no) {
    bool* seen;
    std::string_view* target;
    if (key == "name") {
      seen = &seen_name_;
      target = &skin_.name;
    } else if (key == "title") {
      seen = &seen_title_;
      target = &skin_.title;
    } else {
      return fail(line_no, "unknown key in [skin]");
    }
    if (*seen) return fail(line_no, "key given twice");
    // The 64-byte limit applies to the trimmed value. An empty name passes here and is rejected in
    // finish.
    if (value.size() > 64 || !printable_utf8(value)) return fail(line_no, "bad text value");
    *seen = true;
    *target = value;
    return true;
  }

  bool colour_entry(std::string_view key, std::string_view value, std::size_t line_no) {
    std::size_t index = 0;
    while (index < kColourCount && kColourKeys[index] != key) ++index;
    if (index == kColourCount) return fail(line_no, "unknown colour");
    if (given_[index]) return fail(line_no, "colour given twice");
    const auto rgb = parse_colour(value);
    if (!rgb) return fail(line_no, "colour is not #RRGGBB");
    given_[index] = true;
    skin_.colours[index] = *rgb;
    return true;
  }

  SkinView& skin_;
  ParseFailure* failure_;
  Section section_ = Section::none;
  bool seen_skin_ = false, seen_colours_ = false, seen_name_ = false, seen_title_ = false;
  std::array<bool, kColourCount> given_{};
};

}  // namespace

bool parse_skin_view(std::string_view text, SkinView& skin, ParseFailure* failure) {
  SkinParser parser(skin, failure);
  // The length limit is checked before the byte order mark is removed, so the mark counts towards
  // it.
  if (text.size() > kMaxSkinText) return parser.fail(0, "skin text too long");
  if (text.find('\0') != std::string_view::npos) return parser.fail(0, "NUL byte in skin text");
  // A UTF-8 byte order mark, as some editors write it.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::size_t line_no = 0;
  while (!text.empty()) {
    ++line_no;
    // If there is no newline, head takes the rest of the text as the last line. For "a\nb" the
    // lines are "a", then "b". A '\r' before the newline is removed by trim.
    const std::size_t eol = text.find('\n');
    const std::string_view line = trim(head(text, eol));
    text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
    // Only a whole-line comment is skipped. A colour value's '#' never starts a line, because a
    // key comes before it.
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (!parser.line(line, line_no)) return false;
  }
  return parser.finish();
}

std::uint32_t container_text_size(std::span<const std::uint8_t> block, UnpackError* error) {
  const auto reject = [error](UnpackError why) {
    if (error) *error = why;
    return std::uint32_t{0};
  };
  if (block.size() < kContainerHeader) return reject(UnpackError::truncated);
  for (std::size_t i = 0; i < sizeof(kMagic); ++i) {
    if (block[i] != kMagic[i]) return reject(UnpackError::not_a_container);
  }
  // Little-endian: bytes 00 04 00 00 give 1024. The cast keeps block[9] << 24 from overflowing int
  // when that byte is 0x80 or more.
  const std::uint32_t size =
      block[6] | (block[7] << 8) | (block[8] << 16) | (static_cast<std::uint32_t>(block[9]) << 24);
  // 0 is the failure return, so an empty text is refused as well.
  if (size == 0 || size > kMaxSkinText) return reject(UnpackError::size_out_of_range);
  if (error) *error = UnpackError::none;
  return size;
}

UnpackError unpack_skin_into(std::span<const std::uint8_t> block, std::span<std::uint8_t> text,
                             int* lzma_status) {
  // The status is reset so that it reads ok after any error other than UnpackError::lzma.
  if (lzma_status) *lzma_status = static_cast<int>(lzma::Status::ok);
  UnpackError error = UnpackError::none;
  const std::uint32_t size = container_text_size(block, &error);
  if (size == 0) return error;
  // A larger buffer is allowed; only its first `size` bytes are written.
  if (text.size() < size) return UnpackError::size_out_of_range;
  std::size_t produced = 0;
  const lzma::Status status =
      lzma::decode_alone(block.subspan(kContainerHeader), text.first(size), produced);
  if (status != lzma::Status::ok) {
    if (lzma_status) *lzma_status = static_cast<int>(status);
    return UnpackError::lzma;
  }
  // A stream that ends early decodes fine but produces fewer bytes, which counts as size_differs.
  return produced == size ? UnpackError::none : UnpackError::size_differs;
}

}  // namespace skinlib
