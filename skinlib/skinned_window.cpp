#include "skinlib/skinned_window.h"

#include <commctrl.h>
#include <windowsx.h>

#include <memory>
#include <new>

#include "handles/gdi.h"
#include "skinlib/library_state.h"
#include "skinlib/paint.h"
#include "skinlib/system.h"

namespace skinlib {

struct WindowRecord;

namespace {

using Record = WindowRecord;
// How one kind of window is drawn: true when the message was answered (`result` set), false to
// pass it on to the window's own procedure.
using Handler = bool (*)(Record&, const Theme&, UINT, WPARAM, LPARAM, LRESULT&);

}  // namespace

// What the library keeps for one skinned window. The records form a list owned from its head;
// a record goes when its window is destroyed, once no call of the window procedure uses it.
struct WindowRecord {
  HWND hwnd = nullptr;
  WNDPROC own = nullptr;  // the window's own procedure, which every message reaches in the end
  Handler handler = nullptr;
  MouseState mouse;
  bool active = false;       // caption drawn as active
  int calls = 0;             // calls of the library's procedure for this window under way
  int changes = 0;           // messages that may change the look under way (nested)
  bool system_drew = false;  // the system drew the control itself during those messages
  bool destroyed = false;    // WM_NCDESTROY came: the record goes with the last call
  bool is_button = false;    // a button's handler follows its style
  std::unique_ptr<WindowRecord> next;
};

namespace {

LRESULT CALLBACK window_procedure(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

Record* find(HWND hwnd) {
  LibraryState& lib = library();
  if (lib.last_found && lib.last_found->hwnd == hwnd) return lib.last_found;
  for (Record* r = lib.windows.get(); r; r = r->next.get()) {
    if (r->hwnd == hwnd) return lib.last_found = r;
  }
  return nullptr;
}

void forget(Record* record) {
  LibraryState& lib = library();
  if (lib.last_found == record) lib.last_found = nullptr;
  for (std::unique_ptr<Record>* link = &lib.windows; *link; link = &(*link)->next) {
    if (link->get() == record) {
      *link = std::move(record->next);  // frees the record
      return;
    }
  }
}

// Back to the window's own procedure, if the library's is still the one in front; false when
// another was put in front of it since.
bool restore_own_procedure(const Record& r) {
  if (reinterpret_cast<WNDPROC>(GetWindowLongPtrW(r.hwnd, GWLP_WNDPROC)) != window_procedure) {
    return false;
  }
  SetWindowLongPtrW(r.hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(r.own));
  return true;
}

LRESULT call_own(const Record& r, UINT msg, WPARAM wp, LPARAM lp) {
  return CallWindowProcW(r.own, r.hwnd, msg, wp, lp);
}

// ---- What every kind shares: the colour questions of its children ----

// A brush that is the system look: what DefWindowProc hands out, or a solid brush of the same
// colour that a program made itself.
bool is_system_look(HBRUSH brush) {
  if (!brush) return false;
  if (brush == GetSysColorBrush(COLOR_BTNFACE) || brush == GetSysColorBrush(COLOR_WINDOW)) {
    return true;
  }
  LOGBRUSH lb{};
  if (GetObjectType(brush) != OBJ_BRUSH || GetObjectW(brush, sizeof lb, &lb) != sizeof lb) {
    return false;
  }
  return lb.lbStyle == BS_SOLID &&
         (lb.lbColor == GetSysColor(COLOR_BTNFACE) || lb.lbColor == GetSysColor(COLOR_WINDOW));
}

bool is_colour_question(UINT msg) {
  return msg == WM_CTLCOLORSTATIC || msg == WM_CTLCOLORBTN || msg == WM_CTLCOLORDLG ||
         msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX;
}

// The program's own answer stands unless it is the system look. The skin is read after the
// program's handler, which may have attached another.
LRESULT answer_colour(const Record& r, UINT msg, WPARAM wp, LPARAM lp) {
  const LRESULT answer = call_own(r, msg, wp, lp);
  const Theme* const now = current_theme();
  if (now == nullptr || !is_system_look(reinterpret_cast<HBRUSH>(answer))) return answer;
  const Theme& theme = *now;
  HDC dc = reinterpret_cast<HDC>(wp);
  if (msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX) {
    SetTextColor(dc, theme[Colour::edit_text]);
    SetBkColor(dc, theme[Colour::edit]);
    return reinterpret_cast<LRESULT>(theme.edit_brush());
  }
  SetTextColor(dc, theme[Colour::text]);
  SetBkColor(dc, theme[Colour::window]);
  return reinterpret_cast<LRESULT>(theme.window_brush());
}

// ---- The program's own windows and dialogs: backgrounds, colour answers, frame and caption ----

bool class_brush_is_button_face(HWND hwnd) {
  const auto brush = reinterpret_cast<HBRUSH>(GetClassLongPtrW(hwnd, GCLP_HBRBACKGROUND));
  if (reinterpret_cast<INT_PTR>(brush) == COLOR_BTNFACE + 1) return true;
  return brush && reinterpret_cast<INT_PTR>(brush) > COLOR_MENUBAR + 1 && is_system_look(brush) &&
         brush != GetSysColorBrush(COLOR_WINDOW);
}

bool skinned_caption(HWND hwnd) {
  CaptionLayout layout;
  return caption_layout(hwnd, layout);
}

// The frame in the attached skin, as it is now: a handler of the program may have attached
// another skin (or the library may have let go of its windows) during the call just made.
void repaint_frame(const Record& r, bool close_pressed) {
  if (r.destroyed) return;
  if (const Theme* theme = current_theme()) {
    paint_frame(look_of(*theme, r.hwnd), r.hwnd, r.active, close_pressed);
  }
}

// Where the cursor is over the skinned caption of `hwnd`: the close box as drawn, the rest of the
// band as caption; 0 outside the band (the system's answer stands there).
LRESULT hit_caption(HWND hwnd, POINT screen) {
  CaptionLayout layout;
  if (!caption_layout(hwnd, layout)) return 0;
  RECT window;
  GetWindowRect(hwnd, &window);
  const POINT at{screen.x - window.left, screen.y - window.top};
  if (PtInRect(&layout.close_box, at)) return HTCLOSE;
  if (PtInRect(&layout.caption, at)) return HTCAPTION;
  return 0;
}

bool cursor_on_close_box(HWND hwnd) {
  POINT pt;
  return GetCursorPos(&pt) && hit_caption(hwnd, pt) == HTCLOSE;
}

// The close box of a skinned caption, held down: follows the mouse until the button is released
// and closes the window if it is released over the box. A quit met meanwhile is posted again for
// the loop that waits for it, and the window stays.
void track_close_box(Record& r) {
  const HWND hwnd = r.hwnd;
  bool pressed = true;
  repaint_frame(r, pressed);
  SetCapture(hwnd);
  MSG msg;
  bool quit = false;
  while (GetCapture() == hwnd) {
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      quit = true;
      break;
    }
    if (got == -1 || msg.message == WM_LBUTTONUP) break;
    if (msg.message == WM_MOUSEMOVE) {
      if (cursor_on_close_box(hwnd) != pressed) {
        pressed = !pressed;
        repaint_frame(r, pressed);
      }
      continue;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  if (GetCapture() == hwnd) ReleaseCapture();
  if (!IsWindow(hwnd)) return;
  const bool close = !quit && cursor_on_close_box(hwnd);
  repaint_frame(r, false);
  if (close) SendMessageW(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
}

bool program_window(Record& r, const Theme& theme, UINT msg, WPARAM wp, LPARAM lp,
                    LRESULT& result) {
  switch (msg) {
    case WM_ERASEBKGND:
      // A class that erases in button face erases in the skin's window colour instead.
      if (class_brush_is_button_face(r.hwnd)) {
        RECT client;
        GetClientRect(r.hwnd, &client);
        FillRect(reinterpret_cast<HDC>(wp), &client, theme.window_brush());
        result = 1;
        return true;
      }
      return false;
    case WM_NCHITTEST:
      // The close box is where the skin draws it, whatever the system's caption metrics.
      result = hit_caption(r.hwnd, {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
      return result != 0;
    case WM_NCPAINT:
      if (!skinned_caption(r.hwnd)) return false;
      paint_frame(look_of(theme, r.hwnd), r.hwnd, r.active, false);
      result = 0;
      return true;
    case WM_NCACTIVATE:
      if (!skinned_caption(r.hwnd)) return false;
      r.active = wp != FALSE;
      result = call_own(r, msg, wp, -1);  // -1: the system draws no caption now
      repaint_frame(r, false);
      return true;
    case WM_NCLBUTTONDOWN:
      if (wp == HTCLOSE && skinned_caption(r.hwnd)) {
        track_close_box(r);
        result = 0;
        return true;
      }
      [[fallthrough]];
    case WM_SETTEXT:
    case WM_SETICON:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCLBUTTONUP:
    case WM_SYSCOMMAND:
    case WM_ENABLE:
    case WM_STYLECHANGED:
      // The system draws its caption again for these: the skin's goes back over it.
      if (!skinned_caption(r.hwnd)) return false;
      result = call_own(r, msg, wp, lp);
      if (skinned_caption(r.hwnd)) repaint_frame(r, false);
      return true;
    default:
      return false;
  }
}

// ---- Controls whose face the library paints: push buttons, check boxes, tabs, progress bars ----

using PaintFace = void (*)(const Look&, HWND, HDC, const MouseState&);

void paint_tab(const Look& look, HWND hwnd, HDC dc, const MouseState&) {
  paint_tab_control(look, hwnd, dc);
}
void paint_progress(const Look& look, HWND hwnd, HDC dc, const MouseState&) {
  paint_progress_bar(look, hwnd, dc);
}

// The messages after which the system's button has drawn itself at once, outside WM_PAINT. The
// tab control and the progress bar only ever mark themselves for the next paint.
bool button_draws_itself(UINT msg) {
  switch (msg) {
    case BM_SETSTATE:
    case BM_SETCHECK:
    case BM_SETSTYLE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
    case WM_SETTEXT:
    case WM_SETFONT:
    case WM_UPDATEUISTATE:
      return true;
    default:
      return false;
  }
}

// Messages that may change how a control looks, directly or through the ones above that the
// system sends itself on the way (a click: button down, focus, pressed, button up, released).
bool may_change_look(UINT msg) {
  switch (msg) {
    case BM_CLICK:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CAPTURECHANGED:
      return true;
    default:
      return button_draws_itself(msg);
  }
}

// One handler for the self-painted kinds; `face` is chosen with the record.
template <PaintFace face, bool is_button>
bool self_painted(Record& r, const Theme& theme, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  switch (msg) {
    case WM_PAINT: {
      // A tab control marks only its row of tabs when the selection moves, but the selected tab
      // reaches into the page: it is painted whole.
      if constexpr (face == paint_tab) InvalidateRect(r.hwnd, nullptr, FALSE);
      if (wp) {
        face(look_of(theme, r.hwnd), r.hwnd, reinterpret_cast<HDC>(wp), r.mouse);
      } else {
        const handles::PaintDc dc(r.hwnd);
        if (dc) face(look_of(theme, r.hwnd), r.hwnd, dc.get(), r.mouse);
      }
      result = 0;
      return true;
    }
    case WM_PRINTCLIENT:
      face(look_of(theme, r.hwnd), r.hwnd, reinterpret_cast<HDC>(wp), r.mouse);
      result = 0;
      return true;
    case WM_ERASEBKGND:
      result = 1;  // the face covers all of it
      return true;
    default:
      break;
  }
  if constexpr (is_button) {
    if (msg == WM_MOUSEMOVE && !r.mouse.hot) {
      r.mouse.hot = true;
      TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, r.hwnd, 0};
      TrackMouseEvent(&track);
      InvalidateRect(r.hwnd, nullptr, FALSE);
      return false;
    }
    if (msg == WM_MOUSELEAVE) {
      r.mouse.hot = false;
      InvalidateRect(r.hwnd, nullptr, FALSE);
      return false;
    }
    if (!may_change_look(msg)) return false;
    // The system's own drawing is covered by the next paint, which follows at once when the
    // outermost of these messages is done: one paint per change, however deep the system nests
    // them. A handler that opens a modal window meanwhile gets the paint from its message loop.
    ++r.changes;
    // Checking a box as it is already checked changes nothing, and the system draws nothing.
    const bool same_check =
        msg == BM_SETCHECK && SendMessageW(r.hwnd, BM_GETCHECK, 0, 0) == static_cast<LRESULT>(wp);
    result = call_own(r, msg, wp, lp);
    if (button_draws_itself(msg) && !same_check) {
      r.system_drew = true;
      InvalidateRect(r.hwnd, nullptr, FALSE);
    }
    if (--r.changes == 0 && r.system_drew && !r.destroyed) {
      r.system_drew = false;
      UpdateWindow(r.hwnd);
    }
    return true;
  }
  return false;
}

// ---- Controls with a thin border that the library draws: edit boxes and progress bars ----

bool edit_box(Record& r, const Theme& theme, UINT msg, WPARAM, LPARAM, LRESULT& result) {
  if (msg != WM_NCPAINT) return false;
  const COLORREF inner = IsWindowEnabled(r.hwnd) ? theme[Colour::edit] : theme[Colour::window];
  if (!paint_control_border(look_of(theme, r.hwnd), r.hwnd, inner)) return false;
  result = 0;
  return true;
}

bool progress_bar(Record& r, const Theme& theme, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  if (msg == WM_NCPAINT) {
    if (!paint_control_border(look_of(theme, r.hwnd), r.hwnd, theme[Colour::progress_track])) {
      return false;
    }
    result = 0;
    return true;
  }
  return self_painted<paint_progress, false>(r, theme, msg, wp, lp, result);
}

bool left_alone(Record&, const Theme&, UINT, WPARAM, LPARAM, LRESULT&) {
  return false;
}

// ---- Choosing the handler ----

bool is_class(const wchar_t* cls, const wchar_t* name) {
  return CompareStringOrdinal(cls, -1, name, -1, TRUE) == CSTR_EQUAL;
}

Handler button_handler(HWND hwnd) {
  const auto type = GetWindowLongW(hwnd, GWL_STYLE) & BS_TYPEMASK;
  if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) {
    return self_painted<paint_push_button, true>;
  }
  if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE ||
      type == BS_AUTO3STATE) {
    return self_painted<paint_check_box, true>;
  }
  return left_alone;  // radio buttons, group boxes: the system draws them, in the skin's colours
}

// Classes that the program's executable registered itself, as opposed to those of Windows, of an
// input method or of any other module in the process.
bool registered_by_program(HWND hwnd) {
  return reinterpret_cast<HMODULE>(GetClassLongPtrW(hwnd, GCLP_HMODULE)) ==
         GetModuleHandleW(nullptr);
}

// The handler for a window of a class the library knows how to draw, or null: labels need none
// (their parent colours them), and a class the library does not know (an input method's windows,
// menus, tooltips, another module's windows) is never touched.
Handler handler_for(HWND hwnd) {
  wchar_t cls[64] = {};
  if (!GetClassNameW(hwnd, cls, 64)) return nullptr;
  if (is_class(cls, L"Button")) return button_handler(hwnd);
  if (is_class(cls, L"Edit")) return edit_box;
  if (is_class(cls, WC_TABCONTROLW)) return self_painted<paint_tab, false>;
  if (is_class(cls, PROGRESS_CLASSW)) return progress_bar;
  if (is_class(cls, L"#32770") || registered_by_program(hwnd)) return program_window;
  return nullptr;
}

// A window whose procedure was replaced again after the library's calls the library's through
// that one and cannot be given back its own at unload: the library's code must then stay, for as
// long as the process runs.
void pin_module() {
  LibraryState& lib = library();
  if (lib.pinned) return;
  HMODULE self = nullptr;
  lib.pinned =
      GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                         reinterpret_cast<const wchar_t*>(reinterpret_cast<void*>(&pin_module)),
                         &self) != FALSE;
}

void free_retired_themes() {
  LibraryState& lib = library();
  // One by one: a long list must not free itself recursively.
  while (lib.retired) lib.retired = std::move(lib.retired->next_retired);
}

LRESULT CALLBACK window_procedure(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  Record* const r = find(hwnd);
  if (r == nullptr) return DefWindowProcW(hwnd, msg, wp, lp);  // not reached: records go last
  LibraryState& lib = library();
  ++lib.calls_under_way;
  ++r->calls;
  LRESULT result = 0;
  bool answered = false;
  if (msg == WM_NCDESTROY) {
    restore_own_procedure(*r);
    r->destroyed = true;
  } else if (const Theme* theme = current_theme()) {
    if (is_colour_question(msg)) {
      result = answer_colour(*r, msg, wp, lp);
      answered = true;
    } else {
      answered = r->handler(*r, *theme, msg, wp, lp, result);
    }
  }
  if (!answered) result = call_own(*r, msg, wp, lp);
  // A style change may turn a push button into a check box, or into a kind the system draws.
  if (msg == BM_SETSTYLE && r->is_button && !r->destroyed) {
    r->handler = button_handler(hwnd);
    InvalidateRect(hwnd, nullptr, TRUE);
  }
  if (--r->calls == 0 && r->destroyed) forget(r);
  if (--lib.calls_under_way == 0) free_retired_themes();
  return result;
}

}  // namespace

LibraryState::LibraryState() = default;
LibraryState::~LibraryState() = default;

const Theme* current_theme() {
  return library().theme.get();
}

void replace_theme(std::unique_ptr<Theme> theme) {
  LibraryState& lib = library();
  if (lib.theme && lib.calls_under_way > 0) {
    lib.theme->next_retired = std::move(lib.retired);
    lib.retired = std::move(lib.theme);
  }
  lib.theme = std::move(theme);
}

void skin_window(HWND hwnd) {
  if (find(hwnd) != nullptr) return;
  const Handler handler = handler_for(hwnd);
  if (handler == nullptr) return;
  std::unique_ptr<Record> record(new (std::nothrow) Record);
  if (!record) return;  // out of memory: this window keeps the system look
  record->hwnd = hwnd;
  record->handler = handler;
  wchar_t cls[64] = {};
  record->is_button = GetClassNameW(hwnd, cls, 64) && is_class(cls, L"Button");
  record->active = GetActiveWindow() == hwnd;
  record->own = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(window_procedure)));
  if (record->own == nullptr) return;
  if (handler == program_window && has_drawn_caption(hwnd)) set_frame_drawn_by_library(hwnd, true);
  LibraryState& lib = library();
  record->next = std::move(lib.windows);
  lib.windows = std::move(record);
}

void unskin_all_windows() {
  LibraryState& lib = library();
  lib.last_found = nullptr;
  // Each record goes unless its window still calls the library's procedure through another that
  // was put in front of it later: that one keeps its record, and the module stays loaded.
  std::unique_ptr<Record> kept;
  while (std::unique_ptr<Record> r = std::move(lib.windows)) {
    lib.windows = std::move(r->next);
    if (!IsWindow(r->hwnd)) continue;
    if (restore_own_procedure(*r)) {
      if (r->handler == program_window && has_drawn_caption(r->hwnd)) {
        set_frame_drawn_by_library(r->hwnd, false);
      }
      continue;
    }
    pin_module();
    r->next = std::move(kept);
    kept = std::move(r);
  }
  lib.windows = std::move(kept);
  free_retired_themes();
  release_paint_cache();
}

}  // namespace skinlib
