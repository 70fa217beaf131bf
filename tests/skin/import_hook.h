#pragma once
// Points one entry of the running program's import table at another function for as long as the
// hook lives. The program's own code calls through that entry, so a test program can act at the
// exact moment of one system call and then make the real call itself.

#include <windows.h>

namespace skin_test {

// Any function; the caller knows its real type.
using AnyFunction = void (*)();

class ImportHook {
 public:
  // Redirects the program's imported `function_name` to `replacement`; installed() tells whether
  // the program imports it.
  ImportHook(const char* function_name, AnyFunction replacement);
  ImportHook(const ImportHook&) = delete;
  ImportHook& operator=(const ImportHook&) = delete;
  ~ImportHook();

  bool installed() const { return slot_ != nullptr; }
  // What the entry held before: the real function.
  AnyFunction original() const { return original_; }

 private:
  AnyFunction* slot_ = nullptr;
  AnyFunction original_ = nullptr;
};

}  // namespace skin_test
