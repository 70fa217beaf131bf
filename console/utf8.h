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

}  // namespace console
