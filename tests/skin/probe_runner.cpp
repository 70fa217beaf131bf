/*
 * Helpers for the skin tests that copy built files into run folders, read and write whole files,
 * and run the probe as a child process. run_probe points LTN_SKIN_LOG at a fresh scratch log and
 * can put a folder first on PATH. The child inherits both, and they are restored when run_probe
 * returns. It starts the child, suspended when a hook is given, then polls every 50 ms for the
 * exit. While polling it records and dismisses a visible "错误" box and gives up after 120 seconds.
 * The remaining helpers build the expected log lines and box texts from the program's own
 * constants.
 */
#include "tests/skin/probe_runner.h"

#include <chrono>
#include <stdexcept>

#include "data/embedded_binary.h"
#include "handles/unique_handle.h"
#include "platform/host.h"
#include "skin/skinning.h"
#include "text/gbk.h"

namespace skin_test {
namespace {

// Splits on '\n' only, so a '\r' stays in its line. An unterminated last line is kept but no empty
// trailing line is added: "a\nb\n" gives {"a","b"}.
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

// Sets a variable in this process's environment, which children started meanwhile inherit. On
// destruction it puts back the earlier value, or deletes the variable if there was none.
class EnvironmentOverride {
 public:
  EnvironmentOverride(const wchar_t* name, const std::optional<std::wstring>& value) : name_(name) {
    wchar_t previous[32768];
    const DWORD length = GetEnvironmentVariableW(name, previous, 32768);
    // A result of 0 (unset or empty) or of 32768 or more (too long for the buffer) leaves
    // previous_ empty, so the destructor deletes the variable rather than restoring it.
    if (length > 0 && length < 32768) previous_ = previous;
    // A nullopt value removes the variable for the override's lifetime.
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

}  // namespace

std::wstring build_folder() {
  return test_support::program_folder().native();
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
                      const std::optional<std::wstring>& search_folder,
                      const std::function<void(DWORD process_id)>& before_start) {
  const TempFolder scratch(L"scratch");
  // The log lives in the scratch folder, so every run starts without one. A probe that logs
  // nothing yields an empty log, because read_file returns no bytes for a missing file.
  const std::wstring log = scratch / L"log.txt";
  const EnvironmentOverride log_variable(L"LTN_SKIN_LOG", log);
  std::optional<std::wstring> path;
  {
    wchar_t current[32768];
    const DWORD length = GetEnvironmentVariableW(L"PATH", current, 32768);
    if (length > 0 && length < 32768) path = current;
    // With search_folder "C:\run" and PATH "C:\Windows" this gives "C:\run;C:\Windows". With no
    // PATH it gives "C:\run;".
    if (search_folder) path = *search_folder + L";" + path.value_or(L"");
  }
  const EnvironmentOverride path_variable(L"PATH", path);

  using Start = test_support::ChildProcess::Start;
  // The suspended start lets before_start act on the child before any of its code runs.
  test_support::ChildProcess child(probe, arguments, scratch.path(),
                                   before_start ? Start::suspended : Start::running);
  if (!child.started()) throw std::runtime_error("cannot start the probe");
  if (before_start) {
    before_start(child.id());
    if (!child.resume()) throw std::runtime_error("cannot resume the probe");
  }

  ProbeResult result;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  std::optional<DWORD> exit_code;
  while (!(exit_code = child.wait(std::chrono::milliseconds(50)))) {
    if (std::chrono::steady_clock::now() > deadline) {
      child.terminate();
      throw std::runtime_error("the probe did not end");
    }
    // Only the first box is read and closed; later boxes are left alone.
    if (result.fatal_box) continue;
    HWND const box = child.find_window({.title = L"错误", .visible = true});
    if (!box) continue;
    const std::wstring text = test_support::message_box_text(box);
    if (text.empty()) continue;  // not filled in yet
    result.fatal_box = text;
    // Posting, rather than sending, an OK click closes the box as a user would, without waiting on
    // the child's message loop.
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  }
  result.exit_code = *exit_code;
  result.log = read_lines(log);
  return result;
}

std::vector<unsigned char> read_file(const std::wstring& path) {
  const handles::UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ,
                                             FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                             OPEN_EXISTING, 0, nullptr));
  if (file.get() == INVALID_HANDLE_VALUE) return {};
  LARGE_INTEGER size{};
  GetFileSizeEx(file.get(), &size);
  std::vector<unsigned char> bytes(static_cast<std::size_t>(size.QuadPart));
  DWORD read = 0;
  if (!bytes.empty()) {
    ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
  }
  // Trims to the bytes actually read; a failed ReadFile leaves the result empty.
  bytes.resize(read);
  return bytes;
}

void write_file(const std::wstring& path, const std::vector<unsigned char>& bytes) {
  const handles::UniqueFile file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                             FILE_ATTRIBUTE_NORMAL, nullptr));
  DWORD written = 0;
  // An empty vector still creates or truncates the file, leaving it empty.
  if (file.get() == INVALID_HANDLE_VALUE ||
      (!bytes.empty() &&
       !WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr))) {
    throw std::runtime_error("cannot write a file");
  }
}

std::wstring fatal_box_text(std::optional<int> number, const std::string& message) {
  return text::gbk_to_wide(platform::fatal_error_text(number, message));
}

std::string attach_line(int number, int calls) {
  std::string line = "attach " + std::to_string(number) + " calls=" + std::to_string(calls);
  // Numbers outside 1..k皮肤数 log no data. Otherwise skin 9, for example, uses entry 8 of the table.
  if (number < 1 || number > static_cast<int>(embedded::k皮肤数))
    return line + " data=null size=0 text=empty ints=0,0,0";
  const auto block = embedded::皮肤表[static_cast<std::size_t>(number - 1)];
  return line + " data=copy size=" + std::to_string(block.size()) +
         " head=.SHE bytes=same text=empty ints=0,0,0 released=yes";
}

std::wstring library_name() {
  return text::gbk_to_wide(skin::kLibraryFileName);
}

std::string missing_export_message(const char* export_name) {
  return std::string("无法找到指定DLL库文件“") + skin::kLibraryFileName + "”中的输出命令“" +
         export_name + "”";
}

}  // namespace skin_test
