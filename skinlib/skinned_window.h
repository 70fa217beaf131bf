#pragma once
// The windows that the library draws: each gets the library's window procedure in front of its
// own, with a record that says how it is drawn, chosen once by its kind.

#include <windows.h>

#include "skinlib/theme.h"

namespace skinlib {

// Puts the library's window procedure in front of a window's own, unless the window is of a
// kind that needs none (labels, system windows) or is skinned already.
void skin_window(HWND hwnd);

// Puts every skinned window back on its own procedure and forgets the records: before the
// library's code goes away.
void unskin_all_windows();

// The theme that the skinned windows are drawn in; null draws them in the system look.
const Theme* current_theme();

}  // namespace skinlib
