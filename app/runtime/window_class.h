#pragma once
// How every window of the program is made: its module, its class registration, and the binding
// of a C++ object to its window. The program's windows (Window), the tool window and the
// splash's own controls all go through here.

#include <windows.h>

namespace app {

// The module that the program's windows and resources belong to.
HINSTANCE instance();

// Registers a class of the program's module unless the process already has it: the given
// procedure, the standard arrow cursor, and the background and icon given (none by default).
// True when the class exists afterwards.
bool register_window_class(const wchar_t* name, WNDPROC procedure, HBRUSH background = nullptr,
                           HICON icon = nullptr);

// The object of a window, for its procedure: taken from lpCreateParams and kept in
// GWLP_USERDATA at WM_NCCREATE, forgotten at WM_NCDESTROY (which still returns it, so that the
// object hears of its window's end). Null for messages before WM_NCCREATE.
template <typename Object>
Object* bound_object(HWND window, UINT message, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<Object*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    return self;
  }
  auto* self = reinterpret_cast<Object*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self != nullptr && message == WM_NCDESTROY) SetWindowLongPtrW(window, GWLP_USERDATA, 0);
  return self;
}

}  // namespace app
