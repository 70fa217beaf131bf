// The LZMA decoder against xz-utils on real data, and against damaged streams.
#include "skinlib/lzma/lzma_decoder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

namespace {

using skinlib::lzma::decode_alone;
using skinlib::lzma::Status;
using Bytes = std::vector<std::uint8_t>;

// Compresses with the xz found at configure time, in its LZMA ("alone") format.
Bytes xz_compress(const Bytes& input, const std::string& options) {
  char path[] = "/tmp/lzma_test_XXXXXX";
  const int fd = mkstemp(path);
  EXPECT_GE(fd, 0);
  std::size_t written = 0;
  while (written < input.size()) {
    const ssize_t n = write(fd, input.data() + written, input.size() - written);
    if (n <= 0) break;
    written += static_cast<std::size_t>(n);
  }
  close(fd);
  const std::string command = std::string(LTN_XZ) + " --format=lzma " + options + " -c < " + path;
  Bytes out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    std::uint8_t buffer[65536];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
      out.insert(out.end(), buffer, buffer + n);
    EXPECT_EQ(pclose(pipe), 0) << command;
  }
  unlink(path);
  EXPECT_GE(out.size(), skinlib::lzma::kAloneHeaderSize) << command;
  return out;
}

// Deterministic test data: text-like (many matches, long distances), noise (literals), zeros
// (long repeats), and a mix of the three.
Bytes make_data(const std::string& kind, std::size_t size) {
  static const char* const words[] = {"柳汀", "墨阙", "willow ", "ink ",   "jade\n", "pavilion ",
                                      "风",   "云",   "sword ",  "moon, ", "1234 ",  "江湖"};
  Bytes data;
  data.reserve(size);
  std::uint32_t x = 12345;
  const auto next = [&x] { return x = x * 1103515245u + 12345u; };
  while (data.size() < size) {
    const std::uint32_t r = next() >> 8;
    std::string piece;
    if (kind == "text" || (kind == "mixed" && r % 3 == 0)) {
      piece = words[r % 12];
    } else if (kind == "noise" || (kind == "mixed" && r % 3 == 1)) {
      piece.assign(1 + r % 40, '\0');
      for (char& c : piece) c = static_cast<char>(next() >> 24);
    } else {
      piece.assign(1 + r % 300, '\0');
    }
    data.insert(data.end(), piece.begin(), piece.end());
  }
  data.resize(size);
  return data;
}

void set_declared_size(Bytes& stream, std::uint64_t size) {
  for (int i = 0; i < 8; ++i) stream[5 + i] = static_cast<std::uint8_t>(size >> (8 * i));
}

constexpr std::size_t kLimit = 8u << 20;

struct Case {
  const char* kind;
  std::size_t size;
  const char* options;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.kind << " " << c.size << " bytes, xz " << c.options;
}

class AgainstXz : public testing::TestWithParam<Case> {};

TEST_P(AgainstXz, DecodesWhatXzWrote) {
  const Case& c = GetParam();
  const Bytes data = make_data(c.kind, c.size);
  Bytes stream = xz_compress(data, c.options);
  Bytes out;
  // xz writes an unknown size and an end marker when it reads a pipe or file this way.
  ASSERT_EQ(decode_alone(stream, kLimit, out), Status::ok);
  EXPECT_EQ(out, data);

  // The same stream with its true size declared (the marker then closes it at that size).
  set_declared_size(stream, data.size());
  ASSERT_EQ(decode_alone(stream, kLimit, out), Status::ok);
  EXPECT_EQ(out, data);

  // Lying sizes, one short and one long.
  if (!data.empty()) {
    set_declared_size(stream, data.size() - 1);
    EXPECT_EQ(decode_alone(stream, kLimit, out), Status::size_mismatch);
    EXPECT_TRUE(out.empty());
  }
  set_declared_size(stream, data.size() + 1);
  EXPECT_EQ(decode_alone(stream, kLimit, out), Status::size_mismatch);

  // A limit below the real size stops a stream of unknown size.
  set_declared_size(stream, skinlib::lzma::kUnknownSize);
  if (!data.empty()) {
    EXPECT_EQ(decode_alone(stream, data.size() - 1, out), Status::too_large);
  }
}

