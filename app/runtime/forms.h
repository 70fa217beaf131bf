#pragma once
// Forms as data: a window is described once, by its settings and one constexpr row per control,
// and built from that description (see Window in window.h).
//
// Geometry is in pixels. A window's size is its outer size, frame and caption bar included. A
// control's position is relative to the top-left corner of the window's client area; a control
// may reach outside it. Among controls with the same parent the table's order is the stacking
// order, the first on top; a tab control lies below every control of its pages.

#include <cstdint>
#include <span>
#include <string_view>

namespace app {

enum class ControlKind : std::uint8_t {
  push_button,    // ordinary push button, caption centred; never a default button
  check_box,      // two-state, toggles itself; box left, caption right, may wrap
  label,          // one line, left-aligned, centred vertically, filled with button face
  wrapped_label,  // left-aligned from the top, breaks at CR LF and where the width ends
  edit_box,       // single line, scrolls horizontally, sunken border, black on white
  tab_control,    // tabs on top in one row; its pages are WindowForm::pages
  progress_bar,   // range 0..100, position 0, segmented, thin sunken border
  custom,         // made by the window itself (Window::create_custom_control)
};

// One control of a form. Texts are GBK.
struct ControlRow {
  ControlKind kind;
  std::string_view name;
  int id;    // the control id, unique in its window; never IDOK (1) or IDCANCEL (2)
  int page;  // 0: placed directly on the window; 1..n: a page of the window's tab control
  int left;
  int top;
  int width;
  int height;
  std::string_view text;
  bool tab_stop;
  // 0: a child of the window. Otherwise the id of the control it belongs to, which is made
  // before it whatever the order; such a control takes no part in the window's stacking order.
  int parent = 0;
};

enum class Frame : std::uint8_t {
  sizeable,  // sizeable frame, caption bar with system menu and close box only
  fixed,     // fixed frame, caption bar with system menu and close box only
  none,      // no frame, no caption bar, no system menu
};

struct WindowForm {
  std::string_view title;  // GBK
  int width;               // outer size
  int height;
  Frame frame;
  std::span<const ControlRow> controls;
  // Tab names of the window's tab control, page 1 first; empty when it has none.
  std::span<const std::string_view> pages = {};
};

// Where a window of `width` x `height` opens: centred on a screen of the given size, in integer
// arithmetic.
struct Point {
  int x;
  int y;
};
constexpr Point centred(int screen_width, int screen_height, int width, int height) {
  return {(screen_width - width) / 2, (screen_height - height) / 2};
}

}  // namespace app
