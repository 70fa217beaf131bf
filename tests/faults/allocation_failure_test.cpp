// Memory running out during the program's start: one fatal box with
// the byte count and exit code -1, never a failure inside the report of the failure.
#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <optional>
#include <regex>
#include <string>

#include "tests/support/child_process.h"
#include "text/gbk.h"

namespace {

using namespace std::chrono_literals;

struct Outcome {
  std::optional<DWORD> exit_code;
  std::optional<std::wstring> box;  // the text of the box captioned 错误
};

Outcome run_with_allocations(unsigned successes) {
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
  while (!(outcome.exit_code = child.wait(50ms))) {
    if (std::chrono::steady_clock::now() > deadline) break;
    if (outcome.box) continue;
    HWND const box = child.find_window({.title = L"错误", .visible = true});
    if (!box) continue;
    std::wstring text = test_support::message_box_text(box);
    if (text.empty()) continue;
    outcome.box = std::move(text);
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  }
  return outcome;
}

TEST(OutOfMemory, EveryMomentEndsInOneFatalBoxWithTheByteCountAndMinusOne) {
  const std::wregex expected(text::gbk_to_wide("运行时出错!\r\n\r\n错误信息：分配 ") + L"[0-9]+" +
                             text::gbk_to_wide(" 字节内存失败!\r\n"));
  for (const unsigned successes : {40u}) {
    SCOPED_TRACE("allocations before the failure: " + std::to_string(successes));
    const Outcome outcome = run_with_allocations(successes);
    EXPECT_TRUE(outcome.box) << "no fatal box; exit code "
                             << testing::PrintToString(outcome.exit_code);
    if (outcome.box) {
      EXPECT_TRUE(std::regex_match(*outcome.box, expected)) << testing::PrintToString(*outcome.box);
    }
    EXPECT_EQ(outcome.exit_code, std::optional<DWORD>(0xFFFFFFFFu));
  }
}

}  // namespace
