#pragma once
// The skin format of SkinH_EL.dll.
//
// A skin travels as a container: the bytes ".SHE", 0x00 0x03, the byte count of the unpacked text
// as a 32-bit little-endian number, then an LZMA "alone" stream that holds the text. The text is
// UTF-8, INI-like:
//
//   ; comment
//   [skin]
//   name = Ink and Willow
//   title = 柳汀墨韵
//   [colours]
//   window = #1D2B25
//   ...
//
// Every colour of the palette must be given exactly once as #RRGGBB; unknown sections, unknown
// keys and malformed lines are errors, so a typo in a skin source fails the build's tests rather
// than drawing a half-skinned window.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace skinlib {

enum class Colour : std::size_t {
  window,            // window and dialog background, labels, check boxes, tab pages
  text,              // label and check box text
  accent,            // focus marks, hot outlines, the check mark's glow
  edit,              // edit field background
  edit_text,         // edit field text
  edit_border,       // edit field and progress bar frame
  button,            // push button face
  button_hot,        // face under the mouse
  button_pressed,    // face while pressed
  button_border,     // push button and check box frame
  button_text,       // push button caption
  check_mark,        // the tick of a check box
  tab,               // face of the tabs not selected
  tab_selected,      // face of the selected tab
  tab_text,          // tab captions
  tab_border,        // frame of the tabs and the page
  progress_track,    // empty part of a progress bar
  progress_bar,      // filled part of a progress bar
  caption_active,    // caption bar of the active window
  caption_inactive,  // caption bar of other windows
  caption_text,      // caption text
  frame,             // window frame
  count
};

inline constexpr std::size_t kColourCount = static_cast<std::size_t>(Colour::count);

// The key of each colour in the [colours] section, in the order of Colour.
extern const std::array<std::string_view, kColourCount> kColourKeys;

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

struct Skin {
  std::string name;   // short Latin name
  std::string title;  // display title, UTF-8; may be empty
  std::array<Rgb, kColourCount> colours{};

  Rgb operator[](Colour c) const { return colours[static_cast<std::size_t>(c)]; }
};

// The largest unpacked text a skin may have: skins are a few kilobytes.
inline constexpr std::size_t kMaxSkinText = 64 * 1024;

// The library's own path, which allocates nothing: a skin's colours, with its name and title as
// views into the text they were parsed from.
struct SkinView {
  std::string_view name;
  std::string_view title;
  std::array<Rgb, kColourCount> colours{};
};

// Why a text is not a skin: a reason, the line it was found on (0: the text as a whole) and, for a
// missing colour, its key.
struct ParseFailure {
  const char* why = nullptr;
  std::size_t line = 0;
  std::string_view key;
};

// Parses the readable text of a skin; false when it is not one, with `failure` filled if given.
bool parse_skin_view(std::string_view text, SkinView& skin, ParseFailure* failure = nullptr);

enum class UnpackError { none, truncated, not_a_container, size_out_of_range, lzma, size_differs };

// The unpacked size a container declares when its header is whole and right (magic, version, a
// size between 1 and kMaxSkinText); 0 otherwise, with `error` set if given.
std::uint32_t container_text_size(std::span<const std::uint8_t> block,
                                  UnpackError* error = nullptr);

// Unpacks a container into `text`, which is as large as the container declares; `lzma_status`,
// if given, tells more when the error is UnpackError::lzma.
UnpackError unpack_skin_into(std::span<const std::uint8_t> block, std::span<std::uint8_t> text,
                             int* lzma_status = nullptr);

// The same as texts and whole values, for tools and tests (skin_format_text.cpp).
struct ParseResult {
  std::optional<Skin> skin;
  std::string error;  // why the skin was rejected, with its line number; empty on success
};

// Parses the readable text of a skin.
ParseResult parse_skin_text(std::string_view text);

// Unpacks a container; nullopt (with `error` set when given) unless it is whole and consistent:
// magic and version, a size between 1 and kMaxSkinText, and an LZMA stream that decodes to exactly
// that many bytes.
std::optional<std::string> unpack_skin(std::span<const std::uint8_t> block,
                                       std::string* error = nullptr);

// Both steps: the skin in a container, or nullopt.
ParseResult load_skin(std::span<const std::uint8_t> block);

}  // namespace skinlib
