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

#include "app/runtime/handles.h"
#include "app/text/gbk.h"
#include "app/windows/main_window.h"
#include "names/host.h"

namespace {

namespace fs = std::filesystem;
namespace id = app::main_window_ids;
using namespace std::chrono_literals;

fs::path here() {
  wchar_t path[MAX_PATH];
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  return fs::path(path).parent_path();
}

// A fresh empty folder under the temporary folder, removed at the end.
class TempFolder {
 public:
  TempFolder() {
    path_ = fs::temp_directory_path() / ("liuting-test-" + std::to_string(GetCurrentProcessId()) +
                                         "-" + std::to_string(counter_++));
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  static inline int counter_ = 0;
  fs::path path_;
};

class Child {
 public:
  Child(const fs::path& program, const std::wstring& arguments, const fs::path& folder) {
    std::wstring command = L"\"" + program.wstring() + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                       folder.wstring().c_str(), &startup, &info)) {
      process_.reset(info.hProcess);
      app::UniqueKernelObject thread(info.hThread);
    }
  }
  bool started() const { return static_cast<bool>(process_); }
  HANDLE process() const { return process_.get(); }
  // The exit code once it has ended within `timeout`, or nothing while it still runs.
  std::optional<DWORD> wait(std::chrono::milliseconds timeout) const {
    if (WaitForSingleObject(process_.get(), static_cast<DWORD>(timeout.count())) != WAIT_OBJECT_0) {
      return std::nullopt;
    }
    DWORD code = 0;
    GetExitCodeProcess(process_.get(), &code);
    return code;
  }
  ~Child() {
    if (process_ && !wait(0ms)) TerminateProcess(process_.get(), 99);
  }

 private:
  app::UniqueKernelObject process_;
};

