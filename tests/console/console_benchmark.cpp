// How fast liuting-names makes names: not a test, a measurement. For each kind it times the
// built program writing 10 million names to /dev/null, and beside it, in the same run, the bare
// loop of the core operation that makes those names (no output). CPU time is the figure to
// compare on a shared machine; wall time is shown too.
//   build/native/tests/console/console_benchmark [count]
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "names/name_tables.h"
#include "names/naming.h"
#include "names/random_source.h"

// Declared here so that posix_spawn can hand the child the benchmark's own environment.
extern char** environ;

namespace {

struct Timing {
  double wall_seconds;
  double cpu_seconds;
};

// CPU time of this whole process, all threads included. core_loop only takes differences of it, so
// the absolute value does not matter.
double process_cpu_seconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double seconds_of(const timeval& t) {
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
}

// Calls `make` `count` times and times only that. Summing the sizes keeps each result in use so
// the calls cannot be dropped, and a total of 0 shows that the maker gave nothing but empty
// strings.
Timing core_loop(std::uint32_t count, const std::function<std::string()>& make) {
  const auto start = std::chrono::steady_clock::now();
  const double cpu_start = process_cpu_seconds();
  std::size_t bytes = 0;
  for (std::uint32_t i = 0; i < count; ++i) bytes += make().size();
  const double cpu = process_cpu_seconds() - cpu_start;
  const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
  if (bytes == 0) std::puts("no names?");
  return {wall.count(), cpu};
}

// Takes `arguments` by value because the program path is put at the front and argv points into
// these strings, which must live until posix_spawn returns.
Timing program(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), LTN_CONSOLE_PROGRAM);
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's file descriptor 1 is opened on /dev/null, so its output costs writes but no
  // terminal.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t child = 0;
  if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
    std::perror("posix_spawn");
    std::exit(1);
  }
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  rusage usage{};
  // wait4 both reaps the child and fills `usage` with the child's own user and system time, which
  // becomes the program's CPU figure.
  wait4(child, &status, 0, &usage);
  const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
  // A failed run is only reported; its timing is still returned and printed.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::puts("the program failed");
  return {wall.count(), seconds_of(usage.ru_utime) + seconds_of(usage.ru_stime)};
}

struct Kind {
  const char* label;
  std::vector<std::string> arguments;
  std::function<std::string()> make;
};

}  // namespace

int main(int argc, char** argv) {
  const std::uint32_t count =
      argc > 1 ? static_cast<std::uint32_t>(std::atol(argv[1])) : 10'000'000;
  names::NameState names;
  names.创建名表();
  // The seed is reset and the name lists are filled before any timing, so neither is counted in a
  // core loop.
  names.随机源().重设种子();
  names.填充名表();
  names::RandomSource& random = names.随机源();
  // Each kind pairs the console arguments with an in-process maker of the same kind of name.
  // "single json" reuses single's maker, so its ratio against "single" shows what the JSON format
  // costs.
  const Kind kinds[] = {
      {"single",
       {"--kind", "single"},
       [&] { return names::随机姓取名(random, names.单姓表(), 1); }},
      {"compound",
       {"--kind", "compound"},
       [&] { return names::随机姓取名(random, names.复姓表(), 1); }},
      {"typed",
       {"--kind", "typed", "--surname", "\xE6\x9D\x8E"},  // 李 in UTF-8
       [&] { return names::指定姓取名(random, "李", 1); }},
      {"wuxia",
       {"--kind", "wuxia"},
       [&] { return names::武侠取名(random, names.单姓表(), names.武侠男名表(), false, {}); }},
      {"single json",
       {"--kind", "single", "--format", "json"},
       [&] { return names::随机姓取名(random, names.单姓表(), 1); }},
  };
  std::printf("%u names a run, male, written to /dev/null; M names/s (million per second)\n",
              count);
  std::printf("%-12s %14s %14s %8s %16s\n", "kind", "core loop cpu", "program cpu", "ratio",
              "program wall");
  for (const Kind& kind : kinds) {
    const Timing core = core_loop(count, kind.make);
    std::vector<std::string> arguments = kind.arguments;
    arguments.push_back("--count");
    arguments.push_back(std::to_string(count));
    const Timing run = program(arguments);
    // Rates come from CPU time: 10,000,000 names in 2.5 s give 4.00 M. The ratio is program over
    // core, so a program at 2.00 M against a core loop at 4.00 M prints 0.50.
    const double core_rate = count / core.cpu_seconds / 1e6;
    const double program_rate = count / run.cpu_seconds / 1e6;
    std::printf("%-12s %12.2f M %12.2f M %7.2f %14.2f M\n", kind.label, core_rate, program_rate,
                program_rate / core_rate, count / run.wall_seconds / 1e6);
  }
  return 0;
}
