// 按图片设外形 on a real window: the region the window ends up holding, pixel by pixel.
#include <windows.h>

#include <gtest/gtest.h>

#include "app/picture/gif_decoder.h"
#include "app/picture/shape_window.h"
#include "data/embedded_binary.h"
#include "handles/gdi.h"
#include "test_gifs.h"

namespace {

using handles::UniqueRegion;

constexpr int kWidth = 289;
constexpr int kHeight = 89;

class ShapeWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"ltn_shape_test";
    RegisterClassW(&wc);  // fails harmlessly when a previous test registered it
    window_ = CreateWindowExW(0, L"ltn_shape_test", L"", WS_POPUP, 40, 40, kWidth, kHeight, nullptr,
                              nullptr, wc.hInstance, nullptr);
    ASSERT_NE(window_, nullptr);
    ShowWindow(window_, SW_SHOWNOACTIVATE);
  }
  void TearDown() override { DestroyWindow(window_); }

  // A copy of the region the window holds; `type` gets GetWindowRgn's answer.
  UniqueRegion held_region(int* type = nullptr) const {
    UniqueRegion copy(CreateRectRgn(0, 0, 0, 0));
    const int t = GetWindowRgn(window_, copy.get());
    if (type) *type = t;
    return copy;
  }

  void give_ellipse() {
    ASSERT_TRUE(SetWindowRgn(window_, CreateEllipticRgn(10, 5, 200, 80), FALSE));
  }

  HWND window_ = nullptr;
};

picture::Bitmap splash_bitmap() {
  picture::Bitmap b;
  EXPECT_EQ(picture::decode_gif(embedded::启动画面图片, b), picture::GifError::none);
  return b;
}

// The region equals the union of the picture's runs: every pixel of it, and nothing around it,
// is inside exactly when the picture's pixel there is not white. It replaces the region the
// window had.
TEST_F(ShapeWindow, SplashRegionIsExactlyTheNonWhitePixels) {
  give_ellipse();
  ASSERT_TRUE(app::按图片设外形(window_, embedded::启动画面图片));
  int type = ERROR;
  UniqueRegion held = held_region(&type);
  ASSERT_EQ(type, COMPLEXREGION);

  const picture::Bitmap b = splash_bitmap();
  ASSERT_EQ(b.width, 289);
  ASSERT_EQ(b.height, 90);
  const picture::Rgb white{255, 255, 255};
  int mismatches = 0;
  for (int y = -3; y < b.height + 3; ++y) {
    for (int x = -3; x < b.width + 3; ++x) {
      const bool want = x >= 0 && y >= 0 && x < b.width && y < b.height && !(b.at(x, y) == white);
      if ((PtInRegion(held.get(), x, y) != FALSE) != want && ++mismatches <= 5) {
        ADD_FAILURE() << "pixel " << x << "," << y << " should be " << (want ? "in" : "out");
      }
    }
  }
  EXPECT_EQ(mismatches, 0);

  RECT box{};
  GetRgnBox(held.get(), &box);
  EXPECT_EQ(box.left, 45);
  EXPECT_EQ(box.right, 236);
  EXPECT_EQ(box.bottom, 90);
  EXPECT_GE(box.top, 25);

  // Of the band's 12 rows the 89-row window shows 11: the strip the progress bar covers.
  UniqueRegion visible(CreateRectRgn(0, 0, kWidth, kHeight));
  CombineRgn(visible.get(), visible.get(), held.get(), RGN_AND);
  int band = 0;
  for (int y = 62; y < 92; ++y) {
    for (int x = 0; x < kWidth; ++x) band += PtInRegion(visible.get(), x, y) ? 1 : 0;
  }
  EXPECT_EQ(band, 191 * 11);
}

TEST_F(ShapeWindow, OtherKeyColourCutsThatColourAway) {
  ASSERT_TRUE(app::按图片设外形(window_, embedded::启动画面图片, RGB(0, 0, 0)));
  UniqueRegion held = held_region();
  EXPECT_TRUE(PtInRegion(held.get(), 0, 0));      // white corner stays
  EXPECT_FALSE(PtInRegion(held.get(), 100, 80));  // black band goes
  EXPECT_TRUE(PtInRegion(held.get(), 288, 89));
}

TEST_F(ShapeWindow, AllKeyPictureLeavesAnEmptyShape) {
  picture_test::TestGif s;
  s.global = {{0, 0, 0}, {255, 255, 255}};
  s.indices.assign(12, 1);
  give_ellipse();
  ASSERT_TRUE(app::按图片设外形(window_, picture_test::make_gif(s)));
  int type = ERROR;
  held_region(&type);
  EXPECT_EQ(type, NULLREGION);
}

// An empty or undecodable picture fails and leaves the window's region as it was.
TEST_F(ShapeWindow, BadPictureChangesNothing) {
  give_ellipse();
  UniqueRegion before = held_region();
  const auto& gif = embedded::启动画面图片;
  const unsigned char text[] = "GIF89a, or so it says";
  const struct {
    const char* what;
    std::span<const unsigned char> bytes;
  } kCases[] = {
      {"empty", {}},
      {"not a picture", text},
      {"cut in the middle", gif.first(gif.size() / 2)},
      {"only the header", gif.first(13)},
  };
  for (const auto& c : kCases) {
    EXPECT_FALSE(app::按图片设外形(window_, c.bytes)) << c.what;
    UniqueRegion after = held_region();
    EXPECT_TRUE(EqualRgn(before.get(), after.get())) << c.what;
  }
}

}  // namespace
