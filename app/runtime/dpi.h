#pragma once
// Display scaling as Windows reports it. The program is per-monitor aware (version 2 where the
// system has it; system-aware on Windows 7 and 8): its manifest says so, and program entry says
// it again at run time for a start without the manifest. The functions of newer systems are
// looked up when they are needed, so that the program still starts on Windows 7.

#include <windows.h>

#include "handles/gdi.h"

namespace app {

// Makes the process per-monitor aware (v2, else v1), or system-aware where the system knows no
// more. Changes nothing when the manifest has already decided; call it before any window exists.
void declare_dpi_awareness();

// The dots per inch that `window` is drawn at: its monitor's for a per-monitor aware window, the
// system's otherwise (and on Windows 7 and 8).
int window_dpi(HWND window);

// The dots per inch of the primary monitor, where the program's windows open.
int primary_dpi();

// The outer size of a window with these styles whose client area is `width` x `height` at `dpi`.
SIZE outer_size(int width, int height, DWORD style, DWORD extended, int dpi);

// The system's default GUI font made for `dpi`. Null where the stock font already is that font
// (at the dpi the system made it for), so that the stock object itself serves.
handles::UniqueFont gui_font_for_dpi(int dpi);

// Lets Windows 10 before version 1703 scale the frame and caption of a top-level window of a
// per-monitor aware process as later versions do by themselves. For WM_NCCREATE.
void scale_frame_with_dpi(HWND window);

}  // namespace app
