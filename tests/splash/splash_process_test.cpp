// The built program as a whole process, watched from outside: it opens with the splash window,
// hands over to 主窗口 and ends with 0 when 主窗口 is closed; Esc on the splash window ends it
// with 0 before 主窗口 ever opens.

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "app/runtime/handles.h"
#include "app/text/gbk.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

fs::path here() {
  wchar_t path[MAX_PATH];
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  return fs::path(path).parent_path();
}

const std::wstring kMainTitle = app::gbk_to_wide("柳汀墨阙自动取名程序");

// The built program, copied into a fresh empty folder and started there.
class ProgramRun {
 public:
  ProgramRun() {
    folder_ =
        fs::temp_directory_path() / ("liuting-splash-" + std::to_string(GetCurrentProcessId()) +
                                     "-" + std::to_string(counter_++));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    const fs::path program = folder_ / "LiutingNamer.exe";
    fs::copy_file(here() / ".." / ".." / "app" / "LiutingNamer.exe", program);
    std::wstring command = L"\"" + program.wstring() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                       folder_.wstring().c_str(), &startup, &info)) {
      process_.reset(info.hProcess);
      app::UniqueKernelObject thread(info.hThread);
      id_ = info.dwProcessId;
    }
  }
  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;
  ~ProgramRun() {
    if (process_ && !exit_code(0ms)) TerminateProcess(process_.get(), 99);
    if (process_) WaitForSingleObject(process_.get(), 5000);
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  bool started() const { return static_cast<bool>(process_); }
  const fs::path& folder() const { return folder_; }

  std::optional<DWORD> exit_code(std::chrono::milliseconds timeout) const {
    if (WaitForSingleObject(process_.get(), static_cast<DWORD>(timeout.count())) != WAIT_OBJECT_0) {
      return std::nullopt;
    }
    DWORD code = 0;
    GetExitCodeProcess(process_.get(), &code);
    return code;
  }

  // A top-level window of the program's window class and the given title.
  HWND find(const std::wstring& title) const {
    struct Search {
      DWORD process;
      const std::wstring* title;
      HWND found;
    } search{id_, &title, nullptr};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
          auto& s = *reinterpret_cast<Search*>(data);
          DWORD process = 0;
          GetWindowThreadProcessId(window, &process);
          wchar_t class_name[64] = {};
          GetClassNameW(window, class_name, 64);
          wchar_t text[128] = {};
          GetWindowTextW(window, text, 128);
          if (process == s.process && std::wstring(class_name) == L"LiutingNamerWindow" &&
              *s.title == text) {
            s.found = window;
            return FALSE;
          }
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
  }

  HWND wait_for(const std::wstring& title, std::chrono::milliseconds timeout = 30s) const {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
      if (HWND found = find(title)) return found;
      std::this_thread::sleep_for(5ms);
    }
    return nullptr;
  }

 private:
  static inline int counter_ = 0;
  fs::path folder_;
  app::UniqueKernelObject process_;
  DWORD id_ = 0;
};

TEST(SplashProcess, TheSplashHandsOverAndClosingTheMainWindowEndsWithZero) {
  ProgramRun run;
  ASSERT_TRUE(run.started());
  HWND const splash = run.wait_for(L"");
  ASSERT_NE(splash, nullptr);
  HWND const main = run.wait_for(kMainTitle);
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(IsWindow(splash)) << "the splash window waits, hidden, while 主窗口 is open";
  EXPECT_FALSE(IsWindowVisible(splash));
  EXPECT_TRUE(fs::exists(run.folder() / "SkinH_EL.dll"));

  // Still the one 主窗口 a while later, with the splash's ticks going on beneath it.
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(run.find(kMainTitle), main);
  EXPECT_EQ(run.exit_code(0ms), std::nullopt);

  PostMessageW(main, WM_CLOSE, 0, 0);
  EXPECT_EQ(run.exit_code(20s), std::optional<DWORD>(0));
  EXPECT_FALSE(IsWindow(splash));
}

TEST(SplashProcess, EscOnTheSplashEndsWithZeroAndTheMainWindowNeverOpens) {
  ProgramRun run;
  ASSERT_TRUE(run.started());
  HWND const splash = run.wait_for(L"");
  ASSERT_NE(splash, nullptr);
  // The key as it reaches the active splash window: through the program's queue.
  PostMessageW(splash, WM_KEYDOWN, VK_ESCAPE, 1);
  std::optional<DWORD> code;
  bool main_seen = false;
  const auto end = std::chrono::steady_clock::now() + 20s;
  while (!code && std::chrono::steady_clock::now() < end) {
    main_seen = main_seen || run.find(kMainTitle) != nullptr;
    code = run.exit_code(5ms);
  }
  EXPECT_EQ(code, std::optional<DWORD>(0));
  EXPECT_FALSE(main_seen);
}

}  // namespace
