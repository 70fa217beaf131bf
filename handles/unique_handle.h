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

// A kind of handle: its type, the function that releases it, and whether its invalid value is
// INVALID_HANDLE_VALUE (files, searches) rather than null.
template <typename Handle, auto Close, bool kMinusOneIsInvalid = false>
struct HandleTraits {
  using pointer = Handle;
  static pointer invalid() noexcept {
    if constexpr (kMinusOneIsInvalid) {
      return INVALID_HANDLE_VALUE;
    } else {
      return nullptr;
    }
  }
  static void close(pointer handle) noexcept { Close(handle); }
};

using UniqueWindow = UniqueHandle<HandleTraits<HWND, &DestroyWindow>>;
using UniqueModule = UniqueHandle<HandleTraits<HMODULE, &FreeLibrary>>;
using UniqueFile = UniqueHandle<HandleTraits<HANDLE, &CloseHandle, true>>;
// Processes, threads, events.
using UniqueKernelObject = UniqueHandle<HandleTraits<HANDLE, &CloseHandle>>;
// A FindFirstFile search.
using UniqueFind = UniqueHandle<HandleTraits<HANDLE, &FindClose, true>>;
// A windows hook (SetWindowsHookEx).
using UniqueHook = UniqueHandle<HandleTraits<HHOOK, &UnhookWindowsHookEx>>;
// An icon the program made (CreateIconFromResourceEx, LoadImage without LR_SHARED).
using UniqueIcon = UniqueHandle<HandleTraits<HICON, &DestroyIcon>>;

}  // namespace handles
