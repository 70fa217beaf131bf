// Deployment and the library calls, with stand-in libraries that record what they receive.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "data/embedded_binary.h"
#include "tests/skin/probe_runner.h"
#include "text/gbk.h"

namespace skin_test {
namespace {

using Lines = std::vector<std::string>;
using Entries = std::vector<std::wstring>;

const char kNoAttachRes[] = "无法找到指定DLL库文件“SkinH_EL.dll”中的输出命令“SkinH_AttachRes”";

std::string attach_line(int number, int calls) {
  std::string line = "attach " + std::to_string(number) + " calls=" + std::to_string(calls);
  if (number < 1 || number > static_cast<int>(embedded::k皮肤数))
    return line + " data=null size=0 text=empty ints=0,0,0";
  const auto block = embedded::皮肤表[static_cast<std::size_t>(number - 1)];
  return line + " data=copy size=" + std::to_string(block.size()) +
         " head=.SHE bytes=same text=empty ints=0,0,0 released=yes";
}

TEST(Deployment, AnExistingEntryIsLeftAloneAndAnUnloadableOneIsFatal) {
  const std::vector<unsigned char> truncated(embedded::皮肤库数据.begin(),
                                             embedded::皮肤库数据.begin() + 4096);
  struct Case {
    const char* name;
    std::function<void(const std::wstring&)> make;
  };
  const Case cases[] = {
      {"empty file", [](const std::wstring& path) { write_file(path, {}); }},
      {"damaged file", [&](const std::wstring& path) { write_file(path, truncated); }},
      {"directory", [](const std::wstring& path) { CreateDirectoryW(path.c_str(), nullptr); }},
  };
  for (const Case& entry : cases) {
    SCOPED_TRACE(entry.name);
    const TempFolder run;
    const std::wstring probe = install_probe(run.path());
    const std::wstring library = run / L"SkinH_EL.dll";
    entry.make(library);
    const DWORD attributes = GetFileAttributesW(library.c_str());
    const std::vector<unsigned char> bytes = read_file(library);

    const ProbeResult result = run_probe(probe, L"attach:9 aero");
    EXPECT_EQ(result.exit_code, 0xFFFFFFFFu);
    ASSERT_TRUE(result.fatal_box);
    EXPECT_EQ(*result.fatal_box, fatal_box_text(std::nullopt, kNoAttachRes));
    EXPECT_EQ(result.log, Lines{});
    EXPECT_EQ(GetFileAttributesW(library.c_str()), attributes);
    EXPECT_EQ(read_file(library), bytes);
    EXPECT_EQ(folder_entries(run.path()), (Entries{L"SkinH_EL.dll", L"probe.exe"}));
  }
}

// A temporary library left by a killed run goes at the next start once the process its name
// gives has ended; nothing else in the folder is touched: not the file of a process that still
// runs, not names of another form, not a folder of that name.
TEST(Deployment, AStrayTemporaryOfAnEndedRunGoesAndNothingElseIsTouched) {
  const TempFolder run;
  const std::wstring probe = install_probe(run.path());
  // An ended process, still held, so that its id cannot pass to another one meanwhile.
  const test_support::ChildProcess ended(probe, L"", run.path());
  ASSERT_TRUE(ended.started());
  ASSERT_EQ(ended.wait(std::chrono::seconds(30)), std::optional<DWORD>(0));
  const std::wstring gone = std::to_wstring(ended.id());
  const std::wstring running = std::to_wstring(GetCurrentProcessId());

  const std::wstring stray = L"~SkinH_EL." + gone + L".0.tmp";
  const Entries kept_files = {
      L"~SkinH_EL." + running + L".0.tmp",
      L"~SkinH_EL." + gone + L".x.tmp",
      L"~SkinH_EL." + gone + L".tmp",
      L"~SkinH_EL." + gone + L".0.tmp.old",
      L"~SkinH_EL." + gone + L"0.0.0.tmp",
      L"~SkinH_EL." + gone + L"00000000000.0.tmp",
      L"other.tmp",
  };
  const std::wstring kept_folder = L"~SkinH_EL." + gone + L".1.tmp";
  write_file(run / stray, {1, 2, 3});
  for (const std::wstring& name : kept_files) write_file(run / name, {1, 2, 3});
  ASSERT_TRUE(CreateDirectoryW((run / kept_folder).c_str(), nullptr));

  const ProbeResult result = run_probe(probe, L"attach:9 aero");
  EXPECT_EQ(result.exit_code, 0u);
  Entries expected = kept_files;
  expected.insert(expected.end(), {kept_folder, L"SkinH_EL.dll", L"probe.exe"});
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(folder_entries(run.path()), expected);
}

TEST(LibraryCalls, SkinNumbersReachTheLibraryAsACopyOrAsNoData) {
  const TempFolder run;
  const std::wstring probe = install_probe(run.path());
  copy_built_file(L"test_skin_recording.dll", run / L"SkinH_EL.dll");
  const std::vector<unsigned char> recording = read_file(run / L"SkinH_EL.dll");

  const ProbeResult result =
      run_probe(probe, L"attach:9 attach:0 attach:34 attach:-1 attach:1 attach:33 aero");
  EXPECT_EQ(result.exit_code, 0u);
  EXPECT_FALSE(result.fatal_box);
  EXPECT_EQ(result.log,
            (Lines{attach_line(9, 1), attach_line(0, 2), attach_line(34, 3), attach_line(-1, 4),
                   attach_line(1, 5), attach_line(33, 6), "aero calls=1 value=1",
                   // both entries' loads released, so the library goes at once
                   "library unloaded by FreeLibrary", "end"}));
  EXPECT_EQ(read_file(run / L"SkinH_EL.dll"), recording);
}

TEST(LibraryCalls, AMissingExportIsFatalAndItsModuleIsReleased) {
  const TempFolder run;
  const std::wstring probe = install_probe(run.path());
  copy_built_file(L"test_skin_no_attach.dll", run / L"SkinH_EL.dll");

  // SkinH_SetAero resolves; SkinH_AttachRes loads the library again and does not find its export.
  // The second load is released before the box and the first after it, so the library is gone
  // before the process ends.
  const ProbeResult result = run_probe(probe, L"aero attach:9");
  EXPECT_EQ(result.exit_code, 0xFFFFFFFFu);
  ASSERT_TRUE(result.fatal_box);
  EXPECT_EQ(*result.fatal_box, fatal_box_text(std::nullopt, kNoAttachRes));
  EXPECT_EQ(result.log, (Lines{"aero done", "library unloaded by FreeLibrary"}));
}

TEST(Deployment, ARunDirectoryThatGbkCannotSpellStillWorks) {
  const TempFolder run(L"\uD55C\uAE00");  // Hangul, which GBK lacks
  bool lossless = true;
  text::wide_to_gbk(run.path().native(), &lossless);
  ASSERT_FALSE(lossless);
  const std::wstring probe = install_probe(run.path());

  const ProbeResult result = run_probe(probe, L"attach:9 aero");
  EXPECT_EQ(result.exit_code, 0u);
  EXPECT_FALSE(result.fatal_box);
  EXPECT_EQ(read_file(run / L"SkinH_EL.dll"),
            std::vector<unsigned char>(embedded::皮肤库数据.begin(), embedded::皮肤库数据.end()));
}

// The test run prepares these folders with the probe in them on the Linux side (see
// special_run_dirs.sh); the variable names the folder as a Linux path.
std::wstring prepared_run_directory(const char* variable) {
  const char* unix_path = std::getenv(variable);
  if (!unix_path) return {};
  std::wstring path = L"Z:" + text::gbk_to_wide(unix_path);
  for (wchar_t& c : path) {
    if (c == L'/') c = L'\\';
  }
  return path;
}

TEST(Deployment, AReadOnlyRunDirectoryUsesACopyOnTheSearchPath) {
  const std::wstring run = prepared_run_directory("LTN_READONLY_RUN_DIR");
  if (run.empty()) GTEST_SKIP() << "no read-only run directory was prepared";
  const std::wstring trial = run + L"\\write-trial";
  const HANDLE file = CreateFileW(trial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    CloseHandle(file);
    DeleteFileW(trial.c_str());
    GTEST_SKIP() << "the prepared run directory is writable here";
  }
  const std::wstring probe = run + L"\\probe.exe";

  {
    SCOPED_TRACE("no copy anywhere");
    const ProbeResult result = run_probe(probe, L"attach:9 aero");
    EXPECT_EQ(result.exit_code, 0xFFFFFFFFu);
    ASSERT_TRUE(result.fatal_box);
    EXPECT_EQ(*result.fatal_box, fatal_box_text(std::nullopt, kNoAttachRes));
  }
  {
    SCOPED_TRACE("a copy on the search path");
    const TempFolder search(L"search");
    copy_built_file(L"test_skin_recording.dll", search / L"SkinH_EL.dll");
    const ProbeResult result = run_probe(probe, L"attach:9 aero", search.path());
    EXPECT_EQ(result.exit_code, 0u);
    EXPECT_FALSE(result.fatal_box);
    EXPECT_EQ(result.log, (Lines{attach_line(9, 1), "aero calls=1 value=1",
                                 "library unloaded by FreeLibrary", "end"}));
  }
  EXPECT_EQ(folder_entries(run), Entries{L"probe.exe"});
}

// A write that runs out of room leaves no partial library behind, which every later start
// would find present and fail to load; once there is room, the next start writes it whole.
TEST(Deployment, AWriteThatRunsOutOfRoomLeavesNoPartialLibrary) {
  const std::wstring run = prepared_run_directory("LTN_FULL_RUN_DIR");
  if (run.empty() || GetFileAttributesW((run + L"\\filler").c_str()) == INVALID_FILE_ATTRIBUTES) {
    GTEST_SKIP() << "no full run directory was prepared";
  }
  const std::wstring probe = run + L"\\probe.exe";

  const ProbeResult full = run_probe(probe, L"attach:9 aero");
  EXPECT_EQ(full.exit_code, 0xFFFFFFFFu);
  ASSERT_TRUE(full.fatal_box);
  EXPECT_EQ(*full.fatal_box, fatal_box_text(std::nullopt, kNoAttachRes));
  EXPECT_EQ(folder_entries(run), (Entries{L"filler", L"probe.exe"}));

  ASSERT_TRUE(DeleteFileW((run + L"\\filler").c_str()));
  const ProbeResult roomy = run_probe(probe, L"attach:9 aero");
  EXPECT_EQ(roomy.exit_code, 0u);
  EXPECT_FALSE(roomy.fatal_box);
  EXPECT_EQ(read_file(run + L"\\SkinH_EL.dll"),
            std::vector<unsigned char>(embedded::皮肤库数据.begin(), embedded::皮肤库数据.end()));
  EXPECT_EQ(folder_entries(run), (Entries{L"SkinH_EL.dll", L"probe.exe"}));
}

}  // namespace
}  // namespace skin_test
