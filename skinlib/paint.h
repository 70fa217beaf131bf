#pragma once
// Drawing of the controls that the library paints itself, in the attached skin, at the DPI of the
// window: every length below is one of the 100 % design scaled to it, drawn at that size.

#include <windows.h>

#include "skinlib/theme.h"

namespace skinlib {

// What one paint draws with: the skin, the aero switch and the window's DPI.
struct Look {
  const Theme& theme;
  bool aero;
  UINT dpi;

  COLORREF operator[](Colour c) const { return theme[c]; }
  // A length of the 100 % design at this DPI, rounded to the nearest pixel; at 96 DPI itself.
  int px(int at_96) const { return MulDiv(at_96, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI); }
};

// The look of `hwnd` in the attached skin.
Look look_of(const Theme& theme, HWND hwnd);

// What the mouse does to a control, kept by the subclass.
struct MouseState {
  bool hot = false;
};

void paint_push_button(const Look& look, HWND hwnd, HDC dc, const MouseState& mouse);
void paint_check_box(const Look& look, HWND hwnd, HDC dc, const MouseState& mouse);
void paint_tab_control(const Look& look, HWND hwnd, HDC dc);
void paint_progress_bar(const Look& look, HWND hwnd, HDC dc);

// Lets go of the memory DC and bitmap that the paints share (when the library unloads).
void release_paint_cache();

// The thin border of an edit box or progress bar (client, static edge or plain border); false
// when the control has no such border or has scroll bars, which the system keeps drawing.
bool paint_control_border(const Look& look, HWND hwnd, COLORREF inner);

// Frame and caption of a top-level window, in window coordinates.
struct CaptionLayout {
  RECT caption{};
  RECT close_box{};  // empty when the window has no system menu
};
// Whether a window's styles give it a caption that the library draws (a top-level window with a
// caption, no menu and no minimise or maximise box).
bool has_drawn_caption(HWND hwnd);
bool caption_layout(HWND hwnd, CaptionLayout& layout);
// `close_pressed` draws the close box held down.
void paint_frame(const Look& look, HWND hwnd, bool active, bool close_pressed);

}  // namespace skinlib
