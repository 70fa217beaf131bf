#include "tests/skin/probe_runner.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "app/text/gbk.h"
#include "names/host.h"

namespace skin_test {
namespace {

class Handle {
 public:
  explicit Handle(HANDLE handle = nullptr) : handle_(handle) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() {
    if (handle_ && handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

void remove_tree(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return;
  SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
    for (const std::wstring& name : folder_entries(path)) remove_tree(path + L"\\" + name);
    RemoveDirectoryW(path.c_str());
  } else {
    DeleteFileW(path.c_str());
  }
}

struct BoxSearch {
  DWORD process_id;
  HWND box;
};

BOOL CALLBACK find_fatal_box(HWND window, LPARAM context) {
  auto& search = *reinterpret_cast<BoxSearch*>(context);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  wchar_t caption[16] = {};
  if (owner == search.process_id && IsWindowVisible(window) &&
      GetWindowTextW(window, caption, 16) > 0 && std::wstring(caption) == L"错误") {
    search.box = window;
    return FALSE;
  }
  return TRUE;
}

// A message box shows its text in a static control; the icon is a static without text.
BOOL CALLBACK find_box_text(HWND control, LPARAM context) {
  wchar_t class_name[16] = {};
  GetClassNameW(control, class_name, 16);
  if (CompareStringOrdinal(class_name, -1, L"Static", -1, TRUE) != CSTR_EQUAL) return TRUE;
  wchar_t text[1024] = {};
  SendMessageW(control, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text));
  if (text[0] == L'\0') return TRUE;
  *reinterpret_cast<std::wstring*>(context) = text;
  return FALSE;
}

std::vector<std::string> read_lines(const std::wstring& path) {
  const std::vector<unsigned char> bytes = read_file(path);
  std::vector<std::string> lines;
  std::string line;
  for (const unsigned char byte : bytes) {
    if (byte == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += static_cast<char>(byte);
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

class EnvironmentOverride {
 public:
  EnvironmentOverride(const wchar_t* name, const std::optional<std::wstring>& value) : name_(name) {
    wchar_t previous[32768];
    const DWORD length = GetEnvironmentVariableW(name, previous, 32768);
    if (length > 0 && length < 32768) previous_ = previous;
    SetEnvironmentVariableW(name, value ? value->c_str() : nullptr);
  }
  EnvironmentOverride(const EnvironmentOverride&) = delete;
  EnvironmentOverride& operator=(const EnvironmentOverride&) = delete;
  ~EnvironmentOverride() {
    SetEnvironmentVariableW(name_, previous_ ? previous_->c_str() : nullptr);
  }
  const std::optional<std::wstring>& previous() const { return previous_; }

 private:
  const wchar_t* name_;
  std::optional<std::wstring> previous_;
};

int g_folder_count = 0;

}  // namespace

TempFolder::TempFolder(const std::wstring& name_hint) {
  wchar_t base[MAX_PATH + 1];
  GetTempPathW(MAX_PATH + 1, base);
  for (;;) {
    path_ = std::wstring(base) + L"ltn-skin-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
            std::to_wstring(++g_folder_count) + L"-" + name_hint;
    if (CreateDirectoryW(path_.c_str(), nullptr)) return;
    if (GetLastError() != ERROR_ALREADY_EXISTS) throw std::runtime_error("cannot make a folder");
  }
}

TempFolder::~TempFolder() {
  remove_tree(path_);
}

std::wstring build_folder() {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring text(path, length);
  return text.substr(0, text.rfind(L'\\'));
}

void copy_built_file(const std::wstring& built_name, const std::wstring& destination) {
  if (!CopyFileW((build_folder() + L"\\" + built_name).c_str(), destination.c_str(), TRUE)) {
    throw std::runtime_error("cannot copy a built file");
  }
}

std::wstring install_probe(const std::wstring& folder) {
  const std::wstring probe = folder + L"\\probe.exe";
  copy_built_file(L"skin_probe.exe", probe);
  return probe;
}

ProbeResult run_probe(const std::wstring& probe, const std::wstring& arguments,
                      const std::optional<std::wstring>& search_folder) {
  const TempFolder scratch(L"scratch");
  const std::wstring log = scratch / L"log.txt";
  const EnvironmentOverride log_variable(L"LTN_SKIN_LOG", log);
  std::optional<std::wstring> path;
  {
    wchar_t current[32768];
    const DWORD length = GetEnvironmentVariableW(L"PATH", current, 32768);
    if (length > 0 && length < 32768) path = current;
    if (search_folder) path = *search_folder + L";" + path.value_or(L"");
  }
  const EnvironmentOverride path_variable(L"PATH", path);

  std::wstring command_line = L"\"" + probe + L"\" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(probe.c_str(), command_line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      scratch.path().c_str(), &startup, &process)) {
    throw std::runtime_error("cannot start the probe");
  }
  const Handle process_handle(process.hProcess);
  const Handle thread_handle(process.hThread);

  ProbeResult result;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (WaitForSingleObject(process.hProcess, 50) == WAIT_TIMEOUT) {
    if (std::chrono::steady_clock::now() > deadline) {
      TerminateProcess(process.hProcess, 0xDEAD);
      WaitForSingleObject(process.hProcess, INFINITE);
      throw std::runtime_error("the probe did not end");
    }
    if (result.fatal_box) continue;
    BoxSearch search{process.dwProcessId, nullptr};
    EnumWindows(find_fatal_box, reinterpret_cast<LPARAM>(&search));
    if (!search.box) continue;
    std::wstring text;
    EnumChildWindows(search.box, find_box_text, reinterpret_cast<LPARAM>(&text));
    if (text.empty()) continue;  // not filled in yet
    result.fatal_box = text;
    PostMessageW(search.box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  }
  DWORD exit_code = 0;
  GetExitCodeProcess(process.hProcess, &exit_code);
  result.exit_code = exit_code;
  result.log = read_lines(log);
  return result;
}

std::vector<unsigned char> read_file(const std::wstring& path) {
  const Handle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, 0, nullptr));
  if (file.get() == INVALID_HANDLE_VALUE) return {};
  LARGE_INTEGER size{};
  GetFileSizeEx(file.get(), &size);
  std::vector<unsigned char> bytes(static_cast<std::size_t>(size.QuadPart));
  DWORD read = 0;
  if (!bytes.empty()) {
    ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
  }
  bytes.resize(read);
  return bytes;
}

void write_file(const std::wstring& path, const std::vector<unsigned char>& bytes) {
  const Handle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  DWORD written = 0;
  if (file.get() == INVALID_HANDLE_VALUE ||
      (!bytes.empty() &&
       !WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr))) {
    throw std::runtime_error("cannot write a file");
  }
}

std::vector<std::wstring> folder_entries(const std::wstring& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring name = found.cFileName;
    if (name != L"." && name != L"..") names.push_back(name);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  std::sort(names.begin(), names.end());
  return names;
}

std::wstring fatal_box_text(std::optional<int> number, const std::string& message) {
  return app::gbk_to_wide(names::fatal_error_text(number, message));
}

}  // namespace skin_test
