// Measures the built program from outside, as a player meets it: the time from starting it in
// an empty folder until its main window takes input, its memory once it is up, the time to end
// after the main window is closed, and the size of the executable. Reports; asserts nothing.
//   startup_benchmark PATH\TO\LiutingNamer.exe [RUNS]

#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Run {
  double usable_ms = 0;
  double end_ms = 0;
  double working_set_kib = 0;
  double peak_working_set_kib = 0;
  double private_kib = 0;
};

struct Search {
  DWORD process_id;
  HWND found;
};

BOOL CALLBACK find_main_window(HWND window, LPARAM context) {
  auto& search = *reinterpret_cast<Search*>(context);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  wchar_t title[64] = {};
  GetWindowTextW(window, title, 64);
  if (owner == search.process_id && std::wstring(title) == L"柳汀墨阙自动取名程序" &&
      IsWindowVisible(window) && IsWindowEnabled(window)) {
    search.found = window;
    return FALSE;
  }
  return TRUE;
}

HWND main_window_of(DWORD process_id) {
  Search search{process_id, nullptr};
  EnumWindows(&find_main_window, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

bool measure(const fs::path& program, int index, Run& run) {
  const fs::path folder =
      fs::temp_directory_path() /
      ("liuting-bench-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(index));
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path copy = folder / "LiutingNamer.exe";
  fs::copy_file(program, copy);

  std::wstring command = L"\"" + copy.wstring() + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  const auto start = Clock::now();
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      folder.wstring().c_str(), &startup, &info)) {
    return false;
  }
  HWND main = nullptr;
  while (!main && Clock::now() - start < std::chrono::seconds(120)) {
    main = main_window_of(info.dwProcessId);
    if (!main) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  DWORD_PTR ignored = 0;
  const bool usable =
      main && SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_BLOCK, 60000, &ignored) != 0;
  run.usable_ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();

  PROCESS_MEMORY_COUNTERS_EX memory{};
  memory.cb = sizeof memory;
  GetProcessMemoryInfo(info.hProcess, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory),
                       sizeof memory);
  run.working_set_kib = static_cast<double>(memory.WorkingSetSize) / 1024;
  run.peak_working_set_kib = static_cast<double>(memory.PeakWorkingSetSize) / 1024;
  run.private_kib = static_cast<double>(memory.PrivateUsage) / 1024;

  const auto closing = Clock::now();
  if (main) PostMessageW(main, WM_CLOSE, 0, 0);
  const bool ended = WaitForSingleObject(info.hProcess, 60000) == WAIT_OBJECT_0;
  run.end_ms = std::chrono::duration<double, std::milli>(Clock::now() - closing).count();
  if (!ended) TerminateProcess(info.hProcess, 99);
  CloseHandle(info.hThread);
  CloseHandle(info.hProcess);
  std::error_code error;
  fs::remove_all(folder, error);
  return usable && ended;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: startup_benchmark LiutingNamer.exe [runs]\n");
    return 2;
  }
  const fs::path program = fs::absolute(argv[1]);
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  std::vector<double> usable, end, working, peak, private_bytes;
  for (int i = 0; i < runs; ++i) {
    Run run;
    if (!measure(program, i, run)) {
      std::fprintf(stderr, "run %d failed\n", i + 1);
      return 1;
    }
    std::printf("run %d: usable after %.0f ms, ended %.0f ms after close, working set %.0f KiB\n",
                i + 1, run.usable_ms, run.end_ms, run.working_set_kib);
    usable.push_back(run.usable_ms);
    end.push_back(run.end_ms);
    working.push_back(run.working_set_kib);
    peak.push_back(run.peak_working_set_kib);
    private_bytes.push_back(run.private_kib);
  }
  std::printf("program size: %llu bytes\n",
              static_cast<unsigned long long>(fs::file_size(program)));
  std::printf("median of %d runs: start to usable main window %.0f ms; end after close %.0f ms\n",
              runs, median(usable), median(end));
  std::printf(
      "memory once usable (median): working set %.0f KiB, peak %.0f KiB, private %.0f KiB\n",
      median(working), median(peak), median(private_bytes));
  return 0;
}
