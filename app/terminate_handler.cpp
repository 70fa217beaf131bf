// What ends the program when an exception escapes everything (none should: the handlers have
// their guard). The library's own handler would print the exception's demangled type name to a
// console this program does not have, and would bring the whole C++ demangler with it, a tenth
// of the program's size.

#include <cstdlib>

namespace __gnu_cxx {
void __verbose_terminate_handler() {
  std::abort();
}
}  // namespace __gnu_cxx
