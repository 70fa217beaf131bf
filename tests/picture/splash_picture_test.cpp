// The carried splash picture keeps the layout the splash window is built around.
#include <gtest/gtest.h>

#include "app/picture/gif_decoder.h"
#include "app/picture/scaled_picture.h"
#include "app/runtime/scaling.h"
#include "test_gifs.h"

namespace {

TEST(SplashPicture, FileLayout) {
  const picture_test::Bytes f = picture_test::read_file(LTN_SPLASH_GIF);
  ASSERT_GT(f.size(), 13u + 768 + 8 + 10 + 1);
  auto at16 = [&](std::size_t i) { return f[i] | (f[i + 1] << 8); };
  EXPECT_EQ(std::string(f.begin(), f.begin() + 6), "GIF89a");
  EXPECT_EQ(at16(6), 289);
  EXPECT_EQ(at16(8), 90);
  EXPECT_EQ(f[10], 0xF7) << "a global table of 256 entries";
  EXPECT_EQ(f[11], 0) << "background index";

  const std::size_t table = 13;
  for (int i = 0; i < 256; ++i) {
    const bool white =
        f[table + 3 * i] == 255 && f[table + 3 * i + 1] == 255 && f[table + 3 * i + 2] == 255;
    EXPECT_EQ(white, i == 255) << "entry " << i;
  }
  EXPECT_EQ(f[table], 0);
  EXPECT_EQ(f[table + 1], 0);
  EXPECT_EQ(f[table + 2], 0);

  // one graphic control extension: transparency on, index 255, delay 0, disposal 0
  const std::size_t gce = table + 768;
  const picture_test::Bytes want_gce{0x21, 0xF9, 4, 0x01, 0, 0, 255, 0};
  EXPECT_EQ(picture_test::Bytes(f.begin() + gce, f.begin() + gce + 8), want_gce);

  // one image at 0,0 of 289 x 90, no local table, not interlaced, code size 8
  const std::size_t image = gce + 8;
  EXPECT_EQ(f[image], 0x2C);
  EXPECT_EQ(at16(image + 1), 0);
  EXPECT_EQ(at16(image + 3), 0);
  EXPECT_EQ(at16(image + 5), 289);
  EXPECT_EQ(at16(image + 7), 90);
  EXPECT_EQ(f[image + 9], 0);
  EXPECT_EQ(f[image + 10], 8);

  // the image data's sub-blocks run to the terminator, and the trailer is the last byte
  std::size_t p = image + 11;
  while (p < f.size() && f[p] != 0) p += f[p] + 1u;
  ASSERT_LT(p, f.size());
  EXPECT_EQ(p + 2, f.size());
  EXPECT_EQ(f.back(), 0x3B);
}

// At every display scale the picture's black band stays one solid block exactly where the
// progress bar (45, 78, 191 x 11 on the form, the band one row taller) is placed at that scale,
// and the logo stays within its box scaled the same way: the bar, the picture and the shape made
// from it meet as they do at 100 %.
TEST(SplashPicture, ScaledWithTheFormsEdges) {
  picture::Bitmap original;
  ASSERT_EQ(picture::decode_gif(picture_test::read_file(LTN_SPLASH_GIF), original),
            picture::GifError::none);
  const picture::Rgb black{0, 0, 0};
  const picture::Rgb white{255, 255, 255};
  for (const int dpi : {96, 120, 144, 168, 192}) {
    SCOPED_TRACE(dpi);
    const picture::Bitmap scaled = picture::scale_to_dpi(original, dpi);
    EXPECT_EQ(scaled.width, app::scale_to_dpi(289, dpi));
    EXPECT_EQ(scaled.height, app::scale_to_dpi(90, dpi));
    const app::ScaledBox band = app::scale_box(45, 78, 191, 12, dpi);
    const app::ScaledBox logo = app::scale_box(57, 25, 164, 37, dpi);
    int outside_band = 0;
    int outside_logo = 0;
    for (int y = 0; y < scaled.height; ++y) {
      for (int x = 0; x < scaled.width; ++x) {
        const bool in_band = x >= band.left && x < band.left + band.width && y >= band.top &&
                             y < band.top + band.height;
        const bool in_logo = x >= logo.left && x < logo.left + logo.width && y >= logo.top &&
                             y < logo.top + logo.height;
        const picture::Rgb pixel = scaled.at(x, y);
        if (in_band != (pixel == black) && !in_logo) ++outside_band;
        if (!in_band && !in_logo && pixel != white) ++outside_logo;
      }
    }
    EXPECT_EQ(outside_band, 0) << "pixels that break the band's block";
    EXPECT_EQ(outside_logo, 0) << "non-white pixels outside the logo and the band";
  }
}

}  // namespace
