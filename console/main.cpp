// Entry of liuting-names: the command line as UTF-8, then the program.

#include <string>
#include <vector>

#include "console/program.h"

#ifdef _WIN32
#include "console/wide_text.h"

// The wide command line, so that a typed surname arrives whatever the console's code page.
int wmain(int argc, wchar_t** argv) {
  try {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.push_back(console::wide_to_utf8(argv[i]));
    return console::run(arguments);
  } catch (...) {
    return console::report_uncaught_exception();
  }
}
#else
int main(int argc, char** argv) {
  try {
    return console::run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (...) {
    return console::report_uncaught_exception();
  }
}
#endif
