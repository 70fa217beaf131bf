// What the skin costs the program, measured from outside on the built program: the same
// LiutingNamer.exe runs twice side by side, in one run folder as it is (it writes out our
// SkinH_EL.dll) and in another that holds a do-nothing SkinH_EL.dll with the same two exports
// beforehand (the program never replaces an existing entry). For each it measures
//   - a click on 单姓_男 sent from here (BM_CLICK), the repaint it causes carried out at once
//     (RedrawWindow with RDW_UPDATENOW: the program paints the button, the name box and whatever
//     else the click marked, as its message loop would next) and the name box read back
//     (WM_GETTEXT), interleaved in blocks so that both meet the same load of a shared machine.
//     The click alone is timed too: it leaves out the painting, which is most of what the skin
//     adds, as the system's own drawing of a pressed button is cheap and the skin's comes later;
//   - the CPU time the clicks cost, the program's and the wineserver's, over the click blocks;
//   - idle CPU at 主窗口: the program's and the wineserver's CPU time over the same wall time, in
//     one-second slices taken in turn, with the other program paused meanwhile so that the
//     shared wineserver works for one of them only.
// Prints both figures of each and their ratio; asserts nothing.
//   skin_cost_benchmark [CLICKS] [IDLE_SECONDS] [PATH\TO\LiutingNamer.exe]
// With LTN_SAME_LIBRARY=1 both programs have our library: the ratios then show the noise.
// (tests/skinlib/benchmark.sh builds and runs it under Wine.)

#include <windows.h>

#include <tlhelp32.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/windows/main_window.h"
#include "skin/skinning.h"
#include "tests/support/child_process.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
namespace id = app::主窗口控件;

constexpr int kClickBlock = 100;
constexpr auto kIdleSlice = 1s;

double to_ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// The Linux side, read through Wine's drive Z:.
std::string read_linux_file(const std::string& path) {
  std::ifstream in("Z:" + path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// CPU seconds of a Linux process from /proc/PID/stat (fields 14 and 15, in clock ticks).
double linux_cpu_seconds(long pid) {
  const std::string stat = read_linux_file("/proc/" + std::to_string(pid) + "/stat");
  const auto close = stat.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(stat.substr(close + 2));
  std::string field;
  unsigned long long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::strtoull(field.c_str(), nullptr, 10);
    if (i == 15) stime = std::strtoull(field.c_str(), nullptr, 10);
  }
  return static_cast<double>(utime + stime) / 100.0;  // USER_HZ is 100 on Linux
}

// The Linux processes, as numbers, whose stat and the given test accept.
template <typename Accept>
std::optional<long> find_linux_process(Accept accept) {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(L"Z:\\proc", error)) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || !std::all_of(name.begin(), name.end(), ::isdigit)) continue;
    if (accept("/proc/" + name)) return std::stol(name);
  }
  return std::nullopt;
}

// The wineserver of this prefix: its environment names our WINEPREFIX (other prefixes on the
// machine have servers of their own).
std::optional<long> find_wineserver() {
  wchar_t prefix[1024];
  const DWORD length = GetEnvironmentVariableW(L"WINEPREFIX", prefix, 1024);
  if (length == 0 || length >= 1024) return std::nullopt;
  std::string wanted = "WINEPREFIX=" + std::string(prefix, prefix + length);
  wanted.push_back('\0');
  return find_linux_process([&](const std::string& proc) {
    return read_linux_file(proc + "/comm").starts_with("wineserver") &&
           ("\0" + read_linux_file(proc + "/environ")).find("\0" + wanted) != std::string::npos;
  });
}

// The Linux process of a program that Wine runs: Wine names it by the program's Windows path,
// and each run folder is unique.
std::optional<long> find_program_process(const fs::path& program) {
  const std::string tail = (program.parent_path().filename() / program.filename()).string();
  return find_linux_process([&](const std::string& proc) {
    const std::string command = read_linux_file(proc + "/cmdline");
    const std::string first = command.substr(0, command.find('\0'));
    return first.size() >= tail.size() && CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE,
                                                         first.c_str() + first.size() - tail.size(),
                                                         -1, tail.c_str(), -1) == CSTR_EQUAL;
  });
}

// Every thread of a process held still while the object lives.
class Paused {
 public:
  explicit Paused(DWORD process_id) {
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return;
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
      if (entry.th32OwnerProcessID != process_id) continue;
      const HANDLE thread = OpenThread(THREAD_SUSPEND_RESUME, FALSE, entry.th32ThreadID);
      if (thread == nullptr) continue;
      if (SuspendThread(thread) == static_cast<DWORD>(-1)) {
        CloseHandle(thread);
        continue;
      }
      threads_.push_back(thread);
    }
    CloseHandle(snapshot);
  }
  Paused(const Paused&) = delete;
  Paused& operator=(const Paused&) = delete;
  ~Paused() {
    for (const HANDLE thread : threads_) {
      ResumeThread(thread);
      CloseHandle(thread);
    }
  }

 private:
  std::vector<HANDLE> threads_;
};

