#pragma once
// What the tests and benchmarks that watch a program from outside share: a run folder of their
// own, a child process started in it, the child's top-level windows found by title, the texts
// of its windows and message boxes, and its exit code.

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "handles/unique_handle.h"

namespace test_support {

// The folder that holds this running program; the build puts the test children beside it.
std::filesystem::path program_folder();

// LiutingNamer.exe as the build made it, seen from a test program in tests/<area>/.
std::filesystem::path built_program();

// The class of every window of the program, and the title of 主窗口.
inline constexpr wchar_t kProgramWindowClass[] = L"LiutingNamerWindow";
const std::wstring& main_window_title();

// A fresh empty folder under the temporary folder, removed with everything in it at the end
// (hidden and read-only entries included). `name_hint` ends its name.
class RunFolder {
 public:
  explicit RunFolder(std::wstring_view name_hint = L"run");
  RunFolder(RunFolder&& other) noexcept;
  RunFolder& operator=(RunFolder&& other) noexcept;
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;
  ~RunFolder();

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::wstring_view name) const { return path_ / name; }

 private:
  void remove();
  std::filesystem::path path_;
};

// The names in `folder`, without "." and "..", sorted.
std::vector<std::wstring> folder_entries(const std::filesystem::path& folder);

// Which top-level windows count: the title always; the class, visibility and enabledness when
// asked for.
struct WindowQuery {
  std::wstring title;
  const wchar_t* window_class = nullptr;  // any class when null
  bool visible = false;
  bool enabled = false;
};

// A child process, ended at the latest when its owner goes: one that still runs then is
// terminated (exit code 99) and waited for, so that its run folder can go after it.
class ChildProcess {
 public:
  // A suspended child has its id and its process but runs none of its code until resume(): what
  // a test must prepare for that very process (a file named by its id) is in place before it
  // starts.
  enum class Start { running, suspended };

  ChildProcess() = default;
  // Starts `program` with `arguments` in `folder`; started() tells whether it did.
  ChildProcess(const std::filesystem::path& program, std::wstring_view arguments,
               const std::filesystem::path& folder, Start start = Start::running);
  ChildProcess(ChildProcess&& other) noexcept = default;
  ChildProcess& operator=(ChildProcess&& other) noexcept;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess();

  bool started() const { return static_cast<bool>(process_); }
  HANDLE handle() const { return process_.get(); }
  DWORD id() const { return id_; }

  // Lets a child started suspended run; false when there is nothing to resume.
  bool resume();

  // The exit code once it has ended within `timeout`, or nothing while it still runs.
  std::optional<DWORD> wait(std::chrono::milliseconds timeout) const;
  // Ends it at once if it still runs, and waits a while for the end.
  void terminate();

  // A top-level window of this process that `query` describes, now, or once it exists within
  // `timeout`. Other programs (tests running in parallel) may show windows with the same title.
  HWND find_window(const WindowQuery& query) const;
  // Every such window, now.
  std::vector<HWND> find_windows(const WindowQuery& query) const;
  HWND wait_for_window(const WindowQuery& query,
                       std::chrono::milliseconds timeout = std::chrono::seconds(30)) const;

 private:
  handles::UniqueKernelObject process_;
  handles::UniqueKernelObject suspended_thread_;
  DWORD id_ = 0;
};

// A copy of the built program in a run folder of its own, started there with no arguments.
class ProgramRun {
 public:
  explicit ProgramRun(const std::filesystem::path& program = built_program(),
                      std::wstring_view name_hint = L"program");

  const std::filesystem::path& folder() const { return folder_.path(); }
  ChildProcess& child() { return child_; }
  const ChildProcess& child() const { return child_; }
  bool started() const { return child_.started(); }

  // The program's own window (its class) with the given title.
  HWND find(const std::wstring& title) const;
  std::vector<HWND> find_all(const std::wstring& title) const;
  HWND wait_for(const std::wstring& title,
                std::chrono::milliseconds timeout = std::chrono::seconds(30)) const;
  std::optional<DWORD> exit_code(std::chrono::milliseconds timeout) const {
    return child_.wait(timeout);
  }

 private:
  RunFolder folder_;  // made first, removed last: the child runs the copy in it
  ChildProcess child_;
};

// The text of a window of any process, asked of the window itself (WM_GETTEXT).
std::wstring window_text(HWND window);

// The text of a message box: its static controls that hold text (the icon is one without).
std::wstring message_box_text(HWND box);

}  // namespace test_support
