// How long the player waits: from process start to the splash window on the screen, and to
// 主窗口 on the screen, for the built program, against the 1.5 s that 100 ticks of 15 ms take.
//   splash_benchmark [RUNS]     (tests/splash/benchmark.sh builds and runs it under Wine)
// Each run starts LiutingNamer.exe in a fresh folder (so the skin library is written out too),
// watches for the windows every millisecond, then closes 主窗口 and waits for the exit.

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/runtime/handles.h"
#include "app/text/gbk.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Holds the process id and exact title to look for, and the first window found.
struct Search {
  DWORD process;
  std::wstring title;
  HWND found = nullptr;
};

// A window matches when it belongs to the process, is visible, has the title as read into 128
// characters, and has the program's window class. Returning FALSE on the first match ends
// EnumWindows.
BOOL CALLBACK match(HWND window, LPARAM data) {
  auto& s = *reinterpret_cast<Search*>(data);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  wchar_t text[128] = {};
  GetWindowTextW(window, text, 128);
  if (process == s.process && IsWindowVisible(window) && s.title == text) {
    wchar_t class_name[64] = {};
    GetClassNameW(window, class_name, 64);
    if (std::wstring(class_name) == L"LiutingNamerWindow") {
      s.found = window;
      return FALSE;
    }
  }
  return TRUE;
}

// Stays null until the process shows such a window. The splash window is looked for by its empty
// title.
HWND visible_window(DWORD process, const std::wstring& title) {
  Search search{process, title};
  EnumWindows(&match, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

double seconds(Clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

}  // namespace

int main(int argc, char** argv) {
  // Five runs by default. A count below 1, or one that atoi cannot read and so gives 0, becomes 1.
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  // The program is looked for two folders above this executable's folder, under app.
  const fs::path built = fs::path(self).parent_path() / ".." / ".." / "app" / "LiutingNamer.exe";
  const std::wstring main_title = app::gbk_to_wide("柳汀墨阙自动取名程序");

  std::vector<double> to_splash, to_main, splash_to_main;
  for (int run = 0; run < runs; ++run) {
    // One folder per run, named by this process's id and the run number. It is emptied first so
    // each run starts the program with nothing beside it.
    const fs::path folder =
        fs::temp_directory_path() /
        ("liuting-bench-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(run));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path program = folder / "LiutingNamer.exe";
    fs::copy_file(built, program);
    std::wstring command = L"\"" + program.wstring() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    // The clock starts just before CreateProcessW, so the times include creating the process.
    const auto start = Clock::now();
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.wstring().c_str(), &startup, &info)) {
      std::fprintf(stderr, "cannot start %ls\n", program.c_str());
      return 1;
    }
    app::UniqueKernelObject process(info.hProcess);
    app::UniqueKernelObject thread(info.hThread);
    Clock::time_point splash_at{}, main_at{};
    HWND main = nullptr;
    // Polls every millisecond for up to 60 s. The splash time is taken only at the first poll that
    // sees it, and the loop ends at the first poll that sees 主窗口.
    while (Clock::now() - start < 60s) {
      if (splash_at == Clock::time_point{} && visible_window(info.dwProcessId, L"") != nullptr) {
        splash_at = Clock::now();
      }
      if ((main = visible_window(info.dwProcessId, main_title)) != nullptr) {
        main_at = Clock::now();
        break;
      }
      std::this_thread::sleep_for(1ms);
    }
    // A run counts only when both windows were seen. Anything else kills the child and ends the
    // whole benchmark with 1.
    if (main == nullptr || splash_at == Clock::time_point{}) {
      std::fprintf(stderr, "run %d: the windows did not show\n", run + 1);
      TerminateProcess(process.get(), 99);
      return 1;
    }
    // Up to 20 s is waited for the exit. The exit code is printed but not checked.
    PostMessageW(main, WM_CLOSE, 0, 0);
    WaitForSingleObject(process.get(), 20000);
    DWORD code = 0;
    GetExitCodeProcess(process.get(), &code);
    to_splash.push_back(seconds(splash_at - start));
    to_main.push_back(seconds(main_at - start));
    splash_to_main.push_back(seconds(main_at - splash_at));
    std::printf(
        "run %d: splash on screen %.3f s, main window on screen %.3f s, splash shown %.3f s, "
        "exit code %lu\n",
        run + 1, to_splash.back(), to_main.back(), splash_to_main.back(), code);
    // A folder that cannot be removed is left behind without failing the run.
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
  // The vector is taken by value, so sorting leaves the per-run results in run order. With an even
  // count the upper middle is taken, e.g. index 2 of 4.
  const auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  std::printf(
      "median of %d runs: splash %.3f s, main window %.3f s, splash shown %.3f s "
      "(100 ticks of 15 ms: 1.500 s)\n",
      runs, median(to_splash), median(to_main), median(splash_to_main));
  return 0;
}