struct Contestant {
  Contestant(const char* name, const wchar_t* folder_hint) : label(name), folder(folder_hint) {}
  const char* label;
  test_support::RunFolder folder;
  test_support::ChildProcess child;
  HWND main = nullptr;
  HWND button = nullptr;
  HWND box = nullptr;
  std::optional<long> linux_pid;
  Clock::duration clicking{};      // click and repaint
  Clock::duration message_only{};  // the click message alone
  int clicks = 0;
  int message_clicks = 0;
  double click_cpu = 0;
  double program_cpu = 0;
  double server_cpu = 0;
  double idle_wall = 0;
};

bool start(Contestant& c, const fs::path& program, const fs::path* library) {
  const fs::path copy = c.folder / L"LiutingNamer.exe";
  fs::copy_file(program, copy);
  // Under the name the program looks for, which the 64-bit program gives a name of its own.
  if (library != nullptr) fs::copy_file(*library, c.folder.path() / skin::kLibraryFileName);
  c.child = test_support::ChildProcess(copy, L"", c.folder.path());
  if (!c.child.started()) return false;
  c.main = c.child.wait_for_window({.title = test_support::main_window_title(),
                                    .window_class = test_support::kProgramWindowClass,
                                    .visible = true,
                                    .enabled = true},
                                   60s);
  DWORD_PTR ignored = 0;
  if (c.main == nullptr ||
      SendMessageTimeoutW(c.main, WM_NULL, 0, 0, SMTO_BLOCK, 60000, &ignored) == 0) {
    return false;
  }
  c.linux_pid = find_program_process(copy);
  c.button = GetDlgItem(c.main, id::单姓_男);
  c.box = GetDlgItem(c.main, id::单姓生成框);
  return c.button != nullptr && c.box != nullptr && c.linux_pid;
}

