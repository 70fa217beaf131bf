#include "app/runtime/window.h"

#include <commctrl.h>

#include <utility>

#include "app/runtime/dpi.h"
#include "app/runtime/handler_guard.h"
#include "app/runtime/program.h"
#include "app/runtime/scaling.h"
#include "app/runtime/window_class.h"
#include "text/gbk.h"

namespace app {
namespace {

constexpr wchar_t kWindowClass[] = L"LiutingNamerWindow";
// Posted to a window marked closing; the window is destroyed when it arrives.
constexpr UINT kDeferredDestroy = WM_APP + 1;

// The class of every window of the program. No window has an icon of its own: each shows the
// program's.
void register_program_class(WNDPROC procedure) {
  static const bool registered = [procedure] {
    INITCOMMONCONTROLSEX controls{sizeof controls,
                                  ICC_TAB_CLASSES | ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    return register_window_class(kWindowClass, procedure,
                                 reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1),
                                 LoadIconW(instance(), L"DEFAULT_ICON"));
  }();
  (void)registered;
}

DWORD frame_style(Frame frame) {
  switch (frame) {
    case Frame::sizeable:
      return WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
    case Frame::fixed:
      return WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
    case Frame::none:
      return WS_POPUP;
  }
  return WS_POPUP;
}

}  // namespace

Window::~Window() {
  if (hwnd_ != nullptr) destroy_now();
}

bool Window::open(HWND owner) {
  if (hwnd_ != nullptr || Program::current() == nullptr) return false;
  if (!build(owner)) return false;
  // The created handler is a handler like any other: behind the guard, so that an exception
  // there ends as the program's fatal error.
  if (Program::current()->handlers_allowed()) run_guarded([this] { on_created(); });
  if (hwnd_ == nullptr) return false;
  ShowWindow(hwnd_, SW_SHOW);
  UpdateWindow(hwnd_);
  return true;
}

bool Window::open_modal(HWND owner) {
  Program* const program = Program::current();
  if (program == nullptr || hwnd_ != nullptr) return false;
  if (owner == nullptr) owner = program->tool_window();
  HWND const previous_active = GetActiveWindow();
  modal_ = true;
  if (!open(owner)) {
    modal_ = false;
    return false;
  }
  disabled_.clear();
  for (Window* other : program->open_windows()) {
    HWND const other_window = other->hwnd();
    if (other == this || GetAncestor(other_window, GA_PARENT) != GetDesktopWindow()) continue;
    disabled_.emplace_back(other_window, IsWindowEnabled(other_window) != FALSE);
    EnableWindow(other_window, FALSE);
  }
  MSG message;
  while (!closed_) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) {
      PostQuitMessage(static_cast<int>(message.wParam));  // the loop outside must see it too
      break;
    }
    if (got == -1) break;
    program->dispatch(message);
  }
  restore_disabled();
  modal_ = false;
  if (closed_ && previous_active != nullptr && IsWindow(previous_active) &&
      IsWindowVisible(previous_active) && IsWindowEnabled(previous_active) &&
      GetActiveWindow() != previous_active) {
    SetActiveWindow(previous_active);
  }
  return closed_;
}

void Window::close() {
  if (hwnd_ != nullptr) destroy_now();
}

void Window::close_deferred() {
  if (hwnd_ == nullptr) return;
  closing_ = true;
  PostMessageW(hwnd_, kDeferredDestroy, 0, 0);
}

void Window::destroy_now() {
  // The windows this one disabled are enabled before it goes, so that activation can pass to
  // them when it disappears.
  restore_disabled();
  DestroyWindow(hwnd_);
}

HWND Window::control(int id) const {
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    if (form_.controls[i].id == id) return controls_[i];
  }
  return nullptr;
}

void Window::show_page(int page) {
  if (form_.pages.empty() || page < 1 || page > static_cast<int>(form_.pages.size())) return;
  page_ = page;
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    const ControlRow& row = form_.controls[i];
    if (row.page != 0 && row.page != page && controls_[i]) ShowWindow(controls_[i], SW_HIDE);
  }
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    const ControlRow& row = form_.controls[i];
    if (row.page == page && controls_[i]) ShowWindow(controls_[i], SW_SHOWNA);
    if (row.kind == ControlKind::tab_control && controls_[i] &&
        SendMessageW(controls_[i], TCM_GETCURSEL, 0, 0) != page - 1) {
      SendMessageW(controls_[i], TCM_SETCURSEL, static_cast<WPARAM>(page - 1), 0);
    }
  }
}

bool Window::build(HWND owner) {
  Program& program = *Program::current();
  register_program_class(&Window::procedure);
  // No handler of any window runs while this one is being built.
  struct Building {
    Program& program;
    explicit Building(Program& p) : program(p) { program.begin_building(); }
    Building(const Building&) = delete;
    Building& operator=(const Building&) = delete;
    ~Building() { program.end_building(); }
  } building(program);

  closed_ = false;
  closing_ = false;
  if (!create_frame(owner)) return false;
  fit_frame_to_dpi();
  if (!create_controls()) return false;
  stack_controls();
  page_ = form_.pages.empty() ? 0 : 1;
  return true;
}

