// The carried splash picture keeps the layout the splash window is built around.
#include <gtest/gtest.h>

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

}  // namespace
