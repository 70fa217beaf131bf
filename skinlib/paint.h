#pragma once
// Drawing of the controls that the library paints itself, in the attached skin.

#include <windows.h>

#include "skinlib/theme.h"

namespace skinlib {

// What the mouse does to a control, kept by the subclass.
struct MouseState {
  bool hot = false;
};

void paint_push_button(const Theme& theme, HWND hwnd, HDC dc, const MouseState& mouse);
void paint_check_box(const Theme& theme, HWND hwnd, HDC dc, const MouseState& mouse);
void paint_tab_control(const Theme& theme, HWND hwnd, HDC dc);
void paint_progress_bar(const Theme& theme, HWND hwnd, HDC dc);

// Lets go of the memory DC and bitmap that the paints share (when the library unloads).
void release_paint_cache();

// The thin border of an edit box or progress bar (client, static edge or plain border); false
// when the control has no such border or has scroll bars, which the system keeps drawing.
bool paint_control_border(const Theme& theme, HWND hwnd, COLORREF inner);

// Frame and caption of a top-level window. `close_pressed` draws the close box held down.
struct CaptionLayout {
  RECT caption{};    // in window coordinates
  RECT close_box{};  // empty when the window has no system menu
};
bool caption_layout(HWND hwnd, CaptionLayout& layout);
void paint_frame(const Theme& theme, HWND hwnd, bool active, bool close_pressed);

}  // namespace skinlib