// The frame, on the primary monitor, at the form's size for that monitor's scale.
bool Window::create_frame(HWND owner) {
  dpi_ = primary_dpi();
  const SIZE size = frame_size();
  const Point at =
      centred(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), size.cx, size.cy);
  CreateWindowExW(0, kWindowClass, text::gbk_to_wide(form_.title).c_str(),
                  frame_style(form_.frame) | WS_CLIPCHILDREN, at.x, at.y, size.cx, size.cy, owner,
                  nullptr, instance(), this);
  return hwnd_ != nullptr;
}

// The form's outer size at the window's scale. At 100 % that is the form's size itself; at
// another scale the client area is scaled from the one the form has at 100 %, and the frame is
// the system's at that scale.
SIZE Window::frame_size() const {
  if (dpi_ == kFormDpi) return SIZE{form_.width, form_.height};
  const DWORD style = frame_style(form_.frame);
  const SIZE frame_at_100 = outer_size(0, 0, style, 0, kFormDpi);
  const int client_width = scale_to_dpi(form_.width - frame_at_100.cx, dpi_);
  const int client_height = scale_to_dpi(form_.height - frame_at_100.cy, dpi_);
  return outer_size(client_width, client_height, style, 0, dpi_);
}

// The window is corrected to the form's size at the scale it really has, and centred again if
// that scale is not the one it was made for.
void Window::fit_frame_to_dpi() {
  const int made_for = dpi_;
  dpi_ = window_dpi(hwnd_);
  font_ = gui_font_for_dpi(dpi_);
  const SIZE size = frame_size();
  RECT outer;
  GetWindowRect(hwnd_, &outer);
  if (dpi_ != made_for) {
    const Point at =
        centred(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), size.cx, size.cy);
    SetWindowPos(hwnd_, nullptr, at.x, at.y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  } else if (outer.right - outer.left != size.cx || outer.bottom - outer.top != size.cy) {
    SetWindowPos(hwnd_, nullptr, 0, 0, size.cx, size.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

// The controls placed on the window first, in the form's order; then those that belong to
// another control, which exists by then. A control that cannot be made fails the window.
bool Window::create_controls() {
  controls_.assign(form_.controls.size(), nullptr);
  for (const bool on_window : {true, false}) {
    for (std::size_t i = 0; i < form_.controls.size(); ++i) {
      const ControlRow& row = form_.controls[i];
      if ((row.parent == 0) != on_window) continue;
      HWND const parent = on_window ? hwnd_ : control(row.parent);
      if (parent != nullptr) controls_[i] = create_control(scaled(row), parent);
      if (controls_[i] == nullptr) {
        destroy_now();
        return false;
      }
    }
  }
  return true;
}

// Stacking order among the window's own controls: the form's order, the first on top; tab
// controls below their pages.
void Window::stack_controls() {
  HWND above = HWND_TOP;
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    const ControlRow& row = form_.controls[i];
    if (row.parent != 0 || row.kind == ControlKind::tab_control) continue;
    SetWindowPos(controls_[i], above, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    above = controls_[i];
  }
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    if (form_.controls[i].parent == 0 && form_.controls[i].kind == ControlKind::tab_control) {
      SetWindowPos(controls_[i], HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
  }
}

ControlRow Window::scaled(const ControlRow& row) const {
  const ScaledBox box = scale_box(row.left, row.top, row.width, row.height, dpi_);
  ControlRow at_scale = row;
  at_scale.left = box.left;
  at_scale.top = box.top;
  at_scale.width = box.width;
  at_scale.height = box.height;
  return at_scale;
}

HFONT Window::font() const {
  return font_ ? font_.get() : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// The window moved to a monitor of another scale (or the scale changed): it takes the rectangle
// the system suggests, its controls their places at the new scale and the font made for it.
void Window::change_dpi(int dpi, const RECT& suggested) {
  dpi_ = dpi;
  // The controls let go of the old font before it is deleted.
  const handles::UniqueFont previous = std::exchange(font_, gui_font_for_dpi(dpi_));
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    if (form_.controls[i].kind != ControlKind::custom) {
      SendMessageW(controls_[i], WM_SETFONT, reinterpret_cast<WPARAM>(font()), FALSE);
    }
    const ControlRow at_scale = scaled(form_.controls[i]);
    SetWindowPos(controls_[i], nullptr, at_scale.left, at_scale.top, at_scale.width,
                 at_scale.height, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  on_dpi_changed();
  SetWindowPos(hwnd_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

HWND Window::create_control(const ControlRow& row, HWND parent) {
  if (row.kind == ControlKind::custom) return create_custom_control(row, parent);
  const wchar_t* window_class = L"STATIC";
  DWORD style = WS_CHILD | WS_CLIPSIBLINGS;
  DWORD extended = 0;
  if (row.page <= 1) style |= WS_VISIBLE;
  if (row.tab_stop) style |= WS_TABSTOP;
  switch (row.kind) {
    case ControlKind::push_button:
      window_class = L"BUTTON";
      style |= BS_PUSHBUTTON | BS_CENTER | BS_VCENTER;
      break;
    case ControlKind::check_box:
      window_class = L"BUTTON";
      style |= BS_AUTOCHECKBOX | BS_LEFT | BS_VCENTER | BS_MULTILINE;
      break;
    case ControlKind::label:
      style |= SS_LEFTNOWORDWRAP | SS_CENTERIMAGE | SS_NOPREFIX;
      break;
    case ControlKind::wrapped_label:
      style |= SS_LEFT;
      break;
    case ControlKind::edit_box:
      window_class = L"EDIT";
      style |= ES_LEFT | ES_AUTOHSCROLL;
      extended = WS_EX_CLIENTEDGE;
      break;
    case ControlKind::tab_control:
      window_class = WC_TABCONTROLW;  // tabs on top, one row: the default styles
      break;
    case ControlKind::progress_bar:
      window_class = PROGRESS_CLASSW;
      extended = WS_EX_STATICEDGE;
      break;
    case ControlKind::custom:
      return nullptr;
  }
  HWND const control =
      CreateWindowExW(extended, window_class, text::gbk_to_wide(row.text).c_str(), style, row.left,
                      row.top, row.width, row.height, parent,
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(row.id)), instance(), nullptr);
  if (control == nullptr) return nullptr;
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font()), FALSE);
  if (row.kind == ControlKind::tab_control) {
    for (std::size_t page = 0; page < form_.pages.size(); ++page) {
      std::wstring text = text::gbk_to_wide(form_.pages[page]);
      TCITEMW item{};
      item.mask = TCIF_TEXT;
      item.pszText = text.data();
      SendMessageW(control, TCM_INSERTITEMW, page, reinterpret_cast<LPARAM>(&item));
    }
  }
  return control;
}

void Window::restore_disabled() {
  for (const auto& [window, was_enabled] : disabled_) {
    if (IsWindow(window)) EnableWindow(window, was_enabled ? TRUE : FALSE);
  }
  disabled_.clear();
}

void Window::destroyed() {
  hwnd_ = nullptr;
  controls_.clear();
  closing_ = false;
  restore_disabled();
  closed_ = true;  // releases a modal wait
  if (Program* const program = Program::current()) program->window_destroyed(*this);
}

LRESULT CALLBACK Window::procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  Window* const self = bound_object<Window>(window, message, lparam);
  if (self == nullptr) return DefWindowProcW(window, message, wparam, lparam);
  if (message == WM_NCCREATE) {
    self->hwnd_ = window;
    scale_frame_with_dpi(window);
    if (Program* const program = Program::current()) program->window_created(*self);
  } else if (message == WM_NCDESTROY) {
    const LRESULT result = DefWindowProcW(window, message, wparam, lparam);
    self->destroyed();
    return result;
  }
  return run_guarded([&] { return self->handle(message, wparam, lparam); });
}

LRESULT Window::handle(UINT message, WPARAM wparam, LPARAM lparam) {
  Program* const program = Program::current();
  const bool handlers = program != nullptr && program->handlers_allowed();
  switch (message) {
    case kDeferredDestroy:
      if (closing_) {
        closing_ = false;
        destroy_now();
      }
      return 0;
    case WM_CLOSE:
      // No window asks before closing.
      destroy_now();
      return 0;
    case WM_COMMAND:
      // Control notifications only; a disabled window takes no clicks.
      if (lparam != 0 && handlers && IsWindowEnabled(hwnd_)) {
        on_command(LOWORD(wparam), HIWORD(wparam));
      }
      return 0;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lparam);
      if (header->code == TCN_SELCHANGE && program != nullptr && !program->shutting_down()) {
        show_page(static_cast<int>(SendMessageW(header->hwndFrom, TCM_GETCURSEL, 0, 0)) + 1);
        return 0;
      }
      break;
    }
    case WM_TIMER:
      if (handlers) on_timer(wparam);
      return 0;
    case WM_DPICHANGED:
      if (program != nullptr && !program->shutting_down()) {
        change_dpi(HIWORD(wparam), *reinterpret_cast<const RECT*>(lparam));
        return 0;
      }
      break;
    default:
      break;
  }
  LRESULT result = 0;
  if (program != nullptr && !program->shutting_down() &&
      on_message(message, wparam, lparam, result)) {
    return result;
  }
  return DefWindowProcW(hwnd_, message, wparam, lparam);
}

std::wstring window_text_wide(HWND window) {
  const int length = GetWindowTextLengthW(window);
  if (length <= 0) return {};
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const int copied = GetWindowTextW(window, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
  return text;
}

void set_window_text(HWND window, std::string_view gbk) {
  SetWindowTextW(window, text::gbk_to_wide(gbk).c_str());
}

int checked_state(HWND check_box) {
  return SendMessageW(check_box, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
}

}  // namespace app
