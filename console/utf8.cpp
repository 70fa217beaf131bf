/*
 * Checks UTF-8 one character at a time: decode_one reads a single character, decode_utf8 rejects a
 * whole text at its first bad character, and shown escapes bad bytes and control characters for
 * messages. encode_utf8 and code_point_name turn one code point into bytes or a U+ label.
 */
#include "console/utf8.h"

#include <cstdio>

namespace console {

namespace {

// The length of the well-formed UTF-8 character at the start of `utf8` and its value, or a
// length of 0.
struct Decoded {
  std::size_t length;
  char32_t value;
};

Decoded decode_one(std::string_view utf8) {
  const auto lead = static_cast<unsigned char>(utf8[0]);
  std::size_t length = 0;
  char32_t value = 0;
  char32_t smallest = 0;
  // The lead byte gives the length, its payload bits and the smallest value that length may hold;
  // a stray trail byte or 0xF8 and above gets length 0.
  if (lead < 0x80) {
    length = 1, value = lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2, value = lead & 0x1Fu, smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, value = lead & 0x0Fu, smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, value = lead & 0x07u, smallest = 0x10000;
  } else {
    return {0, 0};
  }
  // A character cut off by the end of the text is malformed, and nothing past the end is read.
  if (length > utf8.size()) return {0, 0};
  for (std::size_t k = 1; k < length; ++k) {
    const auto trail = static_cast<unsigned char>(utf8[k]);
    if ((trail & 0xC0) != 0x80) return {0, 0};
    value = (value << 6) | (trail & 0x3Fu);
  }
  // Overlong forms fail the smallest check: C0 80 decodes to 0, below 0x80.
  if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return {0, 0};
  return {length, value};
}

}  // namespace

std::optional<std::u32string> decode_utf8(std::string_view utf8) {
  std::u32string characters;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const Decoded character = decode_one(utf8.substr(i));
    if (character.length == 0) return std::nullopt;
    characters += character.value;
    i += character.length;
  }
  return characters;
}

// The byte count follows the code point's range; U+4E2D, for one, gives E4 B8 AD.
std::string encode_utf8(char32_t c) {
  std::string bytes;
  if (c < 0x80) {
    bytes += static_cast<char>(c);
  } else if (c < 0x800) {
    bytes += static_cast<char>(0xC0 | (c >> 6));
    bytes += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    bytes += static_cast<char>(0xE0 | (c >> 12));
    bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    bytes += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    bytes += static_cast<char>(0xF0 | (c >> 18));
    bytes += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    bytes += static_cast<char>(0x80 | (c & 0x3F));
  }
  return bytes;
}

std::string code_point_name(char32_t character) {
  char text[16];
  // %04X pads to at least four hex digits, so U+41 shows as U+0041.
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(character));
  return text;
}

bool is_control_character(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F ||
         (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

std::string shown(std::string_view text) {
  std::string result;
  char escape[16];
  while (!text.empty()) {
    const Decoded character = decode_one(text);
    // One malformed byte is escaped and skipped, so decoding resumes at the next byte instead of
    // failing the whole text.
    if (character.length == 0) {
      std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(text[0]));
      result += escape;
      text.remove_prefix(1);
      continue;
    }
    if (is_control_character(character.value)) {
      std::snprintf(escape, sizeof escape, "\\u{%X}", static_cast<unsigned>(character.value));
      result += escape;
    } else {
      result.append(text.substr(0, character.length));
    }
    text.remove_prefix(character.length);
  }
  return result;
}

}  // namespace console
