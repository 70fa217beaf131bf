// SkinH_EL.dll under Wine: real windows of every control kind the program uses, drawn before and
// after a skin is attached, read back pixel by pixel.
#include "tests/skinlib/skin_test_support.h"

namespace {

using namespace skin_test;
using skinlib::Colour;

TEST_F(SkinLibrary, SkinNineDrawsExistingAndLaterWindows) {
  TestWindow before;
  expect_system_look(before);
  ASSERT_EQ(attach(block(9)), 0);
  settle();
  expect_skinned(before, skin(9), false);

  TestWindow later;
  expect_skinned(later, skin(9), false);

  // Hover, press and check again: the system's own drawing of state changes is painted over.
  SendMessageW(later.button, BM_SETSTATE, TRUE, 0);
  SendMessageW(later.check, BM_SETCHECK, BST_UNCHECKED, 0);
  const Capture pressed(later.window);
  EXPECT_EQ(hex(pressed.at(later.button, 6, 14)),
            hex(skin_colour(skin(9), Colour::button_pressed)));
  EXPECT_EQ(pressed.count(later.check, skin_colour(skin(9), Colour::check_mark)), 0);
  SendMessageW(later.button, BM_SETSTATE, FALSE, 0);
  EXPECT_EQ(hex(Capture(later.window).at(later.button, 6, 14)),
            hex(skin_colour(skin(9), Colour::button)));
}

TEST_F(SkinLibrary, OtherSkinsDrawInTheirOwnColours) {
  TestWindow w;
  for (const int number : {6, 23, 1}) {
    ASSERT_EQ(attach(block(number)), 0) << number;
    settle();
    SCOPED_TRACE("skin " + std::to_string(number));
    expect_skinned(w, skin(number), false);
  }
}

TEST_F(SkinLibrary, AeroAddsASheenAndKeepsAWindowShape) {
  // A frameless window shaped by a region, as the splash window is.
  HWND shaped = CreateWindowExW(0, kClass, L"", WS_POPUP | WS_VISIBLE, 500, 40, 200, 80, nullptr,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
  SetWindowRgn(shaped, CreateRoundRectRgn(0, 0, 200, 80, 40, 40), TRUE);
  HRGN before = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(shaped, before), ERROR);
  TestWindow w;
  ASSERT_EQ(attach(block(9)), 0);
  EXPECT_EQ(lib_.aero(1), 0);
  settle();
  expect_skinned(w, skin(9), true);

  HRGN now = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(shaped, now), ERROR);
  EXPECT_TRUE(EqualRgn(now, before));
  EXPECT_EQ(GetWindowLongW(shaped, GWL_EXSTYLE) & WS_EX_LAYERED, 0);
  DeleteObject(now);
  DeleteObject(before);
  DestroyWindow(shaped);
}

TEST_F(SkinLibrary, WindowsOutliveTheLibrary) {
  // The program releases the library at its end while some of its windows still exist: they
  // must go back to their own drawing instead of calling into code that is gone.
  TestWindow w;
  ASSERT_EQ(attach(block(9)), 0);
  EXPECT_EQ(lib_.aero(1), 0);
  settle();
  FreeLibrary(lib_.module);
  lib_.module = nullptr;
  ASSERT_EQ(GetModuleHandleW(L"SkinH_EL.dll"), nullptr);
  RedrawWindow(w.window, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  SendMessageW(w.button, BM_SETSTATE, TRUE, 0);
  SendMessageW(w.tab, TCM_SETCURSEL, 2, 0);
  expect_system_look(w);
  TestWindow later;
  expect_system_look(later);
}

TEST_F(SkinLibrary, NullAndBadBlocksKeepTheSystemLook) {
  const Bytes good = block(9);
  const auto with = [&good](std::size_t at, unsigned char value) {
    Bytes b = good;
    b.at(at) = value;
    return b;
  };
  const Bytes truncated(good.begin(), good.end() - 7), header_only(good.begin(), good.begin() + 10),
      wrong_magic = with(0, 'X'), wrong_version = with(5, 0x07),
      size_says_more = with(6, static_cast<unsigned char>(good[6] + 1)),
      size_says_less = with(6, static_cast<unsigned char>(good[6] - 1)), size_huge = with(9, 0x7F),
      corrupt_stream =
          with(good.size() / 2, static_cast<unsigned char>(good[good.size() / 2] ^ 0x3C)),
      bad_properties = with(10, 0xFF);
  const auto whole = [](const Bytes& b) { return std::pair(b.data(), std::int32_t(b.size())); };
  const std::pair<const char*, std::pair<const unsigned char*, std::int32_t>> cases[] = {
      {"no data", {nullptr, 0}},
      {"no data with a size", {nullptr, 13192}},
      {"negative size", {good.data(), -1}},
      {"no bytes", {good.data(), 0}},
      // An address that cannot be read is refused, not touched.
      {"unreadable address", {reinterpret_cast<const unsigned char*>(std::uintptr_t{16}), 4096}},
      {"truncated", whole(truncated)},
      {"header only", whole(header_only)},
      {"wrong magic", whole(wrong_magic)},
      {"wrong version", whole(wrong_version)},
      {"size says more", whole(size_says_more)},
      {"size says less", whole(size_says_less)},
      {"size huge", whole(size_huge)},
      {"corrupt stream", whole(corrupt_stream)},
      {"bad LZMA properties", whole(bad_properties)},
  };
  TestWindow w;
  for (const auto& [why, data] : cases) {
    EXPECT_NE(lib_.attach(data.first, data.second, "", 0, 0, 0), 0) << why;
  }
  EXPECT_EQ(lib_.aero(1), 0);
  settle();
  expect_system_look(w);
  TestWindow later;
  expect_system_look(later);
}

}  // namespace
