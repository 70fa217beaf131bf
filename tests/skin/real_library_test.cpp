// The program's own skin library, written out and loaded as the splash window does it.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "data/embedded_binary.h"
#include "tests/skin/probe_runner.h"

namespace skin_test {
namespace {

using Lines = std::vector<std::string>;

constexpr DWORD kVisibleAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                     FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DIRECTORY;

std::vector<unsigned char> library_bytes() {
  return {embedded::皮肤库数据.begin(), embedded::皮肤库数据.end()};
}

FILETIME last_write(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data);
  return data.ftLastWriteTime;
}

TEST(RealLibrary, FirstRunWritesItHiddenAndLaterRunsOnlyLoadIt) {
  const TempFolder run;
  const std::wstring probe = install_probe(run.path());
  const std::wstring library = run / library_name();

  const ProbeResult first = run_probe(probe, L"attach:9 aero");
  EXPECT_EQ(first.exit_code, 0u);
  EXPECT_FALSE(first.fatal_box) << "box: " << testing::PrintToString(*first.fatal_box);
  EXPECT_EQ(first.log, (Lines{"attach 9 done", "aero done", "end"}));
  EXPECT_EQ(read_file(library), library_bytes());
  // Wine adds the archive bit to what it reports; the rest must be hidden alone.
  EXPECT_EQ(GetFileAttributesW(library.c_str()) & kVisibleAttributes, FILE_ATTRIBUTE_HIDDEN);
  // No temporary file stays behind.
  EXPECT_EQ(folder_entries(run.path()), (std::vector<std::wstring>{library_name(), L"probe.exe"}));

  // The user shows the file; the next run finds it, writes nothing and does not hide it again.
  ASSERT_TRUE(SetFileAttributesW(library.c_str(), FILE_ATTRIBUTE_NORMAL));
  const DWORD shown = GetFileAttributesW(library.c_str());
  const FILETIME written = last_write(library);
  const ProbeResult second = run_probe(probe, L"deploy attach:9 aero");
  EXPECT_EQ(second.exit_code, 0u);
  EXPECT_EQ(second.log, (Lines{"deploy done", "attach 9 done", "aero done", "end"}));
  EXPECT_EQ(GetFileAttributesW(library.c_str()), shown);
  const FILETIME after = last_write(library);
  EXPECT_EQ(CompareFileTime(&written, &after), 0);
  EXPECT_EQ(read_file(library), library_bytes());
}

}  // namespace
}  // namespace skin_test
