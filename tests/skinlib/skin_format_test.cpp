// The skin format: the 33 carried skins, the text parser and the container checks.
#include "skinlib/skin_format.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "data/embedded_binary.h"

namespace {

using skinlib::Colour;
using skinlib::load_skin;
using skinlib::parse_skin_text;
using skinlib::unpack_skin;
using Bytes = std::vector<std::uint8_t>;

// Skins are numbered from 1, so skin n is entry n-1 of the embedded table; copying the span gives
// each test a byte vector of its own that it can patch. The number must be one the table holds.
Bytes block(int number) {
  const auto span = embedded::皮肤表[static_cast<std::size_t>(number - 1)];
  return Bytes(span.begin(), span.end());
}

// Every skin must load; its name and its colours, flattened to r, g, b bytes, go into sets, so 33
// entries after 33 inserts mean no two skins share a name or a palette.
TEST(CarriedSkins, AllThirtyThreeLoadWithDistinctNamesAndPalettes) {
  std::set<std::string> names;
  std::set<std::vector<std::uint8_t>> palettes;
  for (int n = 1; n <= 33; ++n) {
    const auto result = load_skin(block(n));
    ASSERT_TRUE(result.skin) << "skin " << n << ": " << result.error;
    names.insert(result.skin->name);
    std::vector<std::uint8_t> key;
    for (const auto& c : result.skin->colours) key.insert(key.end(), {c.r, c.g, c.b});
    palettes.insert(key);
  }
  EXPECT_EQ(names.size(), 33u);
  EXPECT_EQ(palettes.size(), 33u);
}

TEST(CarriedSkins, TextStaysReadableOnItsBackground) {
  // Luminance difference between each text colour and the surface it is drawn on.
  const auto luma = [](skinlib::Rgb c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b; };
  // Each pair is a text colour and the surface it sits on; button text is checked against the
  // plain, hot and pressed button alike.
  const std::pair<Colour, Colour> pairs[] = {{Colour::text, Colour::window},
                                             {Colour::edit_text, Colour::edit},
                                             {Colour::button_text, Colour::button},
                                             {Colour::button_text, Colour::button_hot},
                                             {Colour::button_text, Colour::button_pressed},
                                             {Colour::tab_text, Colour::tab},
                                             {Colour::tab_text, Colour::tab_selected},
                                             {Colour::caption_text, Colour::caption_active}};
  for (int n = 1; n <= 33; ++n) {
    const auto skin = load_skin(block(n)).skin;
    ASSERT_TRUE(skin);
    for (const auto& [fg, bg] : pairs) {
      // Luma runs from 0 for black to 255 for white; the gap must exceed 90 on that scale, so text
      // at luma 200 on a surface at 120 fails with a gap of 80.
      EXPECT_GT(std::abs(luma((*skin)[fg]) - luma((*skin)[bg])), 90.0)
          << "skin " << n << " " << skinlib::kColourKeys[static_cast<std::size_t>(fg)] << " on "
          << skinlib::kColourKeys[static_cast<std::size_t>(bg)];
    }
  }
}

TEST(CarriedSkins, SkinNineIsInkAndWillow) {
  const auto skin = load_skin(block(9)).skin;
  ASSERT_TRUE(skin);
  EXPECT_EQ(skin->name, "Ink and Willow");
  EXPECT_EQ(skin->title, "\xE6\x9F\xB3\xE6\xB1\x80\xE5\xA2\xA8\xE9\x9F\xB5");  // 柳汀墨韵, UTF-8
  EXPECT_EQ((*skin)[Colour::window], (skinlib::Rgb{0xE3, 0xEB, 0xE2}));
  const auto b = block(9);
  EXPECT_EQ(std::string(b.begin(), b.begin() + 4), ".SHE");
  EXPECT_EQ(b[10], 0x5D);  // LZMA properties lc 3, lp 0, pb 2
}

// Every key of kColourKeys gets one line with the same colour, giving a valid skin that a test can
// break by deleting or altering a single line; extra_colours is appended after the last one.
std::string full_skin(const std::string& extra_colours = "") {
  std::string text = "; a test skin\n[skin]\nname = Test\n[colours]\n";
  for (const auto key : skinlib::kColourKeys) text += std::string(key) + " = #102030\n";
  return text + extra_colours;
}

TEST(SkinText, AcceptsCrLfCommentsBomAndBlankLines) {
  std::string text = "\xEF\xBB\xBF" + full_skin();
  std::string crlf;
  // Every newline becomes CR LF, and the BOM stays in front of the first section.
  for (const char c : text) crlf += (c == '\n') ? std::string("\r\n") : std::string(1, c);
  crlf.insert(crlf.find("[colours]"), "\r\n  # note\r\n\r\n");
  const auto result = parse_skin_text(crlf);
  ASSERT_TRUE(result.skin) << result.error;
  EXPECT_EQ(result.skin->name, "Test");
  // The colour #102030 reads back as r 0x10, g 0x20, b 0x30.
  EXPECT_EQ((*result.skin)[Colour::frame], (skinlib::Rgb{0x10, 0x20, 0x30}));
}

TEST(SkinText, RejectsMalformedSkins) {
  const std::string good = full_skin();
  // Only the first occurrence of from is replaced, and from must occur in good: a failed find
  // gives npos, and replace then throws std::out_of_range.
  const auto replace = [&good](const std::string& from, const std::string& to) {
    std::string s = good;
    s.replace(s.find(from), from.size(), to);
    return s;
  };
  // Each case breaks one rule of an otherwise valid skin; in the NUL case the explicit length of
  // 17 keeps the NUL and the B after it, where a plain literal would end at the NUL.
  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"missing colour", replace("frame = #102030\n", "")},
      {"duplicate colour", good + "window = #000000\n"},
      {"unknown colour", good + "windw = #000000\n"},
      {"short colour", replace("text = #102030", "text = #10203")},
      {"not hex", replace("text = #102030", "text = #1020G0")},
      {"no hash", replace("text = #102030", "text = 1020300")},
      {"no name", replace("name = Test\n", "")},
      {"empty name", replace("name = Test", "name =")},
      {"control char in name", replace("name = Test", "name = Te\x01st")},
      {"broken UTF-8 in name", replace("name = Test", "name = Te\xE6st")},
      {"unknown section", good + "[fonts]\n"},
      {"section twice", good + "[skin]\n"},
      {"unclosed section", replace("[colours]", "[colours")},
      {"key outside a section", "name = X\n" + good},
      {"line without =", good + "window\n"},
      {"NUL byte", std::string("[skin]\nname = A\0B\n", 17)},
  };
  // A rejection must come with a non-empty error, not just an empty skin.
  for (const auto& [why, text] : cases) {
    const auto result = parse_skin_text(text);
    EXPECT_FALSE(result.skin) << why;
    EXPECT_FALSE(result.error.empty()) << why;
  }
}

