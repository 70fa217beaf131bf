/*
 * Supplies the executable's module handle and registers window classes under it, each only once
 * per process.
 */
#include "app/runtime/window_class.h"

namespace app {

HINSTANCE instance() {
  return GetModuleHandleW(nullptr);
}

bool register_window_class(const wchar_t* name, WNDPROC procedure, HBRUSH background, HICON icon) {
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  // A class that is already registered keeps its own procedure and brushes, and the arguments
  // given here are then ignored.
  if (GetClassInfoExW(instance(), name, &window_class)) return true;
  window_class.lpfnWndProc = procedure;
  window_class.hInstance = instance();
  window_class.hIcon = icon;
  window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  window_class.hbrBackground = background;
  window_class.lpszClassName = name;
  return RegisterClassExW(&window_class) != 0;
}

}  // namespace app
