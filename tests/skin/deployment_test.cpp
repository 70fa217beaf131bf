// Deployment and the library calls, with stand-in libraries that record what they receive.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "data/embedded_binary.h"
#include "handles/unique_handle.h"
#include "skin/temporary_name.h"
#include "tests/skin/probe_runner.h"
#include "text/gbk.h"

namespace skin_test {
namespace {

using Lines = std::vector<std::string>;
using Entries = std::vector<std::wstring>;

const std::string kNoAttachRes = missing_export_message("SkinH_AttachRes");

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
    const std::wstring library = run / library_name();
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
    EXPECT_EQ(folder_entries(run.path()), (Entries{library_name(), L"probe.exe"}));
  }
}

// A temporary library left by a killed run goes at the next start, once the process its name
// gives has ended, if it holds nothing but a first part of the library. Nothing else in the
// folder is touched: not the file of a process that still runs, not names of another form, not
// a file of such a name that holds something else, not a folder of that name.
TEST(Deployment, AStrayTemporaryOfAnEndedRunGoesAndNothingElseIsTouched) {
  const TempFolder run;
  const std::wstring probe = install_probe(run.path());
  // An ended process, still held, so that its id cannot pass to another one meanwhile.
  const test_support::ChildProcess ended(probe, L"", run.path());
  ASSERT_TRUE(ended.started());
  ASSERT_EQ(ended.wait(std::chrono::seconds(30)), std::optional<DWORD>(0));
  const std::uint32_t gone = ended.id();
  const std::vector<unsigned char> library(embedded::皮肤库数据.begin(),
                                           embedded::皮肤库数据.end());
  const std::vector<unsigned char> part(library.begin(), library.begin() + 5000);
  std::vector<unsigned char> longer = library;
  longer.push_back(0);

  const std::wstring stray = skin::temporary_name(gone, 0);
  const std::vector<std::pair<std::wstring, std::vector<unsigned char>>> strays = {
      {stray, part}, {skin::temporary_name(gone, 7), {}},  // created, nothing written yet
  };
  const std::vector<std::pair<std::wstring, std::vector<unsigned char>>> kept_files = {
      {skin::temporary_name(GetCurrentProcessId(), 0), part},
      {skin::temporary_name(gone, 1), {1, 2, 3}},
      {skin::temporary_name(gone, 2), longer},
      {stray.substr(0, 7) + L".tmp", part},
      {stray + L".old", part},
      {L"~" + stray, part},
      {L"~SkinH_EL." + std::to_wstring(gone) + L".0.tmp", part},
      {L"other.tmp", part},
  };
  const std::wstring kept_folder = skin::temporary_name(gone, 3);
  for (const auto& [name, bytes] : strays) write_file(run / name, bytes);
  for (const auto& [name, bytes] : kept_files) write_file(run / name, bytes);
  ASSERT_TRUE(CreateDirectoryW((run / kept_folder).c_str(), nullptr));

  const ProbeResult result = run_probe(probe, L"attach:9 aero");
  EXPECT_EQ(result.exit_code, 0u);
  Entries expected = {kept_folder, library_name(), L"probe.exe"};
  for (const auto& file : kept_files) expected.push_back(file.first);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(folder_entries(run.path()), expected);
}

