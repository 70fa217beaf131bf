// The program as a whole process, watched from outside: the normal end with its exit clean-up,
// the hidden window that keeps the program alive, the fatal runtime error, and the built
// LiutingNamer.exe run in an empty folder.

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/windows/main_window.h"
#include "handles/unique_handle.h"
#include "platform/host.h"
#include "tests/support/child_process.h"
#include "text/gbk.h"

namespace {

namespace fs = std::filesystem;
namespace id = app::主窗口控件;
using namespace std::chrono_literals;

using test_support::ChildProcess;
using test_support::RunFolder;

template <typename Condition>
bool wait_until(Condition condition, std::chrono::milliseconds timeout = 10s) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

// A top-level window of the program's class with the given title, once `child` shows it.
HWND wait_for_window(const ChildProcess& child, const std::wstring& title) {
  return child.wait_for_window({.title = title, .window_class = test_support::kProgramWindowClass});
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

const std::wstring& kMainTitle = test_support::main_window_title();

// shell_child started in `folder` in `mode`, its exit clean-up writing to `marker`.
ChildProcess start_shell_child(const RunFolder& folder, std::wstring_view mode,
                               const fs::path& marker) {
  return ChildProcess(test_support::program_folder() / "shell_child.exe",
                      std::wstring(mode) + L" \"" + marker.wstring() + L"\"", folder.path());
}

TEST(ProcessTest, ClosingTheMainWindowEndsTheProgramWithCleanupOnce) {
  RunFolder folder(L"process");
  const fs::path marker = folder.path() / "marker.txt";
  const ChildProcess child = start_shell_child(folder, L"normal", marker);
  ASSERT_TRUE(child.started());
  HWND const main = wait_for_window(child, kMainTitle);
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(read_file(marker), "") << "no clean-up while it runs";
  PostMessageW(main, WM_CLOSE, 0, 0);
  EXPECT_EQ(child.wait(20s), std::optional<DWORD>(0));
  EXPECT_EQ(read_file(marker), "cleanup\n");
}

TEST(ProcessTest, AHiddenOpenWindowKeepsTheProgramAlive) {
  RunFolder folder(L"process");
  const fs::path marker = folder.path() / "marker.txt";
  const ChildProcess child = start_shell_child(folder, L"keeper", marker);
  ASSERT_TRUE(child.started());
  HWND const main = wait_for_window(child, kMainTitle);
  HWND const keeper = wait_for_window(child, L"keeper");
  ASSERT_NE(main, nullptr);
  ASSERT_NE(keeper, nullptr);
  EXPECT_FALSE(IsWindowVisible(keeper));
  PostMessageW(main, WM_CLOSE, 0, 0);
  EXPECT_EQ(child.wait(1500ms), std::nullopt) << "the hidden window still counts as open";
  EXPECT_FALSE(IsWindow(main));
  PostMessageW(keeper, WM_CLOSE, 0, 0);
  EXPECT_EQ(child.wait(20s), std::optional<DWORD>(0));
  EXPECT_EQ(read_file(marker), "cleanup\n");
}

struct FatalCase {
  const wchar_t* mode;
  std::optional<int> number;
  std::string_view message;
};

// A fatal runtime error from a name list read below 1, from an exception in a handler or in the
// created handler, which ends at the guard as the program's own fatal error, and from a failed
// allocation, which names the bytes it asked for.
TEST(ProcessTest, FatalRuntimeErrorShowsItsBoxAndEndsWithMinusOneWithoutCleanup) {
  const FatalCase cases[] = {
      {L"fatal", 4, "数组成员引用下标必须大于等于1"},
      {L"throw", std::nullopt, "handler failed"},
      {L"created", std::nullopt, "created handler failed"},
      {L"alloc", std::nullopt, "分配 1152921504606846976 字节内存失败!"},
  };
  for (const FatalCase& c : cases) {
    SCOPED_TRACE(text::wide_to_gbk(c.mode));
    RunFolder folder(L"process");
    const fs::path marker = folder.path() / "marker.txt";
    const ChildProcess child = start_shell_child(folder, c.mode, marker);
    ASSERT_TRUE(child.started());
    HWND const box =
        child.wait_for_window({.title = text::gbk_to_wide("错误"), .window_class = L"#32770"});
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(GetWindow(box, GW_OWNER), nullptr);
    EXPECT_EQ(test_support::message_box_text(box),
              text::gbk_to_wide(platform::fatal_error_text(c.number, c.message)));
    EXPECT_EQ(child.wait(300ms), std::nullopt) << "the process waits for the box";
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(child.wait(20s), std::optional<DWORD>(0xFFFFFFFF));
    EXPECT_EQ(read_file(marker), "") << "the exit clean-up is skipped";
  }
}

// The executable carries its icon, one 48 x 48 image in 32-bit colour, and its product name.
TEST(ProcessTest, TheProgramCarriesItsIconAndVersion) {
  const fs::path program = test_support::built_program();
  const handles::UniqueModule module(
      LoadLibraryExW(program.wstring().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
  ASSERT_TRUE(module);
  HRSRC const group = FindResourceW(module.get(), L"DEFAULT_ICON", MAKEINTRESOURCEW(14));
  ASSERT_NE(group, nullptr);
  const auto* directory = static_cast<const BYTE*>(LockResource(LoadResource(module.get(), group)));
  ASSERT_NE(directory, nullptr);
  // GRPICONDIR: reserved, type 1, count; then 14-byte entries: width, height, colours, reserved,
  // planes, bit count, bytes, id.
  EXPECT_EQ(directory[4] | directory[5] << 8, 1);
  EXPECT_EQ(directory[6], 48);
  EXPECT_EQ(directory[7], 48);
  EXPECT_EQ(directory[12] | directory[13] << 8, 32);

  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(program.wstring().c_str(), &ignored);
  ASSERT_GT(size, 0u);
  std::vector<BYTE> info(size);
  ASSERT_TRUE(GetFileVersionInfoW(program.wstring().c_str(), 0, size, info.data()));
  wchar_t* product = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(info.data(), L"\\StringFileInfo\\080404b0\\ProductName",
                             reinterpret_cast<void**>(&product), &length));
  EXPECT_EQ(std::wstring(product), kMainTitle);
}

// The built program, started in an empty folder and used through its windows from outside.
TEST(ProcessTest, TheProgramRunsInAnEmptyFolderAndEndsWithZero) {
  const test_support::ProgramRun run;
  const ChildProcess& child = run.child();
  ASSERT_TRUE(child.started());
  HWND const main = wait_for_window(child, kMainTitle);
  ASSERT_NE(main, nullptr);
  // Waits until the window takes input: the name lists are filled by then.
  DWORD_PTR ignored = 0;
  ASSERT_NE(SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_BLOCK, 20000, &ignored), 0);

  HWND const button = GetDlgItem(main, id::单姓_女);
  HWND const box = GetDlgItem(main, id::单姓生成框);
  ASSERT_NE(button, nullptr);
  SendMessageW(button, BM_CLICK, 0, 0);
  const std::wstring first = test_support::window_text(box);
  EXPECT_GE(first.size(), 2u);
  EXPECT_LE(first.size(), 4u);

  // The help button: the help window opens modally; the posted click does not block this test.
  PostMessageW(GetDlgItem(main, id::按钮1), BM_CLICK, 0, 0);
  HWND const help = wait_for_window(child, text::gbk_to_wide("帮助与版权声明"));
  ASSERT_NE(help, nullptr);
  // The help window exists a moment before the main window is disabled.
  EXPECT_TRUE(wait_until([&] { return !IsWindowEnabled(main); }));
  PostMessageW(help, WM_CLOSE, 0, 0);
  EXPECT_TRUE(wait_until([&] { return IsWindowEnabled(main) != FALSE; }));
  EXPECT_TRUE(wait_until([&] { return !IsWindow(help); }));

  PostMessageW(main, WM_CLOSE, 0, 0);
  EXPECT_EQ(child.wait(20s), std::optional<DWORD>(0));
}

}  // namespace