bool click_block(Contestant& c, int count, std::optional<long> server) {
  const double program_before = linux_cpu_seconds(*c.linux_pid);
  const double server_before = server ? linux_cpu_seconds(*server) : 0;
  const auto begin = Clock::now();
  for (int i = 0; i < count; ++i) {
    SendMessageW(c.button, BM_CLICK, 0, 0);
    RedrawWindow(c.main, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    if (test_support::window_text(c.box).empty()) return false;
  }
  c.clicking += Clock::now() - begin;
  c.clicks += count;
  c.click_cpu += linux_cpu_seconds(*c.linux_pid) - program_before;
  if (server) c.click_cpu += linux_cpu_seconds(*server) - server_before;
  return true;
}

// The click message alone; the repaint it marks is carried out, untimed, before the next one.
bool message_block(Contestant& c, int count) {
  for (int i = 0; i < count; ++i) {
    const auto begin = Clock::now();
    SendMessageW(c.button, BM_CLICK, 0, 0);
    c.message_only += Clock::now() - begin;
    RedrawWindow(c.main, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    if (test_support::window_text(c.box).empty()) return false;
  }
  c.message_clicks += count;
  return true;
}

void idle_slice(Contestant& c, const Contestant& other, std::optional<long> server) {
  const Paused paused(other.child.id());
  std::this_thread::sleep_for(100ms);  // what the pause itself stirred up settles first
  const auto begin = Clock::now();
  const double program_before = linux_cpu_seconds(*c.linux_pid);
  const double server_before = server ? linux_cpu_seconds(*server) : 0;
  std::this_thread::sleep_for(kIdleSlice);
  c.program_cpu += linux_cpu_seconds(*c.linux_pid) - program_before;
  c.server_cpu += server ? linux_cpu_seconds(*server) - server_before : 0;
  c.idle_wall += std::chrono::duration<double>(Clock::now() - begin).count();
}

double percent(double cpu, double wall) {
  return wall > 0 ? 100.0 * cpu / wall : 0;
}

}  // namespace

int main(int argc, char** argv) {
  const int clicks = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
  const int idle_seconds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 15;
  const fs::path program = argc > 3 ? fs::absolute(argv[3]) : test_support::built_program();
  const fs::path do_nothing = test_support::program_folder() / L"null_skin_library.dll";
  if (!fs::exists(program) || !fs::exists(do_nothing)) {
    std::fprintf(stderr,
                 "usage: skin_cost_benchmark [clicks] [idle seconds] [LiutingNamer.exe]\n"
                 "(null_skin_library.dll beside the benchmark)\n");
    return 2;
  }
  Contestant skinned("our SkinH_EL.dll", L"skinned");
  // LTN_SAME_LIBRARY=1: both with our library, to see how far two identical programs differ in
  // this run (the noise of the machine), beside the figures that compare the two libraries.
  const bool same = GetEnvironmentVariableW(L"LTN_SAME_LIBRARY", nullptr, 0) != 0;
  Contestant plain(same ? "our SkinH_EL.dll too" : "do-nothing library", L"plain");
  if (!start(skinned, program, nullptr) || !start(plain, program, same ? nullptr : &do_nothing)) {
    std::fprintf(stderr,
                 "the programs did not come up with a usable main window (or their Linux "
                 "processes were not found)\n");
    return 1;
  }
  const std::optional<long> server = find_wineserver();
  if (!server) std::fprintf(stderr, "wineserver of this prefix not found: program CPU only\n");

  // A few clicks each before timing: first-use costs are not what a click costs.
  if (!click_block(skinned, 20, server) || !click_block(plain, 20, server)) return 1;
  skinned.clicking = plain.clicking = {};
  skinned.clicks = plain.clicks = 0;
  skinned.click_cpu = plain.click_cpu = 0;
  for (int done = 0; done < clicks; done += kClickBlock) {
    const int n = std::min(kClickBlock, clicks - done);
    // Alternate who goes first, so neither always follows the other.
    Contestant& first = (done / kClickBlock) % 2 == 0 ? skinned : plain;
    Contestant& second = &first == &skinned ? plain : skinned;
    if (!click_block(first, n, server) || !click_block(second, n, server) ||
        !message_block(first, n / 4) || !message_block(second, n / 4)) {
      std::fprintf(stderr, "a click left the name box empty\n");
      return 1;
    }
  }
  std::this_thread::sleep_for(1s);
  for (int s = 0; s < idle_seconds; ++s) {
    idle_slice(s % 2 == 0 ? skinned : plain, s % 2 == 0 ? plain : skinned, server);
    idle_slice(s % 2 == 0 ? plain : skinned, s % 2 == 0 ? skinned : plain, server);
  }

  const auto per_click = [](const Contestant& c) { return to_ms(c.clicking) / c.clicks; };
  const auto per_message = [](const Contestant& c) {
    return c.message_clicks > 0 ? to_ms(c.message_only) / c.message_clicks : 0;
  };
  const auto cpu_per_click = [](const Contestant& c) { return 1000.0 * c.click_cpu / c.clicks; };
  const auto idle = [](const Contestant& c) {
    return percent(c.program_cpu + c.server_cpu, c.idle_wall);
  };
  UINT dpi = 96;
  if (const auto get_dpi = reinterpret_cast<UINT(WINAPI*)(HWND)>(reinterpret_cast<void*>(
          GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")))) {
    dpi = get_dpi(skinned.main);
  }
  std::printf("display at %u dpi (%u %%)\n", dpi, dpi * 100 / 96);
  std::printf("clicks on single surname / male (%d each, interleaved in blocks of %d):\n", clicks,
              kClickBlock);
  std::printf("  %-20s %10s %10s %12s\n", "", "click+paint", "CPU", "message only");
  for (const Contestant* c : {&skinned, &plain}) {
    std::printf("  %-20s %7.3f ms %7.3f ms %9.3f ms\n", c->label, per_click(*c),
                cpu_per_click(*c), per_message(*c));
  }
  std::printf("  %-20s %9.2f %10.2f %12.2f\n", "ratio", per_click(skinned) / per_click(plain),
              cpu_per_click(plain) > 0 ? cpu_per_click(skinned) / cpu_per_click(plain) : 0,
              per_message(plain) > 0 ? per_message(skinned) / per_message(plain) : 0);
  std::printf("idle CPU at the main window (%d s each, in 1 s slices in turn, the other paused):\n",
              idle_seconds);
  for (const Contestant* c : {&skinned, &plain}) {
    std::printf("  %-20s %6.2f %% of a core (program %.2f %%, wineserver %.2f %%)\n", c->label,
                idle(*c), percent(c->program_cpu, c->idle_wall),
                percent(c->server_cpu, c->idle_wall));
  }
  std::printf("  ratio                %7.2f\n", idle(plain) > 0 ? idle(skinned) / idle(plain) : 0);
  std::printf("%s as the program writes it: %llu bytes\n", skin::kLibraryFileName,
              static_cast<unsigned long long>(
                  fs::file_size(skinned.folder.path() / skin::kLibraryFileName)));

  PostMessageW(skinned.main, WM_CLOSE, 0, 0);
  PostMessageW(plain.main, WM_CLOSE, 0, 0);
  skinned.child.wait(20s);
  plain.child.wait(20s);
  return 0;
}