// A run whose process id an earlier run had may find files under its own temporary names. Those
// that hold something other than a part of the library are not its to remove: they stay, and
// each taken name sends the writer on to the next. With every name taken nothing is written, and
// the load fails as for any missing library. The names are taken before the probe runs any of
// its code.
TEST(Deployment, TakenTemporaryNamesAreSkippedAndLeftAsTheyAre) {
  const std::vector<unsigned char> part = {'M', 'Z', 1, 2, 3};
  struct Case {
    const char* name;
    unsigned taken;  // the first names, from attempt 0
    bool written;
  };
  const Case cases[] = {
      {"the first name taken", 1, true},
      {"every name but the last taken", skin::kTemporaryAttempts - 1, true},
      {"every name taken", skin::kTemporaryAttempts, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TempFolder run;
    const std::wstring probe = install_probe(run.path());
    Entries taken;
    const ProbeResult result = run_probe(probe, L"attach:9 aero", std::nullopt, [&](DWORD id) {
      for (unsigned attempt = 0; attempt < c.taken; ++attempt) {
        taken.push_back(skin::temporary_name(id, attempt));
        write_file(run / taken.back(), part);
      }
    });
    Entries expected = taken;
    expected.push_back(L"probe.exe");
    if (c.written) {
      EXPECT_EQ(result.exit_code, 0u);
      EXPECT_FALSE(result.fatal_box);
      EXPECT_EQ(
          read_file(run / library_name()),
          std::vector<unsigned char>(embedded::皮肤库数据.begin(), embedded::皮肤库数据.end()));
      expected.push_back(library_name());
    } else {
      EXPECT_EQ(result.exit_code, 0xFFFFFFFFu);
      ASSERT_TRUE(result.fatal_box);
      EXPECT_EQ(*result.fatal_box, fatal_box_text(std::nullopt, kNoAttachRes));
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folder_entries(run.path()), expected);
    for (const std::wstring& name : taken) {
      EXPECT_EQ(read_file(run / name), part) << testing::PrintToString(name);
    }
  }
}

// A killed run's temporary files under the id that the next run is given again (Wine gives a
// freed id out again at once) are that run's strays all the same: this run has written nothing
// when it looks, so they go before it writes its own.
TEST(Deployment, AKilledRunsTemporaryUnderThisRunsOwnIdGoes) {
  const TempFolder run;
  const std::wstring probe = install_probe(run.path());
  const std::vector<unsigned char> part(embedded::皮肤库数据.begin(),
                                        embedded::皮肤库数据.begin() + 5000);
  const ProbeResult result = run_probe(probe, L"attach:9 aero", std::nullopt, [&](DWORD id) {
    write_file(run / skin::temporary_name(id, 0), part);
    write_file(run / skin::temporary_name(id, 1), {});  // created, nothing written yet
  });
  EXPECT_EQ(result.exit_code, 0u);
  EXPECT_FALSE(result.fatal_box);
  EXPECT_EQ(read_file(run / library_name()),
            std::vector<unsigned char>(embedded::皮肤库数据.begin(), embedded::皮肤库数据.end()));
  EXPECT_EQ(folder_entries(run.path()), (Entries{library_name(), L"probe.exe"}));
}

// Another run may put its library in place while this one writes: the move then gives way, the
// entry that arrived stays as it came and is the one loaded, and the temporary file goes.
TEST(Deployment, ALibraryThatArrivesDuringTheWriteIsNotReplaced) {
  const TempFolder run;
  const std::wstring probe = install_probe(run.path());
  copy_built_file(L"test_skin_recording.dll", run / L"arriving.dll");
  const std::vector<unsigned char> arriving = read_file(run / L"arriving.dll");
  const DWORD attributes = GetFileAttributesW((run / L"arriving.dll").c_str());

  const ProbeResult result = run_probe(probe, L"arrive:arriving.dll attach:9 aero");
  EXPECT_EQ(result.exit_code, 0u);
  EXPECT_FALSE(result.fatal_box);
  EXPECT_EQ(result.log, (Lines{"arrived", "move refused, error 183", attach_line(9, 1),
                               "aero calls=1 value=1", "library unloaded by FreeLibrary", "end"}));
  EXPECT_EQ(read_file(run / library_name()), arriving);
  EXPECT_EQ(GetFileAttributesW((run / library_name()).c_str()), attributes);
  EXPECT_EQ(folder_entries(run.path()), (Entries{library_name(), L"probe.exe"}));
}

// The names that files get in a folder while it is watched: created, renamed from or to. The
// watch ends when a file named `kStop` appears.
class NameWatch {
 public:
  static constexpr wchar_t kStop[] = L"stop-watching";

  explicit NameWatch(const std::wstring& folder)
      : folder_(CreateFileW(folder.c_str(), FILE_LIST_DIRECTORY,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED,
                            nullptr)),
        stop_path_(folder + L"\\" + kStop) {
    if (!folder_) throw std::runtime_error("cannot watch the folder");
    // The first read is asked for before the constructor returns: nothing done after it is missed.
    ready_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    watcher_ = std::thread([this] { watch(); });
    WaitForSingleObject(ready_, INFINITE);
  }
  NameWatch(const NameWatch&) = delete;
  NameWatch& operator=(const NameWatch&) = delete;
  ~NameWatch() { stop(); }

  // Ends the watch and gives every name seen, in order.
  std::vector<std::wstring> stop() {
    if (watcher_.joinable()) {
      write_file(stop_path_, {});
      watcher_.join();
      DeleteFileW(stop_path_.c_str());
      CloseHandle(ready_);
    }
    return names_;
  }

 private:
  void watch() {
    alignas(DWORD) std::array<unsigned char, 65536> buffer;
    OVERLAPPED request{};
    request.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    for (bool first = true;; first = false) {
      ResetEvent(request.hEvent);
      const BOOL asked =
          ReadDirectoryChangesW(folder_.get(), buffer.data(), static_cast<DWORD>(buffer.size()),
                                FALSE, FILE_NOTIFY_CHANGE_FILE_NAME, nullptr, &request, nullptr);
      if (first) SetEvent(ready_);
      DWORD size = 0;
      if (!asked || !GetOverlappedResult(folder_.get(), &request, &size, TRUE)) break;
      bool stopping = false;
      for (std::size_t offset = 0; size > 0;) {
        const auto* change =
            reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(buffer.data() + offset);
        const std::wstring name(change->FileName, change->FileNameLength / sizeof(wchar_t));
        if (name == kStop) {
          stopping = true;
        } else {
          names_.push_back(name);
        }
        if (change->NextEntryOffset == 0) break;
        offset += change->NextEntryOffset;
      }
      if (stopping) break;
    }
    CloseHandle(request.hEvent);
  }

  handles::UniqueFile folder_;
  std::wstring stop_path_;
  HANDLE ready_ = nullptr;
  std::vector<std::wstring> names_;
  std::thread watcher_;
};

// Windows refuses a path longer than its limit (Wine does not): a folder where the library's
// path fits must have room for every file the deployment makes on the way, so no name it gives
// a file may be longer than the library's own.
TEST(Deployment, NoNameTheDeploymentGivesAFileIsLongerThanTheLibrarys) {
  const TempFolder run;
  const std::wstring probe = install_probe(run.path());
  NameWatch watch(run.path());
  const ProbeResult result = run_probe(probe, L"deploy");
  const std::vector<std::wstring> names = watch.stop();
  EXPECT_EQ(result.exit_code, 0u);
  EXPECT_EQ(std::count(names.begin(), names.end(), library_name()), 1);
  EXPECT_GT(std::count_if(names.begin(), names.end(),
                          [](const std::wstring& name) { return name != library_name(); }),
            0)
      << "the library is written under another name first";
  for (const std::wstring& name : names) {
    EXPECT_LE(name.size(), library_name().size()) << testing::PrintToString(name);
  }
}

// The 32-bit and the 64-bit program may run from one folder: each leaves the other's library
// alone, whatever it holds, and writes and loads its own.
TEST(Deployment, TheOtherArchitecturesLibraryIsLeftAlone) {
  const std::wstring other =
      library_name() == L"SkinH_EL.dll" ? L"SkinH_EL64.dll" : L"SkinH_EL.dll";
  const TempFolder run;
  const std::wstring probe = install_probe(run.path());
  const std::vector<unsigned char> foreign = {'M', 'Z', 0, 1, 2, 3};
  write_file(run / other, foreign);
  ASSERT_TRUE(SetFileAttributesW((run / other).c_str(), FILE_ATTRIBUTE_HIDDEN));
  const DWORD attributes = GetFileAttributesW((run / other).c_str());

  const ProbeResult result = run_probe(probe, L"attach:9 aero");
  EXPECT_EQ(result.exit_code, 0u);
  EXPECT_FALSE(result.fatal_box);
  EXPECT_EQ(read_file(run / other), foreign);
  EXPECT_EQ(GetFileAttributesW((run / other).c_str()), attributes);
  EXPECT_EQ(read_file(run / library_name()),
            std::vector<unsigned char>(embedded::皮肤库数据.begin(), embedded::皮肤库数据.end()));
}

TEST(LibraryCalls, AMissingExportIsFatalAndItsModuleIsReleased) {
  const TempFolder run;
  const std::wstring probe = install_probe(run.path());
  copy_built_file(L"test_skin_no_attach.dll", run / library_name());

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
  EXPECT_EQ(read_file(run / library_name()),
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
    copy_built_file(L"test_skin_recording.dll", search / library_name());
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
  EXPECT_EQ(read_file(run + L"\\" + library_name()),
            std::vector<unsigned char>(embedded::皮肤库数据.begin(), embedded::皮肤库数据.end()));
  EXPECT_EQ(folder_entries(run), (Entries{library_name(), L"probe.exe"}));
}

}  // namespace
}  // namespace skin_test
