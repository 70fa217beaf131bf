#pragma once
// Reading and writing UTF-8 one character at a time, for checking what the user typed.

#include <optional>
#include <string>
#include <string_view>

namespace console {

// The characters of `utf8`, or nothing when it is not well-formed UTF-8 (overlong forms,
// surrogates and values above U+10FFFF included).
std::optional<std::u32string> decode_utf8(std::string_view utf8);

// The UTF-8 bytes of one character.
std::string encode_utf8(char32_t character);

// "U+4E2D" and the like.
std::string code_point_name(char32_t character);

// Characters that steer a terminal or the direction of text rather than show: the C0 and C1
// controls, DEL, and the bidirectional marks, embeddings, overrides and isolates.
bool is_control_character(char32_t character);

// `text` as it may be shown in a message: each control character as \u{...} and each byte that
// is not part of well-formed UTF-8 as \x.., so that what the user typed cannot steer the
// terminal that shows the message.
std::string shown(std::string_view text);

}  // namespace console
