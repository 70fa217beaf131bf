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

#include "skin/skinning.h"
#include "tests/support/child_process.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using test_support::ProgramRun;

const std::wstring& kMainTitle = test_support::main_window_title();

TEST(SplashProcess, TheSplashHandsOverAndClosingTheMainWindowEndsWithZero) {
  const ProgramRun run(test_support::built_program(), L"splash");
  ASSERT_TRUE(run.started());
  HWND const splash = run.wait_for(L"");
  ASSERT_NE(splash, nullptr);
  HWND const main = run.wait_for(kMainTitle);
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(IsWindow(splash)) << "the splash window waits, hidden, while 主窗口 is open";
  EXPECT_FALSE(IsWindowVisible(splash));
  EXPECT_TRUE(fs::exists(run.folder() / skin::kLibraryFileName));

  // Still the one 主窗口 a while later, with the splash's ticks going on beneath it.
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(run.find(kMainTitle), main);
  EXPECT_EQ(run.exit_code(0ms), std::nullopt);

  PostMessageW(main, WM_CLOSE, 0, 0);
  EXPECT_EQ(run.exit_code(20s), std::optional<DWORD>(0));
  EXPECT_FALSE(IsWindow(splash));
}

TEST(SplashProcess, EscOnTheSplashEndsWithZeroAndTheMainWindowNeverOpens) {
  const ProgramRun run(test_support::built_program(), L"splash");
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
