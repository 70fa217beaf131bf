#pragma once
// A window of the program, built from its form (forms.h) and driven by its event handlers.
//
// A derived class gives the form and overrides the handlers it needs:
//   on_created()          once, after the window and all its controls exist, before it shows
//   on_command(id, code)  a control's WM_COMMAND (a click is code BN_CLICKED)
//   on_timer(id)          a WM_TIMER of the window itself
//   on_message(...)       anything else, e.g. painting; return true when handled
//   create_custom_control(row, parent)  makes the rows of kind ControlKind::custom
// Handlers never run while any window is being built or once shutdown has begun, and command
// handlers do not run while the window is disabled (a modal window is open above it).
//
// Opening:
//   open(owner)        an ordinary window; returns at once. False when it could not be made.
//   open_modal(owner)  a modal window: owned by `owner`, or by the hidden tool window when none
//                      is given; every other open top-level window of the program is disabled
//                      until it closes, then each gets its former state back. Dispatches
//                      messages itself and returns when the window has been destroyed (true)
//                      or when the quit message arrived first (false; the quit is posted again
//                      for the loop outside). False too when it could not be made.
// Either way the window is centred on the screen and corrected to the form's outer size. At a
// display scale other than 100 % the form is scaled (scaling.h): the client area, every
// control's place and size, and the font; a window moved to a monitor of another scale
// (WM_DPICHANGED) takes the size the system suggests and lays its controls out again.
//
// Closing:
//   close()            as the close box does: the window is destroyed now.
//   close_deferred()   from a handler of the window itself: marks it closing and posts a private
//                      message; the window is destroyed when the loop delivers that message.
//
// The C++ object owns the window: it must outlive it, and destroying the object destroys a
// window still open. The object may be opened again after its window has been destroyed.
//
// A first window that hands over to another window and then goes away, as a splash does:
//   class Splash final : public Window {
//     void on_created() override { SetTimer(hwnd(), kTick, 15, nullptr); }
//     void on_timer(UINT_PTR) override {
//       if (++ticks_ != 100) return;
//       ShowWindow(hwnd(), SW_HIDE);
//       主窗口 main;
//       main.open_modal();  // nested: later ticks still arrive here and see 101, 102, ...
//       close_deferred();   // destroyed by the loop; as the last window it ends the program
//     }
//   };
//   program entry: Splash splash; if (!splash.open()) platform::运行时错误(...); ...
// Kinds a form needs beyond ControlKind's come from rows of kind custom, which the window makes
// in create_custom_control (parent is the window, or the control the row names as its parent;
// control(id) finds controls made earlier). A control that cannot be made, custom or not, fails
// the window's creation.

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/runtime/forms.h"
#include "handles/gdi.h"

namespace app {

class Program;

class Window {
 public:
  explicit Window(const WindowForm& form) : form_(form) {}
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  bool open(HWND owner = nullptr);
  bool open_modal(HWND owner = nullptr);
  void close();
  void close_deferred();

  HWND hwnd() const { return hwnd_; }
  // The dots per inch the window is drawn at (96 at 100 %); its form is scaled by dpi / 96.
  int dpi() const { return dpi_; }
  // The font of its controls: the default GUI font made for the window's dpi.
  HFONT font() const;
  bool is_open() const { return hwnd_ != nullptr; }
  bool closing() const { return closing_; }
  const WindowForm& form() const { return form_; }

  // The control of the given id, or null.
  HWND control(int id) const;
  // The tab control's current page, 1-based; 0 when the form has no pages.
  int current_page() const { return page_; }
  // Shows the controls of `page` and hides those of the other pages; selects its tab.
  void show_page(int page);

 protected:
  virtual void on_created() {}
  virtual void on_command(int /*id*/, int /*code*/) {}
  virtual void on_timer(UINT_PTR /*id*/) {}
  virtual bool on_message(UINT /*message*/, WPARAM, LPARAM, LRESULT& /*result*/) { return false; }
  virtual HWND create_custom_control(const ControlRow& /*row*/, HWND /*parent*/) { return nullptr; }
  // After the window has moved to another scale and its controls to their places at it: what
  // the window draws itself (pictures, fonts of its own) is made again for dpi().
  virtual void on_dpi_changed() {}

 private:
  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam);
  bool build(HWND owner);
  bool create_frame(HWND owner);
  SIZE frame_size() const;
  void fit_frame_to_dpi();
  bool create_controls();
  void stack_controls();
  // The row with its place and size at the window's scale.
  ControlRow scaled(const ControlRow& row) const;
  HWND create_control(const ControlRow& row, HWND parent);
  void change_dpi(int dpi, const RECT& suggested);
  void destroy_now();
  void restore_disabled();
  void destroyed();

  const WindowForm& form_;
  HWND hwnd_ = nullptr;
  std::vector<HWND> controls_;  // one per form row, in the form's order
  int page_ = 0;
  int dpi_ = 96;
  handles::UniqueFont font_;  // null where the stock font is the one for dpi_
  bool closing_ = false;
  bool modal_ = false;
  bool closed_ = false;  // set when the window is destroyed; ends a modal wait
  // Windows disabled for this modal window, with whether each was enabled before.
  std::vector<std::pair<HWND, bool>> disabled_;

  friend class Program;
};

// The text property of a control or window: the whole text, read as typed (UTF-16) and written
// from GBK.
std::wstring window_text_wide(HWND window);
void set_window_text(HWND window, std::string_view gbk);
// A check box's checked property: 1 when checked, 0 when not.
int checked_state(HWND check_box);

}  // namespace app
