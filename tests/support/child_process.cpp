/*
 * Starts the built program as a separate process in a temporary folder of its own, and finds its
 * windows from outside. RunFolder makes a fresh folder and deletes it with its whole tree when it
 * is destroyed or overwritten. ChildProcess owns the process handle and kills the process, if it
 * is still running, when it is destroyed or overwritten. ProgramRun copies the program into its
 * folder and starts it there, and its lookups add the program's window class to a title. Each
 * window lookup walks every top-level window and keeps the ones of the child's process id that
 * pass the query's filters.
 */
#include "tests/support/child_process.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <thread>
#include <utility>

#include "text/gbk.h"

namespace test_support {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Each RunFolder takes the next value, so the names this process makes differ even when folders
// are made on several threads.
std::atomic<int> g_folder_count{0};

// Attributes first: a read-only or hidden entry is not deleted otherwise.
void remove_tree(const fs::path& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  // A path that is already gone is skipped. Directories are emptied depth first, because
  // RemoveDirectoryW removes only an empty one, and failures are ignored.
  if (attributes == INVALID_FILE_ATTRIBUTES) return;
  SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
    for (const std::wstring& name : folder_entries(path)) remove_tree(path / name);
    RemoveDirectoryW(path.c_str());
  } else {
    DeleteFileW(path.c_str());
  }
}

}  // namespace

fs::path program_folder() {
  wchar_t path[MAX_PATH];
  // The returned length, not a terminating null, bounds the path.
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  return fs::path(std::wstring(path, length)).parent_path();
}

fs::path built_program() {
  return program_folder() / ".." / ".." / "app" / "LiutingNamer.exe";
}

const std::wstring& main_window_title() {
  static const std::wstring title = text::gbk_to_wide("柳汀墨阙自动取名程序");
  return title;
}

RunFolder::RunFolder(std::wstring_view name_hint) {
  const fs::path base = fs::temp_directory_path();
  for (;;) {
    // Names look like ltn-1234-3-splash. If a leftover folder already has the name, the loop tries
    // the next count; any other failure throws.
    path_ = base / (L"ltn-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                    std::to_wstring(++g_folder_count) + L"-" + std::wstring(name_hint));
    if (CreateDirectoryW(path_.c_str(), nullptr)) return;
    if (GetLastError() != ERROR_ALREADY_EXISTS) throw std::runtime_error("cannot make a folder");
  }
}

// Emptying the other path means the moved-from folder's destructor deletes nothing.
RunFolder::RunFolder(RunFolder&& other) noexcept : path_(std::exchange(other.path_, {})) {}

// The folder held so far is deleted before the other's path is taken. The self check keeps a
// self-assignment from deleting its own folder.
RunFolder& RunFolder::operator=(RunFolder&& other) noexcept {
  if (this != &other) {
    remove();
    path_ = std::exchange(other.path_, {});
  }
  return *this;
}

RunFolder::~RunFolder() {
  remove();
}

void RunFolder::remove() {
  if (!path_.empty()) remove_tree(path_);
  // The cleared path makes a second call, such as the destructor after remove() has run, do
  // nothing.
  path_.clear();
}

// Only names are returned, without . and .., and sorted so results come in a fixed order. A folder
// that cannot be searched gives an empty list.
std::vector<std::wstring> folder_entries(const fs::path& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found;
  const handles::UniqueFind search(FindFirstFileW((folder / L"*").c_str(), &found));
  if (!search) return names;
  do {
    const std::wstring name = found.cFileName;
    if (name != L"." && name != L"..") names.push_back(name);
  } while (FindNextFileW(search.get(), &found));
  std::sort(names.begin(), names.end());
  return names;
}

ChildProcess::ChildProcess(const fs::path& program, std::wstring_view arguments,
                           const fs::path& folder, Start start) {
  // The program path is quoted so spaces in the temporary path cannot split it, and the arguments
  // follow after one space. When CreateProcessW fails, no handle is kept.
  std::wstring command = L"\"" + program.native() + L"\" " + std::wstring(arguments);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  const DWORD flags = start == Start::suspended ? CREATE_SUSPENDED : 0;
  if (CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, flags, nullptr,
                     folder.c_str(), &startup, &info)) {
    process_.reset(info.hProcess);
    // The thread handle closes at the end of this block, unless the process was started suspended;
    // then it is kept for resume().
    handles::UniqueKernelObject thread(info.hThread);
    if (start == Start::suspended) suspended_thread_ = std::move(thread);
    id_ = info.dwProcessId;
  }
}

bool ChildProcess::resume() {
  // Only the first call after a suspended start resumes it. Moving the handle out closes it on
  // return, so later calls return false.
  if (!suspended_thread_) return false;
  const handles::UniqueKernelObject thread = std::move(suspended_thread_);
  return ResumeThread(thread.get()) != static_cast<DWORD>(-1);
}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
  if (this != &other) {
    // The process held so far is killed before the other's handles and id are taken over.
    terminate();
    process_ = std::move(other.process_);
    suspended_thread_ = std::move(other.suspended_thread_);
    id_ = other.id_;
  }
  return *this;
}

