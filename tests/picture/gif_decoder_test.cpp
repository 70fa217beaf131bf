// The decoder against ImageMagick's decoding of the same files, and against malformed files.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "app/picture/gif_decoder.h"
#include "test_gifs.h"

namespace {

using picture::Bitmap;
using picture::GifError;
using picture_test::Bytes;
using picture_test::TestGif;

// Runs a shell command and returns everything it wrote to standard output. If popen fails the
// result is empty and no exit status is checked.
std::string run(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[65536];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  // A non-zero status fails the test, but the output read so far is still returned.
  EXPECT_EQ(pclose(pipe), 0) << command;
  return out;
}

// ImageMagick's picture of the first frame on its screen, as packed RGB.
struct Reference {
  int width = 0;
  int height = 0;
  // Three bytes per pixel, row after row, trimmed to width × height × 3.
  std::string rgb;
};

// Two convert runs. The first prints the width and height of every coalesced frame, and sscanf
// takes the first pair. The second writes the raw RGB of all frames one after another. If sscanf
// fails, width and height stay 0 and rgb ends up empty.
Reference imagemagick_decode(const std::string& path) {
  const std::string convert = LTN_CONVERT;
  Reference ref;
  const std::string size = run(convert + " '" + path + "' -coalesce -format '%w %h\\n' info:");
  EXPECT_EQ(std::sscanf(size.c_str(), "%d %d", &ref.width, &ref.height), 2) << size;
  ref.rgb = run(convert + " '" + path + "' -coalesce -depth 8 rgb:-");
  // For frames.gif, three 31 × 17 frames give 4743 bytes, and keeping 1581 of them leaves the
  // first frame.
  ref.rgb.resize(static_cast<std::size_t>(ref.width) * ref.height * 3);  // first frame only
  return ref;
}

// Makes a directory with a random name under the system temp folder and removes it with all its
// contents when the object goes away, even when an ASSERT leaves the test early. file() only joins
// the name to the path; it creates nothing.
class TempDir {
 public:
  TempDir() {
    path_ = std::filesystem::temp_directory_path() /
            ("ltn-gif-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

void expect_same_as_imagemagick(const std::string& path) {
  // The path is attached to every failure raised below, including the ones inside
  // imagemagick_decode.
  SCOPED_TRACE(path);
  const Bytes bytes = picture_test::read_file(path);
  Bitmap bitmap;
  ASSERT_EQ(picture::decode_gif(bytes, bitmap), GifError::none);
  const Reference ref = imagemagick_decode(path);
  ASSERT_EQ(bitmap.width, ref.width);
  ASSERT_EQ(bitmap.height, ref.height);
  int differing = 0;
  for (int y = 0; y < bitmap.height; ++y) {
    for (int x = 0; x < bitmap.width; ++x) {
      // Offset of the pixel's red byte: on a width of 5, x 3 and y 2 give (10 + 3) × 3 = 39.
      const std::size_t k = (static_cast<std::size_t>(y) * bitmap.width + x) * 3;
      // The bytes go through uint8_t because char may be signed.
      const picture::Rgb want{static_cast<std::uint8_t>(ref.rgb[k]),
                              static_cast<std::uint8_t>(ref.rgb[k + 1]),
                              static_cast<std::uint8_t>(ref.rgb[k + 2])};
      // differing grows only for pixels that differ, so the first five get their own failure and
      // the rest are only counted.
      if (!(bitmap.at(x, y) == want) && ++differing <= 5) {
        ADD_FAILURE() << "pixel " << x << "," << y;
      }
    }
  }
  EXPECT_EQ(differing, 0);
}

TEST(GifDecoder, SplashPictureMatchesImageMagick) {
  expect_same_as_imagemagick(LTN_SPLASH_GIF);
}

// Files that ImageMagick writes itself: interlaced, a small code size, several frames with
// their own tables, many colours and LZW tables that fill up and are cleared.
TEST(GifDecoder, ImageMagickFilesMatch) {
  TempDir dir;
  const std::string convert = LTN_CONVERT;
  const struct {
    const char* name;
    const char* args;
  } kCases[] = {
      {"interlaced.gif", "-seed 3 -size 61x37 plasma:fractal -colors 200 -interlace GIF"},
      {"two-colours.gif", "-size 13x7 xc:navy -fill gold -draw 'point 3,3' -colors 2"},
      {"four-colours.gif",
       "-size 23x9 xc:red -fill blue -draw 'rectangle 2,2 9,6' -fill lime -draw 'point 20,1'"},
      {"frames.gif", "-size 31x17 xc:olive -size 31x17 gradient:white-purple -size 31x17 xc:teal"},
      {"large.gif", "-size 400x300 gradient:blue-yellow -swirl 200 -colors 256"},
      {"offset-frame.gif", "-size 20x10 xc:orange -repage 40x30+7+11"},
  };
  for (const auto& c : kCases) {
    const std::string path = dir.file(c.name);
    // The output of convert is thrown away; a failed run shows up through the pclose check in run.
    run(convert + " " + c.args + " '" + path + "'");
    expect_same_as_imagemagick(path);
  }
}

// Files written byte by byte for what ImageMagick does not write on its own: a first image
// with a local table over a global one, an image smaller than its screen, interlacing by hand.
TEST(GifDecoder, HandWrittenFilesMatchImageMagick) {
  TempDir dir;
  const std::vector<picture_test::Colour> global{
      {10, 20, 30}, {200, 100, 50}, {0, 255, 0}, {9, 9, 9}};
  const std::vector<picture_test::Colour> local{{255, 0, 0},  {0, 0, 255},  {1, 2, 3}, {7, 7, 7},
                                                {40, 50, 60}, {90, 80, 70}, {5, 5, 5}, {6, 6, 6}};
  std::vector<std::pair<std::string, TestGif>> cases;
  {
    TestGif s;
    s.global = global;
    s.local = local;
    s.min_code_size = 3;
    s.image_w = 5;
    s.image_h = 4;
    s.screen_w = 5;
    s.screen_h = 4;
    // Cycles 0, 3, 6, 1, 4, 7, 2, 5 over all eight local entries. The global table has only four,
    // so a decoder that took the global table for indices 4 to 7 would fail.
    for (int i = 0; i < 20; ++i) s.indices.push_back((i * 3) % 8);
    cases.emplace_back("local.gif", s);
  }
  {
    TestGif s;  // image at 2,1 of 7 x 5 on a 9 x 8 screen whose background is entry 1
    s.global = global;
    s.background = 1;
    s.screen_w = 9;
    s.screen_h = 8;
    s.left = 2;
    s.top = 1;
    s.image_w = 7;
    s.image_h = 5;
    // Pixels outside the 7 × 5 image are compared with whatever ImageMagick paints there, so this
    // also checks how the rest of the screen is filled.
    for (int i = 0; i < 35; ++i) s.indices.push_back(i % 3 == 0 ? 2 : 3);
    cases.emplace_back("inset.gif", s);
  }
  {
    TestGif s;  // rows stored in pass order: each row holds its own number
    s.global = local;
    s.min_code_size = 3;
    s.interlaced = true;
    s.screen_w = s.image_w = 3;
    s.screen_h = s.image_h = 11;
    // The four passes of 11 rows: rows 0 and 8, then 4, then 2, 6 and 10, then the odd rows. Each
    // row's index is its number mod 8, because the table has eight entries: rows 8, 9 and 10 take
    // indices 0, 1 and 2.
    for (int row : {0, 8, 4, 2, 6, 10, 1, 3, 5, 7, 9}) {
      for (int x = 0; x < 3; ++x) s.indices.push_back(row % 8);
    }
    cases.emplace_back("interlaced-by-hand.gif", s);
  }
  for (const auto& [name, gif] : cases) {
    const std::string path = dir.file(name);
    picture_test::write_file(path, picture_test::make_gif(gif));
    expect_same_as_imagemagick(path);
  }
}

TEST(GifDecoder, InterlacedRowsComeBackInOrder) {
  TestGif s;
  s.global = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3},
              {4, 4, 4}, {5, 5, 5}, {6, 6, 6}, {7, 7, 7}};
  s.min_code_size = 3;
  s.interlaced = true;
  s.screen_w = s.image_w = 2;
  s.screen_h = s.image_h = 6;
  // The pass order of six rows is 0, then 4, then 2, then 1, 3 and 5. Entry i is grey i, so once
  // the rows are put back, row y has red y.
  for (int row : {0, 4, 2, 1, 3, 5}) s.indices.insert(s.indices.end(), {row, row});
  Bitmap bitmap;
  ASSERT_EQ(picture::decode_gif(picture_test::make_gif(s), bitmap), GifError::none);
  for (int y = 0; y < 6; ++y) EXPECT_EQ(bitmap.at(1, y).r, y);
}

// Every way of ending the file early, up to the image's last sub-block, is refused; the image is
// complete without the trailer.
TEST(GifDecoder, EveryTruncationOfTheSplashPictureIsRefused) {
  const Bytes full = picture_test::read_file(LTN_SPLASH_GIF);
  Bitmap whole;
  ASSERT_EQ(picture::decode_gif(full, whole), GifError::none);
  // Every prefix from 0 bytes up to two bytes short of the full size; only the last byte, the
  // trailer, may be missing.
  for (std::size_t n = 0; n + 1 < full.size(); ++n) {
    Bitmap bitmap;
    // The span is a view of the first n bytes, so no copy is made for each length.
    const GifError e = picture::decode_gif(std::span(full).first(n), bitmap);
    EXPECT_EQ(e, GifError::truncated) << n << " bytes";
    // A refused decode must leave no pixels behind.
    EXPECT_TRUE(bitmap.pixels.empty());
  }
  Bitmap no_trailer;
  ASSERT_EQ(picture::decode_gif(std::span(full).first(full.size() - 1), no_trailer),
            GifError::none);
  EXPECT_EQ(no_trailer.pixels, whole.pixels);
}

TEST(GifDecoder, MalformedFilesAreRefused) {
  const std::vector<picture_test::Colour> two{{0, 0, 0}, {255, 255, 255}};
  auto base = [&] {
    TestGif s;
    s.global = two;
    // Twelve indices fill the default 4 × 3 image exactly.
    s.indices.assign(12, 1);
    return s;
  };
  struct Case {
    const char* what;
    Bytes bytes;
    GifError error;
  };
  std::vector<Case> cases;
  // Each case is the base file after one change, paired with the error it must give.
  auto with = [&](const char* what, auto change, GifError error) {
    TestGif s = base();
    change(s);
    cases.push_back({what, picture_test::make_gif(s), error});
  };
  with(
      "zero screen width", [](TestGif& s) { s.screen_w = 0; }, GifError::bad_screen);
  with(
      "screen of 65535 x 65535", [](TestGif& s) { s.screen_w = s.screen_h = 65535; },
      GifError::bad_screen);
  // The screen stays at the default 4 × 3, so this is refused as bad_image and not as bad_screen.
  with(
      "image of 65535 x 4096", [](TestGif& s) { s.image_w = 65535, s.image_h = 4096; },
      GifError::bad_image);
  with(
      "image of zero height", [](TestGif& s) { s.image_h = 0; }, GifError::bad_image);
  with(
      "no colour table", [](TestGif& s) { s.global.clear(); }, GifError::bad_image);
  // Eleven pixels for a 4 × 3 image, followed by an end code.
  with(
      "too few pixels before the end code", [](TestGif& s) { s.indices.resize(11); },
      GifError::bad_lzw);
  // The data stops after seven pixels with no end code at all.
  with(
      "too few pixels, no end code", [](TestGif& s) { s.indices.resize(7), s.end_code = false; },
      GifError::bad_lzw);
  // With code size 2 the code 3 is still a root, but the table has only two entries.
  with(
      "pixel index beyond a two-entry table", [](TestGif& s) { s.indices[5] = 3; },
      GifError::bad_colour_index);
  with(
      "code size 9", [](TestGif& s) { s.min_code_size = 9; }, GifError::bad_lzw);
  with(
      "code size 1", [](TestGif& s) { s.min_code_size = 1; }, GifError::bad_lzw);
  // a first code after the clear that is not a root: the clear code plus 2 is not defined yet
  with(
      "undefined code", [](TestGif& s) { s.indices[0] = 6; }, GifError::bad_lzw);

  Bytes not_gif = picture_test::make_gif(base());
  // Byte 4 of the signature is the '9' of "89a".
  not_gif[4] = '8';
  cases.push_back({"GIF88a", not_gif, GifError::not_gif});
  // An empty input counts as truncated, not as not_gif.
  cases.push_back({"empty", {}, GifError::truncated});
  Bytes png{0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  cases.push_back({"PNG", png, GifError::not_gif});
  // 6 + 7 + 6 = 19: the byte at this offset is the 0x2C that starts the image descriptor.
  const std::size_t image_at = 6 + 7 + 6;  // header, screen, two-entry table
  Bytes unknown_block = picture_test::make_gif(base());
  unknown_block[image_at] = 0x99;
  cases.push_back({"unknown block", unknown_block, GifError::bad_block});
  Bytes only_trailer = picture_test::make_gif(base());
  // The file is cut just before the image descriptor and only the 0x3B trailer is added.
  only_trailer.resize(image_at);
  only_trailer.push_back(0x3B);
  cases.push_back({"trailer before any image", only_trailer, GifError::no_image});

  for (const Case& c : cases) {
    Bitmap bitmap;
    // The bitmap starts out non-empty, so the check below proves that a refused decode clears it.
    bitmap.width = 1;
    bitmap.pixels.resize(1);
    EXPECT_EQ(picture::decode_gif(c.bytes, bitmap), c.error) << c.what;
    EXPECT_TRUE(bitmap.pixels.empty() && bitmap.width == 0 && bitmap.height == 0) << c.what;
  }
}

// Damaged copies of the splash picture either decode to a whole screen or are refused; none
// crashes or reads out of bounds (run under a sanitiser to see the latter).
TEST(GifDecoder, DamagedFilesNeverCrash) {
  const Bytes full = picture_test::read_file(LTN_SPLASH_GIF);
  // A fixed seed makes every run damage the same bytes.
  std::mt19937 random(20261212);
  int refused = 0;
  for (int round = 0; round < 3000; ++round) {
    Bytes damaged = full;
    // One to four bytes are overwritten in each round.
    const int hits = 1 + static_cast<int>(random() % 4);
    for (int h = 0; h < hits; ++h) {
      damaged[random() % damaged.size()] = static_cast<unsigned char>(random());
    }
    // About one round in four is also cut to a random length, which can be zero.
    if (random() % 4 == 0) damaged.resize(random() % damaged.size());
    Bitmap bitmap;
    // A decode that succeeds must give exactly width × height pixels.
    if (picture::decode_gif(damaged, bitmap) == GifError::none) {
      EXPECT_EQ(bitmap.pixels.size(), static_cast<std::size_t>(bitmap.width) * bitmap.height);
    } else {
      ++refused;
      EXPECT_TRUE(bitmap.pixels.empty());
    }
  }
  // At least one refusal shows that the damage does reach the decoder's checks.
  EXPECT_GT(refused, 0);
}

}  // namespace