TEST(SkinContainer, RejectsDamagedBlocks) {
  const Bytes good = block(9);
  // The untouched block must unpack, so each failure below comes from its one change.
  ASSERT_TRUE(unpack_skin(good));
  const auto nine = embedded::皮肤表[8];
  // The declared size is read little-endian from the block's bytes starting at offset 6.
  const std::uint32_t size = nine[6] | (nine[7] << 8) | (nine[8] << 16);
  // The size is written as four little-endian bytes at offsets 6 to 9, so 0x01020304 becomes 04 03
  // 02 01.
  const auto with_size = [&good](std::uint32_t s) {
    Bytes b = good;
    for (int i = 0; i < 4; ++i)
      b.at(6 + static_cast<std::size_t>(i)) = static_cast<std::uint8_t>(s >> (8 * i));
    return b;
  };
  // b.at throws if the offset lies past the end of the block.
  const auto patched = [&good](std::size_t at, std::uint8_t value) {
    Bytes b = good;
    b.at(at) = value;
    return b;
  };
  // The header ends before offset 10, so header only keeps bytes 0 to 9; XOR with 0xA5 always
  // changes the middle byte of the stream.
  const std::pair<const char*, Bytes> cases[] = {
      {"empty", {}},
      {"header only", Bytes(good.begin(), good.begin() + 10)},
      {"truncated stream", Bytes(good.begin(), good.end() - 5)},
      {"half a stream",
       Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2))},
      {"wrong magic", patched(1, 'X')},
      {"wrong version", patched(5, 0x02)},
      {"size one short", with_size(size - 1)},
      {"size one long", with_size(size + 1)},
      {"size zero", with_size(0)},
      {"size huge", with_size(0xFFFFFFF0u)},
      {"bad LZMA properties", patched(10, 0xE1)},
      {"corrupt stream",
       patched(good.size() / 2, static_cast<std::uint8_t>(good[good.size() / 2] ^ 0xA5))},
  };
  // Each damaged block must fail in unpack_skin with an error, and load_skin must also return no
  // skin for it.
  for (const auto& [why, bytes] : cases) {
    std::string error;
    EXPECT_FALSE(unpack_skin(bytes, &error)) << why;
    EXPECT_FALSE(error.empty()) << why;
    EXPECT_FALSE(load_skin(bytes).skin) << why;
  }
}

}  // namespace
