#pragma once
// Move-only owners for Windows handles. Each kind knows its own invalid value and how it is
// released; an owner releases what it holds when it is reset, reassigned or destroyed.

#include <windows.h>

#include <utility>

namespace handles {

template <typename Traits>
class UniqueHandle {
 public:
  using pointer = typename Traits::pointer;

  UniqueHandle() noexcept = default;
  explicit UniqueHandle(pointer handle) noexcept : handle_(handle) {}
  UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.release()) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;
  ~UniqueHandle() { reset(); }

  pointer get() const noexcept { return handle_; }
  explicit operator bool() const noexcept { return handle_ != Traits::invalid(); }

  pointer release() noexcept { return std::exchange(handle_, Traits::invalid()); }

  // The old handle is taken out before it is released, so that whatever its release sets off
  // (a window's destruction runs its procedure) never sees a handle that is half gone.
  void reset(pointer handle = Traits::invalid()) noexcept {
    const pointer old = std::exchange(handle_, handle);
    if (old != Traits::invalid()) Traits::close(old);
  }

 private:
  pointer handle_ = Traits::invalid();
};

struct WindowTraits {
  using pointer = HWND;
  static pointer invalid() noexcept { return nullptr; }
  static void close(pointer handle) noexcept { DestroyWindow(handle); }
};

struct ModuleTraits {
  using pointer = HMODULE;
  static pointer invalid() noexcept { return nullptr; }
  static void close(pointer handle) noexcept { FreeLibrary(handle); }
};

// Kernel handles: files (invalid value INVALID_HANDLE_VALUE) and processes, threads and events
// (invalid value null) are both closed by CloseHandle.
template <HANDLE (*Invalid)() noexcept>
struct KernelTraits {
  using pointer = HANDLE;
  static pointer invalid() noexcept { return Invalid(); }
  static void close(pointer handle) noexcept { CloseHandle(handle); }
};
inline HANDLE invalid_file() noexcept {
  return INVALID_HANDLE_VALUE;
}
inline HANDLE null_handle() noexcept {
  return nullptr;
}

struct FindTraits {
  using pointer = HANDLE;
  static pointer invalid() noexcept { return INVALID_HANDLE_VALUE; }
  static void close(pointer handle) noexcept { FindClose(handle); }
};

// A windows hook (SetWindowsHookEx).
struct HookTraits {
  using pointer = HHOOK;
  static pointer invalid() noexcept { return nullptr; }
  static void close(pointer handle) noexcept { UnhookWindowsHookEx(handle); }
};

using UniqueWindow = UniqueHandle<WindowTraits>;
using UniqueModule = UniqueHandle<ModuleTraits>;
using UniqueFile = UniqueHandle<KernelTraits<&invalid_file>>;
using UniqueKernelObject = UniqueHandle<KernelTraits<&null_handle>>;
using UniqueHook = UniqueHandle<HookTraits>;
// A FindFirstFile search.
using UniqueFind = UniqueHandle<FindTraits>;

}  // namespace handles
