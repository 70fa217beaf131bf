#pragma once
// What the library holds while it is loaded: the attached skin, the aero switch, the hooks that
// follow the windows created later, and the functions of newer Windows it found.

#include <windows.h>

#include <cstddef>
#include <memory>

#include "handles/unique_handle.h"
#include "skinlib/theme.h"

namespace skinlib {

struct WindowRecord;  // one skinned window (skinned_window.cpp)

struct ThreadHook {
  DWORD thread = 0;
  handles::UniqueHook hook;
};

// Functions that only some versions of Windows have (system.cpp); null where missing.
struct SystemCalls {
  bool looked_up = false;
  UINT(WINAPI* dpi_for_window)(HWND) = nullptr;
  BOOL(WINAPI* metrics_for_dpi)(UINT, UINT, PVOID, UINT, UINT) = nullptr;
  HRESULT(WINAPI* set_window_attribute)(HWND, DWORD, LPCVOID, DWORD) = nullptr;
  handles::UniqueModule dwmapi;
};

struct LibraryState {
  // Both where WindowRecord is known (skinned_window.cpp); the destructor is never called.
  LibraryState();
  ~LibraryState();
  LibraryState(const LibraryState&) = delete;
  LibraryState& operator=(const LibraryState&) = delete;

  std::unique_ptr<Theme> theme;
  // Themes replaced while a window procedure of the library was under way, which may still draw
  // with them: they go when the outermost call returns.
  std::unique_ptr<Theme> retired;
  int calls_under_way = 0;
  bool aero = false;
  static constexpr std::size_t kMaxThreads = 16;
  ThreadHook hooks[kMaxThreads];  // one CBT hook per thread that attached a skin
  std::size_t hook_count = 0;
  std::unique_ptr<WindowRecord> windows;  // the skinned windows, a list owned from its head
  WindowRecord* last_found = nullptr;     // the record that the last message went to
  bool pinned = false;                    // the module stays loaded until the process ends
  SystemCalls system;
};

// Made when the library is loaded and never destroyed: windows may still send messages while the
// process ends, after the runtime's own clean-up.
LibraryState& library();

// Makes `theme` the attached one; the one it replaces goes now, or once no call of a window
// procedure of the library can still be drawing with it.
void replace_theme(std::unique_ptr<Theme> theme);

}  // namespace skinlib
