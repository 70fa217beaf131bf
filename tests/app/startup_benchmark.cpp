// How long the player waits and what the program costs, measured from outside on the built
// program as a player meets it. Each run copies LiutingNamer.exe into a fresh empty folder (so
// the skin library is written out too), starts it there and watches its windows every
// millisecond: the splash window on the screen, 主窗口 on the screen, 主窗口 taking input (the
// name lists are filled by then); then its memory, and the time to end after 主窗口 is closed.
// Reports per run and the medians, against the 1.5 s that 100 splash ticks of 15 ms take;
// asserts nothing.
//   startup_benchmark [RUNS] [PATH\TO\LiutingNamer.exe]
// (tests/splash/benchmark.sh builds and runs it under Wine; the program defaults to the build's.)

#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/child_process.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

struct Run {
  double to_splash_s = 0;
  double to_main_s = 0;
  double splash_shown_s = 0;
  double to_usable_s = 0;
  double end_ms = 0;
  double working_set_kib = 0;
  double peak_working_set_kib = 0;
  double private_kib = 0;
  DWORD exit_code = 0;
};

double seconds(Clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

std::optional<Run> measure(const fs::path& program, int index) {
  const test_support::RunFolder folder(L"bench");
  const fs::path copy = folder / L"LiutingNamer.exe";
  fs::copy_file(program, copy);
  const test_support::WindowQuery splash_query{
      .title = L"", .window_class = test_support::kProgramWindowClass, .visible = true};
  const test_support::WindowQuery main_query{.title = test_support::main_window_title(),
                                             .window_class = test_support::kProgramWindowClass,
                                             .visible = true};

  const auto start = Clock::now();
  test_support::ChildProcess child(copy, L"", folder.path());
  if (!child.started()) {
    std::fprintf(stderr, "run %d: cannot start %ls\n", index, copy.c_str());
    return std::nullopt;
  }
  Clock::time_point splash_at{}, main_at{};
  HWND main = nullptr;
  while (Clock::now() - start < 60s) {
    if (splash_at == Clock::time_point{} && child.find_window(splash_query) != nullptr) {
      splash_at = Clock::now();
    }
    if ((main = child.find_window(main_query)) != nullptr) {
      main_at = Clock::now();
      break;
    }
    std::this_thread::sleep_for(1ms);
  }
  if (main == nullptr || splash_at == Clock::time_point{}) {
    std::fprintf(stderr, "run %d: the windows did not show\n", index);
    return std::nullopt;
  }
  // Usable: enabled, and its thread answers.
  while (!IsWindowEnabled(main) && Clock::now() - start < 60s) std::this_thread::sleep_for(1ms);
  DWORD_PTR ignored = 0;
  if (!IsWindowEnabled(main) ||
      SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_BLOCK, 60000, &ignored) == 0) {
    std::fprintf(stderr, "run %d: the main window did not take input\n", index);
    return std::nullopt;
  }
  const auto usable_at = Clock::now();

  Run run;
  run.to_splash_s = seconds(splash_at - start);
  run.to_main_s = seconds(main_at - start);
  run.splash_shown_s = seconds(main_at - splash_at);
  run.to_usable_s = seconds(usable_at - start);

  PROCESS_MEMORY_COUNTERS_EX memory{};
  memory.cb = sizeof memory;
  GetProcessMemoryInfo(child.handle(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory),
                       sizeof memory);
  run.working_set_kib = static_cast<double>(memory.WorkingSetSize) / 1024;
  run.peak_working_set_kib = static_cast<double>(memory.PeakWorkingSetSize) / 1024;
  run.private_kib = static_cast<double>(memory.PrivateUsage) / 1024;

  const auto closing = Clock::now();
  PostMessageW(main, WM_CLOSE, 0, 0);
  const std::optional<DWORD> code = child.wait(60s);
  run.end_ms = std::chrono::duration<double, std::milli>(Clock::now() - closing).count();
  if (!code) {
    std::fprintf(stderr, "run %d: the program did not end after its main window closed\n", index);
    return std::nullopt;
  }
  run.exit_code = *code;
  return run;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const fs::path program = argc > 2 ? fs::absolute(argv[2]) : test_support::built_program();
  if (!fs::exists(program)) {
    std::fprintf(stderr, "usage: startup_benchmark [runs] [LiutingNamer.exe]\n");
    return 2;
  }
  std::vector<Run> all;
  for (int i = 1; i <= runs; ++i) {
    const std::optional<Run> run = measure(program, i);
    if (!run) return 1;
    std::printf(
        "run %d: splash on screen %.3f s, main window on screen %.3f s, splash shown %.3f s, "
        "usable %.3f s, ended %.0f ms after close (exit code %lu), working set %.0f KiB\n",
        i, run->to_splash_s, run->to_main_s, run->splash_shown_s, run->to_usable_s, run->end_ms,
        static_cast<unsigned long>(run->exit_code), run->working_set_kib);
    all.push_back(*run);
  }
  const auto median_of = [&](double Run::*figure) {
    std::vector<double> values;
    for (const Run& run : all) values.push_back(run.*figure);
    return median(values);
  };
  std::printf("program size: %llu bytes\n",
              static_cast<unsigned long long>(fs::file_size(program)));
  std::printf(
      "median of %d runs: splash on screen %.3f s, main window on screen %.3f s, splash shown "
      "%.3f s (100 ticks of 15 ms: 1.500 s), usable main window %.3f s, end after close %.0f ms\n",
      runs, median_of(&Run::to_splash_s), median_of(&Run::to_main_s),
      median_of(&Run::splash_shown_s), median_of(&Run::to_usable_s), median_of(&Run::end_ms));
  std::printf(
      "memory once usable (median): working set %.0f KiB, peak %.0f KiB, private %.0f KiB\n",
      median_of(&Run::working_set_kib), median_of(&Run::peak_working_set_kib),
      median_of(&Run::private_kib));
  return 0;
}
