// The runs that make up a shape: small bitmaps by hand, then the splash picture itself.
#include <gtest/gtest.h>

#include "app/picture/gif_decoder.h"
#include "app/picture/shape_runs.h"
#include "test_gifs.h"

namespace {

using picture::Bitmap;
using picture::Rgb;
using Runs = std::vector<picture::Run>;

constexpr Rgb kWhite{255, 255, 255};

// Rows drawn as text: '.' the key colour, '#' another colour, 'w' almost the key.
Bitmap from_rows(std::initializer_list<const char*> rows) {
  Bitmap b;
  b.height = static_cast<int>(rows.size());
  for (const char* row : rows) {
    b.width = static_cast<int>(std::string_view(row).size());
    for (const char* p = row; *p; ++p) {
      b.pixels.push_back(*p == '.' ? kWhite : *p == 'w' ? Rgb{255, 255, 254} : Rgb{20, 60, 30});
    }
  }
  return b;
}

TEST(ShapeRuns, MaximalRunsRowByRow) {
  const struct {
    const char* what;
    Bitmap bitmap;
    Runs runs;
  } kCases[] = {
      {"all key", from_rows({"....", "...."}), {}},
      {"no pixels", Bitmap{}, {}},
      {"all other", from_rows({"###", "###"}), {{0, 0, 3}, {1, 0, 3}}},
      {"runs touching both edges", from_rows({"#..#", ".##."}), {{0, 0, 1}, {0, 3, 4}, {1, 1, 3}}},
      {"empty rows in between",
       from_rows({"....", ".#..", "....", "..##"}),
       {{1, 1, 2}, {3, 2, 4}}},
      {"one short of white is not white", from_rows({"w.ww#."}), {{0, 0, 1}, {0, 2, 5}}},
      {"single column", from_rows({"#", ".", "#"}), {{0, 0, 1}, {2, 0, 1}}},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(picture::shape_runs(c.bitmap, kWhite), c.runs) << c.what;
  }
}

TEST(ShapeRuns, KeyIsComparedAsTheBitmapStoresIt) {
  EXPECT_EQ(picture::stored_key(0x00FFFFFF), kWhite);
  EXPECT_EQ(picture::stored_key(0x02FFFFFF), kWhite);  // a palette-relative colour word
  EXPECT_EQ(picture::stored_key(0x00123456), (Rgb{0x56, 0x34, 0x12}));
  const Bitmap b = from_rows({"#.#"});
  EXPECT_EQ(picture::shape_runs(b, picture::stored_key(0x02FFFFFF)), (Runs{{0, 0, 1}, {0, 2, 3}}));
  EXPECT_EQ(picture::shape_runs(b, picture::stored_key(0x001E3C14)), (Runs{{0, 1, 2}}));
}

// The shape of the splash window: exactly the non-white pixels, that is the logo inside its box
// and the black band under it, and nothing white.
TEST(ShapeRuns, SplashPictureRunsAreItsNonWhitePixels) {
  Bitmap b;
  ASSERT_EQ(picture::decode_gif(picture_test::read_file(LTN_SPLASH_GIF), b),
            picture::GifError::none);
  ASSERT_EQ(b.width, 289);
  ASSERT_EQ(b.height, 90);
  const Runs runs = picture::shape_runs(b, kWhite);

  std::vector<char> covered(b.pixels.size(), 0);
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const picture::Run& r = runs[i];
    ASSERT_LT(r.x0, r.x1);
    if (i > 0) {
      const picture::Run& p = runs[i - 1];
      ASSERT_TRUE(p.y < r.y || (p.y == r.y && p.x1 < r.x0)) << "runs out of order or touching";
    }
    if (r.x0 > 0) {
      EXPECT_EQ(b.at(r.x0 - 1, r.y), kWhite) << "run not maximal on the left";
    }
    if (r.x1 < b.width) {
      EXPECT_EQ(b.at(r.x1, r.y), kWhite) << "run not maximal on the right";
    }
    for (int x = r.x0; x < r.x1; ++x) covered[static_cast<std::size_t>(r.y) * b.width + x] = 1;
  }

  int logo = 0, band = 0;
  for (int y = 0; y < b.height; ++y) {
    for (int x = 0; x < b.width; ++x) {
      const bool white = b.at(x, y) == kWhite;
      ASSERT_EQ(covered[static_cast<std::size_t>(y) * b.width + x] != 0, !white) << x << "," << y;
      const bool in_logo_box = x >= 57 && x <= 220 && y >= 25 && y <= 61;
      const bool in_band = x >= 45 && x <= 235 && y >= 78 && y <= 89;
      if (in_band) {
        EXPECT_EQ(b.at(x, y), (Rgb{0, 0, 0})) << x << "," << y;
        ++band;
      } else if (!white) {
        EXPECT_TRUE(in_logo_box) << "stray pixel " << x << "," << y;
        ++logo;
      }
    }
  }
  EXPECT_EQ(band, 191 * 12);
  EXPECT_GT(logo, 1000);  // a logo, not a speck

  // The band is one run per row; the window's 89 rows show 11 of its 12.
  Runs band_runs;
  for (const picture::Run& r : runs) {
    if (r.y >= 78) band_runs.push_back(r);
  }
  ASSERT_EQ(band_runs.size(), 12u);
  int shown = 0;
  for (const picture::Run& r : band_runs) {
    EXPECT_EQ(r.x0, 45);
    EXPECT_EQ(r.x1, 236);
    if (r.y < 89) ++shown;
  }
  EXPECT_EQ(shown, 11);
}

}  // namespace
