// SkinH_EL.dll: draws the windows of the program in a skin.
//
// SkinH_AttachRes decodes and parses a skin, then subclasses every window of the calling thread;
// a thread-local CBT hook subclasses the windows created later. The subclass answers the
// WM_CTLCOLOR* questions of window backgrounds, labels and edit boxes with the skin's colours,
// paints push buttons, check boxes, tab controls and progress bars itself, draws flat borders
// around edit boxes and progress bars, and draws frame and caption of captioned top-level
// windows. Whatever the program chose itself (a brush of its own, a null brush for a
// transparent label, a window shape) it keeps. SkinH_SetAero switches a glass sheen on the
// faces. No window region is ever touched and nothing is layered.
#include <windows.h>
// windows.h first: the others build on it.
#include <commctrl.h>

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "skinlib/paint.h"
#include "skinlib/skin_format.h"
#include "skinlib/theme.h"

namespace skinlib {
namespace {

enum class Kind { container, button, edit, tab, progress };

// What the subclass keeps for one window.
struct WindowData {
  Kind kind;
  MouseState mouse;
  bool active = false;  // caption drawn as active
};

constexpr UINT_PTR kSubclassId = 0x536B6E48;

struct Library {
  std::unique_ptr<Theme> theme;
  bool aero = false;
  std::vector<std::pair<DWORD, HHOOK>> hooks;  // one CBT hook per thread that attached
  std::map<HWND, WindowData*> subclassed;      // owned; freed at WM_NCDESTROY or unload
};

Library& library() {
  static Library* instance = new Library;  // outlives every window message, even at unload
  return *instance;
}

// Which kind of subclass a window gets, or false for windows left alone: labels need none (their
// parent colours them), and system windows such as IME and menus must not be touched.
bool classify(HWND hwnd, Kind& kind) {
  wchar_t cls[64] = {};
  if (!GetClassNameW(hwnd, cls, 64)) return false;
  const auto is = [&cls](const wchar_t* name) {
    return CompareStringOrdinal(cls, -1, name, -1, TRUE) == CSTR_EQUAL;
  };
  if (is(L"Button"))
    kind = Kind::button;
  else if (is(L"Edit"))
    kind = Kind::edit;
  else if (is(WC_TABCONTROLW))
    kind = Kind::tab;
  else if (is(PROGRESS_CLASSW))
    kind = Kind::progress;
  else if (is(L"Static") || is(L"IME") || is(L"MSCTFIME UI") || is(TOOLTIPS_CLASSW) ||
           is(L"#32768") || is(L"ComboLBox") || is(L"ScrollBar") || is(L"Message")) {
    return false;
  } else {
    kind = Kind::container;
  }
  return true;
}

bool is_push_button(HWND hwnd) {
  const auto type = GetWindowLongW(hwnd, GWL_STYLE) & BS_TYPEMASK;
  return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

bool is_check_box(HWND hwnd) {
  const auto type = GetWindowLongW(hwnd, GWL_STYLE) & BS_TYPEMASK;
  return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE ||
         type == BS_AUTO3STATE;
}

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

bool class_brush_is_button_face(HWND hwnd) {
  const auto brush = reinterpret_cast<HBRUSH>(GetClassLongPtrW(hwnd, GCLP_HBRBACKGROUND));
  if (reinterpret_cast<INT_PTR>(brush) == COLOR_BTNFACE + 1) return true;
  return brush && reinterpret_cast<INT_PTR>(brush) > COLOR_MENUBAR + 1 && is_system_look(brush) &&
         brush != GetSysColorBrush(COLOR_WINDOW);
}

void paint_self(const Theme& theme, HWND hwnd, HDC dc, const WindowData& data) {
  switch (data.kind) {
    case Kind::button:
      if (is_push_button(hwnd))
        paint_push_button(theme, hwnd, dc, data.mouse);
      else if (is_check_box(hwnd))
        paint_check_box(theme, hwnd, dc, data.mouse);
      break;
    case Kind::tab:
      paint_tab_control(theme, hwnd, dc);
      break;
    case Kind::progress:
      paint_progress_bar(theme, hwnd, dc);
      break;
    default:
      break;
  }
}

bool paints_self(HWND hwnd, const WindowData& data) {
  switch (data.kind) {
    case Kind::button:
      return is_push_button(hwnd) || is_check_box(hwnd);
    case Kind::tab:
    case Kind::progress:
      return true;
    default:
      return false;
  }
}

// Paints at once: the system controls draw some state changes straight onto the screen, outside
// WM_PAINT, and this draws the skin back over them before anyone sees the difference.
void repaint_now(const Theme& theme, HWND hwnd, const WindowData& data) {
  if (!IsWindow(hwnd) || !IsWindowVisible(hwnd)) return;
  HDC dc = GetDC(hwnd);
  if (!dc) return;
  paint_self(theme, hwnd, dc, data);
  ReleaseDC(hwnd, dc);
}

bool skinned_caption(HWND hwnd) {
  CaptionLayout layout;
  return caption_layout(hwnd, layout);
}

// The close box of a skinned caption, held down: follows the mouse until the button is released
// and closes the window if it is released over the box.
void track_close_box(const Theme& theme, HWND hwnd, WindowData& data) {
  const auto inside = [hwnd] {
    CaptionLayout layout;
    if (!caption_layout(hwnd, layout)) return false;
    POINT pt;
    GetCursorPos(&pt);
    RECT window;
    GetWindowRect(hwnd, &window);
    pt.x -= window.left;
    pt.y -= window.top;
    return PtInRect(&layout.close_box, pt) != FALSE;
  };
  bool pressed = true;
  paint_frame(theme, hwnd, data.active, pressed);
  SetCapture(hwnd);
  MSG msg;
  while (GetCapture() == hwnd && GetMessageW(&msg, nullptr, 0, 0)) {
    if (msg.message == WM_LBUTTONUP) break;
    if (msg.message == WM_MOUSEMOVE) {
      if (inside() != pressed) {
        pressed = !pressed;
        paint_frame(theme, hwnd, data.active, pressed);
      }
      continue;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  if (GetCapture() == hwnd) ReleaseCapture();
  if (!IsWindow(hwnd)) return;
  const bool close = inside();
  paint_frame(theme, hwnd, data.active, false);
  if (close) SendMessageW(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
}

// Answers a WM_CTLCOLOR* question: the program's own answer stands unless it is the system look.
LRESULT control_colour(const Theme& theme, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  const LRESULT answer = DefSubclassProc(hwnd, msg, wp, lp);
  if (!is_system_look(reinterpret_cast<HBRUSH>(answer))) return answer;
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

bool handle(const Theme& theme, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, WindowData& data,
            LRESULT& result) {
  switch (msg) {
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
      result = control_colour(theme, hwnd, msg, wp, lp);
      return true;
    default:
      break;
  }

  if (paints_self(hwnd, data)) {
    switch (msg) {
      case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = wp ? reinterpret_cast<HDC>(wp) : BeginPaint(hwnd, &ps);
        paint_self(theme, hwnd, dc, data);
        if (!wp) EndPaint(hwnd, &ps);
        result = 0;
        return true;
      }
      case WM_PRINTCLIENT:
        paint_self(theme, hwnd, reinterpret_cast<HDC>(wp), data);
        result = 0;
        return true;
      case WM_ERASEBKGND:
        result = 1;
        return true;
      case WM_MOUSEMOVE:
        if (!data.mouse.hot && data.kind == Kind::button) {
          data.mouse.hot = true;
          TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd, 0};
          TrackMouseEvent(&track);
          result = DefSubclassProc(hwnd, msg, wp, lp);
          repaint_now(theme, hwnd, data);
          return true;
        }
        return false;
      case WM_MOUSELEAVE:
        data.mouse.hot = false;
        result = DefSubclassProc(hwnd, msg, wp, lp);
        repaint_now(theme, hwnd, data);
        return true;
      case BM_SETSTATE:
      case BM_SETCHECK:
      case BM_SETSTYLE:
      case BM_CLICK:
      case WM_SETFOCUS:
      case WM_KILLFOCUS:
      case WM_ENABLE:
      case WM_SETTEXT:
      case WM_SETFONT:
      case WM_LBUTTONDOWN:
      case WM_LBUTTONUP:
      case WM_LBUTTONDBLCLK:
      case WM_KEYDOWN:
      case WM_KEYUP:
      case WM_CAPTURECHANGED:
      case WM_UPDATEUISTATE:
      case TCM_SETCURSEL:
      case PBM_SETPOS:
      case PBM_DELTAPOS:
      case PBM_STEPIT:
      case PBM_SETRANGE:
      case PBM_SETRANGE32:
        result = DefSubclassProc(hwnd, msg, wp, lp);
        repaint_now(theme, hwnd, data);
        return true;
      default:
        break;
    }
  }

  if (msg == WM_NCPAINT && (data.kind == Kind::edit || data.kind == Kind::progress)) {
    const bool enabled = IsWindowEnabled(hwnd) != FALSE;
    const COLORREF inner = data.kind == Kind::progress ? theme[Colour::progress_track]
                           : enabled                   ? theme[Colour::edit]
                                                       : theme[Colour::window];
    if (paint_control_border(theme, hwnd, inner)) {
      result = 0;
      return true;
    }
    return false;
  }

  if (data.kind != Kind::container) return false;
  switch (msg) {
    case WM_ERASEBKGND:
      // The program's class paints button face: let it erase as it always does, with the
      // skin's brush lent to the class for the moment.
      if (class_brush_is_button_face(hwnd)) {
        const LONG_PTR own = GetClassLongPtrW(hwnd, GCLP_HBRBACKGROUND);
        SetClassLongPtrW(hwnd, GCLP_HBRBACKGROUND,
                         reinterpret_cast<LONG_PTR>(theme.window_brush()));
        result = DefSubclassProc(hwnd, msg, wp, lp);
        SetClassLongPtrW(hwnd, GCLP_HBRBACKGROUND, own);
        return true;
      }
      return false;
    case WM_NCPAINT:
      if (!skinned_caption(hwnd)) return false;
      paint_frame(theme, hwnd, data.active, false);
      result = 0;
      return true;
    case WM_NCACTIVATE:
      if (!skinned_caption(hwnd)) return false;
      data.active = wp != FALSE;
      result = DefSubclassProc(hwnd, msg, wp, -1);  // -1: the system draws no caption now
      paint_frame(theme, hwnd, data.active, false);
      return true;
    case WM_NCLBUTTONDOWN:
      if (wp == HTCLOSE && skinned_caption(hwnd)) {
        track_close_box(theme, hwnd, data);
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
      if (!skinned_caption(hwnd)) return false;
      result = DefSubclassProc(hwnd, msg, wp, lp);
      if (IsWindow(hwnd) && skinned_caption(hwnd)) paint_frame(theme, hwnd, data.active, false);
      return true;
    default:
      return false;
  }
}

LRESULT CALLBACK skin_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id, DWORD_PTR ref) {
  auto* data = reinterpret_cast<WindowData*>(ref);
  if (msg == WM_NCDESTROY) {
    RemoveWindowSubclass(hwnd, skin_proc, id);
    library().subclassed.erase(hwnd);
    delete data;
    return DefSubclassProc(hwnd, msg, wp, lp);
  }
  const Theme* theme = library().theme.get();
  if (theme) {
    try {
      LRESULT result = 0;
      if (handle(*theme, hwnd, msg, wp, lp, *data, result)) return result;
    } catch (...) {
      // Drawing failed (out of memory): the system look for this message.
    }
  }
  return DefSubclassProc(hwnd, msg, wp, lp);
}

void subclass(HWND hwnd) {
  Kind kind;
  if (!classify(hwnd, kind)) return;
  Library& lib = library();
  if (lib.subclassed.count(hwnd)) return;
  auto data = std::make_unique<WindowData>(WindowData{kind, {}, GetActiveWindow() == hwnd});
  if (SetWindowSubclass(hwnd, skin_proc, kSubclassId, reinterpret_cast<DWORD_PTR>(data.get()))) {
    lib.subclassed.emplace(hwnd, data.release());
  }
}

BOOL CALLBACK subclass_child(HWND hwnd, LPARAM) {
  if (GetWindowThreadProcessId(hwnd, nullptr) == GetCurrentThreadId()) subclass(hwnd);
  return TRUE;
}

BOOL CALLBACK subclass_top_level(HWND hwnd, LPARAM) {
  subclass(hwnd);
  EnumChildWindows(hwnd, subclass_child, 0);
  return TRUE;
}

BOOL CALLBACK redraw_top_level(HWND hwnd, LPARAM) {
  RedrawWindow(hwnd, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  return TRUE;
}

void redraw_thread_windows() {
  EnumThreadWindows(GetCurrentThreadId(), redraw_top_level, 0);
}

LRESULT CALLBACK cbt_proc(int code, WPARAM wp, LPARAM lp) {
  if (code == HCBT_CREATEWND && library().theme) {
    try {
      subclass(reinterpret_cast<HWND>(wp));
    } catch (...) {
      // Out of memory: this window keeps the system look.
    }
  }
  return CallNextHookEx(nullptr, code, wp, lp);
}

// The skin data comes as an address and a count from the caller: make sure all of it can be read
// before touching it.
bool readable(const void* address, std::size_t size) {
  auto at = reinterpret_cast<std::uintptr_t>(address);
  const std::uintptr_t end = at + size;
  if (end < at) return false;
  while (at < end) {
    MEMORY_BASIC_INFORMATION info{};
    if (!VirtualQuery(reinterpret_cast<const void*>(at), &info, sizeof info)) return false;
    constexpr DWORD kReadable = PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY |
                                PAGE_EXECUTE_READ | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
    if (info.State != MEM_COMMIT || (info.Protect & (PAGE_GUARD | PAGE_NOACCESS)) ||
        !(info.Protect & kReadable)) {
      return false;
    }
    at = reinterpret_cast<std::uintptr_t>(info.BaseAddress) + info.RegionSize;
  }
  return true;
}

enum AttachResult : int {
  kAttached = 0,
  kNoSkin = 1,      // null block or no bytes: the system look stays
  kUnreadable = 2,  // the block cannot be read
  kBadSkin = 3,     // the block is not a whole, valid skin
  kNoHook = 4,      // the windows created later could not be followed
  kFailure = 5,     // anything else, out of memory included
};

int attach(const unsigned char* data, std::int32_t size) {
  // The largest container worth reading: a skin's text is at most kMaxSkinText and packs smaller.
  constexpr std::int32_t kMaxBlock = 4 * 1024 * 1024;
  if (!data || size <= 0) return kNoSkin;
  if (size > kMaxBlock || !readable(data, static_cast<std::size_t>(size))) return kUnreadable;
  const std::vector<std::uint8_t> copy(data, data + size);
  ParseResult parsed = load_skin(copy);
  if (!parsed.skin) return kBadSkin;

  Library& lib = library();
  auto theme = std::make_unique<Theme>(std::move(*parsed.skin));
  theme->aero = lib.aero;
  const DWORD thread = GetCurrentThreadId();
  bool hooked = false;
  for (const auto& entry : lib.hooks) hooked = hooked || entry.first == thread;
  if (!hooked) {
    HHOOK hook = SetWindowsHookExW(WH_CBT, cbt_proc, nullptr, thread);
    if (!hook) return kNoHook;
    lib.hooks.emplace_back(thread, hook);
  }
  lib.theme = std::move(theme);
  EnumThreadWindows(thread, subclass_top_level, 0);
  redraw_thread_windows();
  return kAttached;
}

// Puts every window back on its own window procedure; needed before the code goes away.
void detach_all() {
  Library& lib = library();
  for (const auto& [thread, hook] : lib.hooks) UnhookWindowsHookEx(hook);
  lib.hooks.clear();
  const std::map<HWND, WindowData*> windows = std::move(lib.subclassed);
  lib.subclassed.clear();
  for (const auto& [hwnd, data] : windows) {
    if (IsWindow(hwnd)) RemoveWindowSubclass(hwnd, skin_proc, kSubclassId);
    delete data;
  }
  lib.theme.reset();
}

}  // namespace

}  // namespace skinlib

// The exports are named by SkinH_EL.def alone, so that the i686 library shows exactly the two
// undecorated names and not also their stdcall spellings (SkinH_AttachRes@24).
extern "C" {

// Attaches a skin: `data`/`size` is a skin container. The text and the three integers are
// reserved (the program passes "" and 0, 0, 0). Returns 0 when the skin is attached; otherwise the
// windows keep their look.
int __stdcall SkinH_AttachRes(const unsigned char* data, std::int32_t size,
                              const char* /*reserved_text*/, std::int32_t /*reserved1*/,
                              std::int32_t /*reserved2*/, std::int32_t /*reserved3*/) {
  try {
    return skinlib::attach(data, size);
  } catch (...) {
    return skinlib::kFailure;
  }
}

// Switches the glass sheen on (non-zero) or off, now and for a skin attached later.
int __stdcall SkinH_SetAero(std::int32_t on) {
  try {
    skinlib::Library& lib = skinlib::library();
    lib.aero = on != 0;
    if (lib.theme) {
      lib.theme->aero = lib.aero;
      skinlib::redraw_thread_windows();
    }
    return 0;
  } catch (...) {
    return skinlib::kFailure;
  }
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_ATTACH) DisableThreadLibraryCalls(instance);
  // Unloaded while the process goes on: no window may keep calling into code that is gone.
  if (reason == DLL_PROCESS_DETACH && reserved == nullptr) {
    try {
      skinlib::detach_all();
    } catch (...) {
    }
  }
  return TRUE;
}

}  // extern "C"
