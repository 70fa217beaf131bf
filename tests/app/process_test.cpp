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
#include "tests/support/carried_names.h"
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

// One string of a file's version resource, empty when it has none.
std::wstring version_string(const fs::path& file, const wchar_t* name) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(file.wstring().c_str(), &ignored);
  if (size == 0) return {};
  std::vector<BYTE> info(size);
  if (!GetFileVersionInfoW(file.wstring().c_str(), 0, size, info.data())) return {};
  wchar_t* value = nullptr;
  UINT length = 0;
  const std::wstring path = std::wstring(L"\\StringFileInfo\\080404b0\\") + name;
  if (!VerQueryValueW(info.data(), path.c_str(), reinterpret_cast<void**>(&value), &length) ||
      value == nullptr) {
    return {};
  }
  return value;
}

// The executable carries its icon, an image in 32-bit colour for every size that Windows asks
// for at its display scales, its manifest, and a version resource that names the product and
// its maker; the skin library has a version resource of the same maker.
TEST(ProcessTest, TheProgramCarriesItsIconManifestAndVersion) {
  const fs::path program = test_support::built_program();
  const handles::UniqueModule module(
      LoadLibraryExW(program.wstring().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
  ASSERT_TRUE(module);
  HRSRC const group = FindResourceW(module.get(), L"DEFAULT_ICON", MAKEINTRESOURCEW(14));
  ASSERT_NE(group, nullptr);
  const auto* directory = static_cast<const BYTE*>(LockResource(LoadResource(module.get(), group)));
  ASSERT_NE(directory, nullptr);
  // GRPICONDIR: reserved, type 1, count; then 14-byte entries: width, height, colours, reserved,
  // planes, bit count, bytes, id. A width of 0 stands for 256.
  // Each image makes an icon of its size (the large ones are PNG).
  std::vector<int> sizes;
  for (int i = 0; i < (directory[4] | directory[5] << 8); ++i) {
    const BYTE* entry = directory + 6 + 14 * i;
    const int size = entry[0] == 0 ? 256 : entry[0];
    sizes.push_back(size);
    EXPECT_EQ(entry[0], entry[1]) << "square";
    EXPECT_EQ(entry[6] | entry[7] << 8, 32) << size;
    HRSRC const image = FindResourceW(module.get(), MAKEINTRESOURCEW(entry[12] | entry[13] << 8),
                                      MAKEINTRESOURCEW(3));
    ASSERT_NE(image, nullptr) << size;
    const handles::UniqueIcon icon(CreateIconFromResourceEx(
        static_cast<BYTE*>(LockResource(LoadResource(module.get(), image))),
        SizeofResource(module.get(), image), TRUE, 0x00030000, size, size, LR_DEFAULTCOLOR));
    ICONINFO info{};
    ASSERT_TRUE(icon && GetIconInfo(icon.get(), &info)) << size;
    BITMAP colour{};
    GetObjectW(info.hbmColor, sizeof colour, &colour);
    EXPECT_EQ(colour.bmWidth, size);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
  }
  EXPECT_EQ(sizes, (std::vector<int>{16, 20, 24, 32, 40, 48, 64, 256}));

  HRSRC const manifest_resource = FindResourceW(module.get(), MAKEINTRESOURCEW(1), RT_MANIFEST);
  ASSERT_NE(manifest_resource, nullptr);
  const std::string manifest(
      static_cast<const char*>(LockResource(LoadResource(module.get(), manifest_resource))),
      SizeofResource(module.get(), manifest_resource));
  for (const char* needed :
       {"level=\"asInvoker\"", "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",
        "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}", "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",
        "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}", ">true/pm</dpiAware>",
        ">PerMonitorV2, PerMonitor</dpiAwareness>"}) {
    EXPECT_NE(manifest.find(needed), std::string::npos) << needed;
  }
  EXPECT_EQ(manifest.find("Microsoft.Windows.Common-Controls"), std::string::npos)
      << "common controls version 5";

  EXPECT_EQ(version_string(program, L"ProductName"), kMainTitle);
  const fs::path library = program.parent_path() / ".." / "skinlib" / "SkinH_EL.dll";
  EXPECT_EQ(version_string(library, L"OriginalFilename"), L"SkinH_EL.dll");
  for (const wchar_t* name : {L"CompanyName", L"LegalCopyright"}) {
    EXPECT_FALSE(version_string(program, name).empty()) << text::wide_to_gbk(name);
    EXPECT_EQ(version_string(library, name), version_string(program, name))
        << text::wide_to_gbk(name);
  }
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
  const std::string name = text::wide_to_gbk(test_support::window_text(box));
  EXPECT_TRUE(test_support::is_carried_name(name, test_support::kSingleSurnames,
                                            test_support::kFemaleGivenNames))
      << name;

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
