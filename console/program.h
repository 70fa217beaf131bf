#pragma once
// liuting-names: many names at once, on the window program's name core.

#include <string>
#include <vector>

namespace console {

inline constexpr int kExitDone = 0;
inline constexpr int kExitOutputFailed = 1;
inline constexpr int kExitBadInput = 2;

// Runs the program for `arguments` (UTF-8, without the program's own name) and gives the exit
// code. Names go to standard output, messages to standard error.
int run(const std::vector<std::string>& arguments);

}  // namespace console