INSTANTIATE_TEST_SUITE_P(SizesKindsAndProperties, AgainstXz,
                         testing::Values(Case{"text", 0, "-6"}, Case{"text", 1, "-6"},
                                         Case{"text", 100, "-6"}, Case{"text", 5000, "-9"},
                                         Case{"mixed", 70000, "-6"}, Case{"text", 300000, "-9"},
                                         Case{"noise", 200000, "-6"}, Case{"zeros", 1 << 20, "-6"},
                                         Case{"mixed", 3 << 20, "-6"}, Case{"mixed", 100000, "-0"},
                                         Case{"mixed", 100000, "--lzma1=preset=6,lc=0,lp=2,pb=0"},
                                         Case{"mixed", 100000, "--lzma1=preset=6,lc=4,lp=0,pb=4"},
                                         Case{"mixed", 100000, "--lzma1=preset=6,lc=1,lp=3,pb=1"},
                                         Case{"text", 100000, "--lzma1=preset=6,dict=4KiB"}),
                         [](const testing::TestParamInfo<Case>& param_info) {
                           return std::string(param_info.param.kind) + "_" +
                                  std::to_string(param_info.param.size) + "_" +
                                  std::to_string(param_info.index);
                         });

class DamagedStreams : public testing::Test {
 protected:
  void SetUp() override {
    data_ = make_data("mixed", 20000);
    stream_ = xz_compress(data_, "-6");
  }
  Bytes data_;
  Bytes stream_;
  Bytes out_;
};

TEST_F(DamagedStreams, EveryTruncationIsRejected) {
  for (std::size_t cut = 0; cut < stream_.size(); ++cut) {
    const Bytes part(stream_.begin(), stream_.begin() + static_cast<std::ptrdiff_t>(cut));
    const Status status = decode_alone(part, kLimit, out_);
    ASSERT_NE(status, Status::ok) << "cut at " << cut;
    ASSERT_TRUE(out_.empty());
  }
}

TEST_F(DamagedStreams, FlippedBytesAreRejected) {
  // Every byte of the range-coded data flipped in turn: each damage must be noticed, by a bad
  // distance, a failed end check or a size that no longer fits the limit.
  for (std::size_t at = skinlib::lzma::kAloneHeaderSize; at < stream_.size(); ++at) {
    Bytes bad = stream_;
    bad[at] ^= 0x5A;
    ASSERT_NE(decode_alone(bad, data_.size(), out_), Status::ok) << "flip at " << at;
  }
}

TEST_F(DamagedStreams, BadHeadersAreRejected) {
  struct HeaderCase {
    std::uint8_t properties;
    Status expected;
  };
  for (const HeaderCase& c :
       {HeaderCase{225, Status::bad_header}, HeaderCase{255, Status::bad_header},
        HeaderCase{4 + 9 * 1, Status::bad_header},  // lc 4 + lp 1
        HeaderCase{8, Status::bad_header}}) {       // lc 8
    Bytes bad = stream_;
    bad[0] = c.properties;
    EXPECT_EQ(decode_alone(bad, kLimit, out_), c.expected) << int{c.properties};
  }
  EXPECT_EQ(decode_alone({}, kLimit, out_), Status::truncated);
  EXPECT_EQ(decode_alone(Bytes(stream_.begin(), stream_.begin() + 13), kLimit, out_),
            Status::truncated);
}

TEST_F(DamagedStreams, HugeDeclaredSizeIsRefusedBeforeDecoding) {
  for (const std::uint64_t size :
       {std::uint64_t{kLimit} + 1, std::uint64_t{1} << 40, ~std::uint64_t{0} - 1}) {
    Bytes bad = stream_;
    set_declared_size(bad, size);
    EXPECT_EQ(decode_alone(bad, kLimit, out_), Status::too_large);
  }
}

TEST_F(DamagedStreams, ADictionaryTooSmallForTheMatchesIsCorrupt) {
  Bytes bad = stream_;
  bad[1] = 16;  // 16-byte dictionary: the stream's matches reach further back
  bad[2] = bad[3] = bad[4] = 0;
  EXPECT_EQ(decode_alone(bad, kLimit, out_), Status::corrupt);
}

TEST(LzmaGarbage, RandomDataAfterAValidHeaderEndsWithinTheLimit) {
  // Noise must neither hang nor grow without bound; most of it is caught as corrupt at once.
  std::uint32_t x = 99;
  for (int round = 0; round < 300; ++round) {
    Bytes bad = {0x5D, 0, 0, 0x80, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0};
    const std::size_t length = 1 + round * 37 % 4000;
    for (std::size_t i = 0; i < length; ++i)
      bad.push_back(static_cast<std::uint8_t>((x = x * 1664525u + 1013904223u) >> 24));
    Bytes out;
    const Status status = decode_alone(bad, 1 << 16, out);
    EXPECT_NE(status, Status::ok) << round;
    EXPECT_LE(out.size(), std::size_t{1} << 16);
  }
}

}  // namespace