ChildProcess::~ChildProcess() {
  terminate();
}

std::optional<DWORD> ChildProcess::wait(std::chrono::milliseconds timeout) const {
  // Gives nullopt when the process is still running at the timeout (0 ms only polls) or the wait
  // fails; otherwise it gives the exit code.
  if (WaitForSingleObject(process_.get(), static_cast<DWORD>(timeout.count())) != WAIT_OBJECT_0) {
    return std::nullopt;
  }
  DWORD code = 0;
  GetExitCodeProcess(process_.get(), &code);
  return code;
}

void ChildProcess::terminate() {
  // A process that has already ended is left alone. Otherwise it is ended with code 99 and waited
  // for up to 5 s.
  if (!process_ || wait(0ms)) return;
  TerminateProcess(process_.get(), 99);
  WaitForSingleObject(process_.get(), 5000);
}

namespace {

// The found field ends as the first match when all is null, and as the last one when all is given.
struct WindowSearch {
  DWORD process_id;
  const WindowQuery& query;
  HWND found;
  std::vector<HWND>* all;  // every match when given, else the first
};

// A named callback: 32-bit Windows calls it as stdcall, which a lambda cannot be.
BOOL CALLBACK match_window(HWND window, LPARAM context) {
  auto& search = *reinterpret_cast<WindowSearch*>(context);
  const WindowQuery& query = search.query;
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner != search.process_id) return TRUE;
  if (query.visible && !IsWindowVisible(window)) return TRUE;
  if (query.enabled && !IsWindowEnabled(window)) return TRUE;
  if (query.window_class) {
    wchar_t class_name[64] = {};
    GetClassNameW(window, class_name, 64);
    if (std::wstring_view(class_name) != query.window_class) return TRUE;
  }
  // Another process's window: its title is read from the system, not asked of the window.
  std::wstring title(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  title.resize(static_cast<std::size_t>(
      GetWindowTextW(window, title.data(), static_cast<int>(title.size()))));
  // An empty query title matches only windows whose text is empty, which is how the splash window
  // is found.
  if (title != query.title) return TRUE;
  search.found = window;
  if (!search.all) return FALSE;
  search.all->push_back(window);
  return TRUE;
}

}  // namespace

HWND ChildProcess::find_window(const WindowQuery& query) const {
  WindowSearch search{id_, query, nullptr, nullptr};
  EnumWindows(&match_window, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::vector<HWND> ChildProcess::find_windows(const WindowQuery& query) const {
  std::vector<HWND> all;
  WindowSearch search{id_, query, nullptr, &all};
  EnumWindows(&match_window, reinterpret_cast<LPARAM>(&search));
  return all;
}

// Polls every 5 ms and returns nullptr if no window matches in time. A 0 ms timeout never polls at
// all.
HWND ChildProcess::wait_for_window(const WindowQuery& query,
                                   std::chrono::milliseconds timeout) const {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < end) {
    if (HWND found = find_window(query)) return found;
    std::this_thread::sleep_for(5ms);
  }
  return nullptr;
}

ProgramRun::ProgramRun(const fs::path& program, std::wstring_view name_hint) : folder_(name_hint) {
  // The program runs from a copy inside the fresh folder, which is also its working directory, so
  // whatever it writes beside itself lands there.
  const fs::path copy = folder_ / L"LiutingNamer.exe";
  fs::copy_file(program, copy);
  child_ = ChildProcess(copy, L"", folder_.path());
}

HWND ProgramRun::find(const std::wstring& title) const {
  return child_.find_window({.title = title, .window_class = kProgramWindowClass});
}

std::vector<HWND> ProgramRun::find_all(const std::wstring& title) const {
  return child_.find_windows({.title = title, .window_class = kProgramWindowClass});
}

HWND ProgramRun::wait_for(const std::wstring& title, std::chrono::milliseconds timeout) const {
  return child_.wait_for_window({.title = title, .window_class = kProgramWindowClass}, timeout);
}

std::wstring window_text(HWND window) {
  // The text is asked of the window by message, unlike match_window's read. The extra character
  // holds the null, and the string is then cut to the count copied.
  const auto length = static_cast<std::size_t>(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0));
  std::wstring text(length + 1, L'\0');
  text.resize(static_cast<std::size_t>(
      SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
  return text;
}

std::wstring message_box_text(HWND box) {
  std::wstring text;
  // The text of every Static child is joined in z-order, with the class name compared
  // case-insensitively. Children of other classes add nothing.
  for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    wchar_t class_name[16] = {};
    GetClassNameW(c, class_name, 16);
    if (CompareStringOrdinal(class_name, -1, L"Static", -1, TRUE) == CSTR_EQUAL) {
      text += window_text(c);
    }
  }
  return text;
}

}  // namespace test_support
