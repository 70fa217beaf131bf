#pragma once
// liuting-names: many names at once, on the window program's name core.

#include <string>
#include <vector>

namespace console {

inline constexpr int kExitDone = 0;
inline constexpr int kExitFailed = 1;  // the output could not be written, or the run not finish
inline constexpr int kExitBadInput = 2;

// Runs the program for `arguments` (UTF-8, without the program's own name) and gives the exit
// code. Names go to standard output, messages to standard error.
int run(const std::vector<std::string>& arguments);

// For the catch-all of the program's entry: says in one line on standard error what ended the
// run (out of memory, for one) and gives the exit code.
int report_uncaught_exception();

}  // namespace console
