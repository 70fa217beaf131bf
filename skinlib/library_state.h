#pragma once
// What the library holds while it is loaded: the attached skin, the aero switch and the hooks that
// follow the windows created later.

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

struct LibraryState {
  // Both where WindowRecord is known (skinned_window.cpp); the destructor is never called.
  LibraryState();
  ~LibraryState();
  LibraryState(const LibraryState&) = delete;
  LibraryState& operator=(const LibraryState&) = delete;

  std::unique_ptr<Theme> theme;
  bool aero = false;
  static constexpr std::size_t kMaxThreads = 16;
  ThreadHook hooks[kMaxThreads];  // one CBT hook per thread that attached a skin
  std::size_t hook_count = 0;
  std::unique_ptr<WindowRecord> windows;  // the skinned windows, a list owned from its head
  WindowRecord* last_found = nullptr;     // the record that the last message went to
};

// Made when the library is loaded and never destroyed: windows may still send messages while the
// process ends, after the runtime's own clean-up.
LibraryState& library();

}  // namespace skinlib
