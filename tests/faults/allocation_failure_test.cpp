// Memory running out at any moment, from the program's first allocation to clicks on 主窗口:
// one fatal box with the byte count and exit code -1, never a failure inside the report of the
// failure.
#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <optional>
#include <regex>
#include <string>

#include "app/windows/main_window.h"
#include "tests/support/child_process.h"
#include "text/gbk.h"

namespace {

using namespace std::chrono_literals;

struct Outcome {
  std::optional<DWORD> exit_code;
  std::optional<std::wstring> box;      // the text of the box captioned 错误
  bool main_window_before_box = false;  // 主窗口 was up before the box showed
};

// The control of `window` with the given id, at any depth.
HWND find_control(HWND window, int id) {
  struct Search {
    int id;
    HWND found;
  } search{id, nullptr};
  EnumChildWindows(
      window,
      [](HWND child, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<Search*>(data);
        if (GetDlgCtrlID(child) != s->id) return TRUE;
        s->found = child;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// A typed surname too long for the texts' inline storage: every name made with it allocates.
constexpr wchar_t kLongSurname[] = L"欧阳司马上官诸葛东方皇甫尉迟公孙";

// Starts the program with allocations refused after `successes`, and waits for its end. Once
// 主窗口 is up, 男 of the typed surname's page is clicked again and again with a long surname
// when `click_once_up` asks for it: each click allocates, so a count beyond the start is reached
// there. The box is answered with OK.
Outcome run_with_allocations(unsigned successes, bool click_once_up) {
  const test_support::RunFolder folder(L"memory");
  const std::filesystem::path program = folder / L"LiutingNamer.exe";
  CopyFileW((test_support::program_folder() / L"LiutingNamer_failing_allocations.exe").c_str(),
            program.c_str(), TRUE);
  SetEnvironmentVariableW(L"LTN_ALLOCATIONS_BEFORE_FAILURE", std::to_wstring(successes).c_str());
  test_support::ChildProcess child(program, L"", folder.path());
  SetEnvironmentVariableW(L"LTN_ALLOCATIONS_BEFORE_FAILURE", nullptr);
  Outcome outcome;
  if (!child.started()) return outcome;
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  while (!(outcome.exit_code = child.wait(20ms))) {
    if (std::chrono::steady_clock::now() > deadline) break;
    if (outcome.box) continue;
    if (HWND const box = child.find_window({.title = L"错误", .visible = true})) {
      std::wstring text = test_support::message_box_text(box);
      if (text.empty()) continue;
      outcome.box = std::move(text);
      PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
      continue;
    }
    HWND const main = child.find_window({.title = test_support::main_window_title(),
                                         .window_class = test_support::kProgramWindowClass,
                                         .visible = true});
    if (!main) continue;
    outcome.main_window_before_box = true;
    if (!click_once_up) continue;
    HWND const surname = find_control(main, app::主窗口控件::指定姓氏);
    HWND const button = find_control(main, app::主窗口控件::指定姓_男);
    if (!surname || !button) continue;
    // The click that fails waits in the fatal box: the sender must not wait with it.
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(surname, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(kLongSurname), SMTO_NORMAL,
                        200, &ignored);
    SendMessageTimeoutW(button, BM_CLICK, 0, 0, SMTO_NORMAL, 200, &ignored);
  }
  return outcome;
}

struct Moment {
  unsigned successes;
  bool after_main_window;  // the count is reached by clicks once 主窗口 is up
};

// From the program's first allocation through the start's tens, to clicks on 主窗口 that reach
// hundreds and thousands.
constexpr Moment kMoments[] = {{0, false},  {1, false},  {3, false},  {10, false}, {25, false},
                               {40, false}, {55, false}, {400, true}, {4000, true}};

TEST(OutOfMemory, EveryMomentEndsInOneFatalBoxWithTheByteCountAndMinusOne) {
  const std::wregex expected(text::gbk_to_wide("运行时出错!\r\n\r\n错误信息：分配 ") + L"[0-9]+" +
                             text::gbk_to_wide(" 字节内存失败!\r\n"));
  for (const Moment moment : kMoments) {
    SCOPED_TRACE("allocations before the failure: " + std::to_string(moment.successes));
    const Outcome outcome = run_with_allocations(moment.successes, moment.after_main_window);
    EXPECT_TRUE(outcome.box) << "no fatal box; exit code "
                             << testing::PrintToString(outcome.exit_code);
    if (outcome.box) {
      EXPECT_TRUE(std::regex_match(*outcome.box, expected)) << testing::PrintToString(*outcome.box);
    }
    EXPECT_EQ(outcome.exit_code, std::optional<DWORD>(0xFFFFFFFFu));
    if (moment.after_main_window) {
      EXPECT_TRUE(outcome.main_window_before_box);
    }
  }
}

}  // namespace