// A top-level window of `process` with the given class and title, once it exists. Other
// programs (tests running in parallel) may show windows with the same title.
HWND wait_for_window(HANDLE process, const wchar_t* window_class, const std::wstring& title,
                     std::chrono::milliseconds timeout = 30s) {
  struct Search {
    DWORD process_id;
    const wchar_t* window_class;
    const std::wstring& title;
    HWND found;
  } search{GetProcessId(process), window_class, title, nullptr};
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < end) {
    EnumWindows(
        [](HWND window, LPARAM context) -> BOOL {
          auto& s = *reinterpret_cast<Search*>(context);
          DWORD owner_id = 0;
          GetWindowThreadProcessId(window, &owner_id);
          wchar_t class_name[64] = {};
          GetClassNameW(window, class_name, 64);
          wchar_t title_text[128] = {};
          GetWindowTextW(window, title_text, 128);
          if (owner_id == s.process_id && s.window_class == std::wstring_view(class_name) &&
              s.title == title_text) {
            s.found = window;
            return FALSE;
          }
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    if (search.found) return search.found;
    std::this_thread::sleep_for(20ms);
  }
  return nullptr;
}

template <typename Condition>
bool wait_until(Condition condition, std::chrono::milliseconds timeout = 10s) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

std::wstring text_of(HWND window) {
  wchar_t buffer[512] = {};
  SendMessageW(window, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(buffer));
  return buffer;
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

const std::wstring kMainTitle = app::gbk_to_wide("柳汀墨阙自动取名程序");

TEST(ProcessTest, ClosingTheMainWindowEndsTheProgramWithCleanupOnce) {
  TempFolder folder;
  const fs::path marker = folder.path() / "marker.txt";
  Child child(here() / "shell_child.exe", L"normal \"" + marker.wstring() + L"\"", folder.path());
  ASSERT_TRUE(child.started());
  HWND const main = wait_for_window(child.process(), L"LiutingNamerWindow", kMainTitle);
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(read_file(marker), "") << "no clean-up while it runs";
  PostMessageW(main, WM_CLOSE, 0, 0);
  EXPECT_EQ(child.wait(20s), std::optional<DWORD>(0));
  EXPECT_EQ(read_file(marker), "cleanup\n");
}

TEST(ProcessTest, AHiddenOpenWindowKeepsTheProgramAlive) {
  TempFolder folder;
  const fs::path marker = folder.path() / "marker.txt";
  Child child(here() / "shell_child.exe", L"keeper \"" + marker.wstring() + L"\"", folder.path());
  ASSERT_TRUE(child.started());
  HWND const main = wait_for_window(child.process(), L"LiutingNamerWindow", kMainTitle);
  HWND const keeper = wait_for_window(child.process(), L"LiutingNamerWindow", L"keeper");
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

// The text of a message box: its static controls that hold text.
std::wstring message_box_text(HWND box) {
  std::wstring text;
  for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    wchar_t class_name[32] = {};
    GetClassNameW(c, class_name, 32);
    if (std::wstring(class_name) == L"Static") text += text_of(c);
  }
  return text;
}

struct FatalCase {
  const wchar_t* mode;
  std::optional<int> number;
  std::string_view message;
};

// A fatal runtime error from a name list read below 1, and from an exception in a handler, which
// ends at the window procedure as the program's own fatal error.
TEST(ProcessTest, FatalRuntimeErrorShowsItsBoxAndEndsWithMinusOneWithoutCleanup) {
  const FatalCase cases[] = {
      {L"fatal", 4, "数组成员引用下标必须大于等于1"},
      {L"throw", std::nullopt, "handler failed"},
  };
  for (const FatalCase& c : cases) {
    SCOPED_TRACE(app::wide_to_gbk(c.mode));
    TempFolder folder;
    const fs::path marker = folder.path() / "marker.txt";
    Child child(here() / "shell_child.exe",
                std::wstring(c.mode) + L" \"" + marker.wstring() + L"\"", folder.path());
    ASSERT_TRUE(child.started());
    HWND const box = wait_for_window(child.process(), L"#32770", app::gbk_to_wide("错误"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(GetWindow(box, GW_OWNER), nullptr);
    EXPECT_EQ(message_box_text(box),
              app::gbk_to_wide(names::fatal_error_text(c.number, c.message)));
    EXPECT_EQ(child.wait(300ms), std::nullopt) << "the process waits for the box";
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(child.wait(20s), std::optional<DWORD>(0xFFFFFFFF));
    EXPECT_EQ(read_file(marker), "") << "the exit clean-up is skipped";
  }
}

// The executable carries its icon, one 48 x 48 image in 32-bit colour, and its product name.
TEST(ProcessTest, TheProgramCarriesItsIconAndVersion) {
  const fs::path program = here() / ".." / ".." / "app" / "LiutingNamer.exe";
  const app::UniqueModule module(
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
  TempFolder folder;
  const fs::path program = folder.path() / "LiutingNamer.exe";
  fs::copy_file(here() / ".." / ".." / "app" / "LiutingNamer.exe", program);
  Child child(program, L"", folder.path());
  ASSERT_TRUE(child.started());
  HWND const main = wait_for_window(child.process(), L"LiutingNamerWindow", kMainTitle);
  ASSERT_NE(main, nullptr);
  // Waits until the window takes input: the name lists are filled by then.
  DWORD_PTR ignored = 0;
  ASSERT_NE(SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_BLOCK, 20000, &ignored), 0);

  HWND const button = GetDlgItem(main, id::单姓_女);
  HWND const box = GetDlgItem(main, id::单姓生成框);
  ASSERT_NE(button, nullptr);
  SendMessageW(button, BM_CLICK, 0, 0);
  const std::wstring first = text_of(box);
  EXPECT_GE(first.size(), 2u);
  EXPECT_LE(first.size(), 4u);

  // The help button: the help window opens modally; the posted click does not block this test.
  PostMessageW(GetDlgItem(main, id::按钮1), BM_CLICK, 0, 0);
  HWND const help =
      wait_for_window(child.process(), L"LiutingNamerWindow", app::gbk_to_wide("帮助与版权声明"));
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
