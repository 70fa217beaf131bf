#pragma once
// The windows that the library draws: each gets the library's window procedure in front of its
// own, with a record that says how it is drawn, chosen once by its kind.

#include <windows.h>

#include "skinlib/theme.h"

namespace skinlib {

// Puts the library's window procedure in front of a window's own, unless the window is of a
// class the library does not draw (labels, which their parent colours; any class it does not
// know) or is skinned already.
void skin_window(HWND hwnd);

// Puts every skinned window back on its own procedure and forgets the records: before the
// library's code goes away. A window that cannot be put back keeps its record and the module.
void unskin_all_windows();

// The theme that the skinned windows are drawn in; null draws them in the system look.
const Theme* current_theme();

}  // namespace skinlib
