#pragma once
// What the library asks of newer versions of Windows, looked up at run time so that the library
// loads and draws the same on every version from Windows 7 on, and under Wine.

#include <windows.h>

namespace skinlib {

// The DPI a window is drawn at: GetDpiForWindow where the system has it, otherwise the DC's
// LOGPIXELSY (the screen's when `dc` is null).
UINT window_dpi(HWND hwnd, HDC dc = nullptr);

// The non-client metrics (caption font and the like) at `dpi`; false when the system gives none.
bool nonclient_metrics(UINT dpi, NONCLIENTMETRICSW& metrics);

// Asks desktop composition to leave a captioned window's frame to the library (or, with false, to
// draw it itself again). Does nothing where dwmapi.dll or the function is missing.
void set_frame_drawn_by_library(HWND hwnd, bool by_library);

// Lets go of dwmapi.dll once no window needs it any more.
void release_system_libraries();

}  // namespace skinlib
