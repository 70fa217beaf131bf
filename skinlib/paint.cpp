#include "skinlib/paint.h"

#include <commctrl.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <new>

#include "handles/gdi.h"

namespace skinlib {
namespace {

// The memory DC and bitmap that the paints of the library draw into: made by the first paint,
// grown when a larger area asks, and kept until the library lets go of its windows.
struct PaintCache {
  handles::UniqueDc dc;
  handles::UniqueBitmap bitmap;  // selected into dc while both exist
  HGDIOBJ first_bitmap = nullptr;
  int width = 0, height = 0;
  DWORD thread = 0;
  bool busy = false;
};
PaintCache* g_cache = nullptr;  // made with the first paint (no static destructor at unload)

// A memory DC with a bitmap of its own, for a paint that cannot use the cache.
struct OwnBuffer {
  OwnBuffer(HDC target, int w, int h)
      : dc(CreateCompatibleDC(target)),
        bitmap(CreateCompatibleBitmap(target, w, h)),
        selection(dc.get(), bitmap.get()) {}
  handles::UniqueDc dc;
  handles::UniqueBitmap bitmap;
  handles::SelectGuard selection;
};

// Draws into a memory bitmap and copies it out at the end, so that a control never shows a
// half-painted state. Uses the cache unless another thread made it or it is in use already.
class BufferedDc {
 public:
  BufferedDc(HDC target, const RECT& rc) : target_(target), rc_(rc) {
    const int w = std::max<LONG>(1, rc.right - rc.left);
    const int h = std::max<LONG>(1, rc.bottom - rc.top);
    if (g_cache == nullptr) g_cache = new (std::nothrow) PaintCache;
    PaintCache* const c = g_cache;
    if (c && !c->busy && (!c->dc || c->thread == GetCurrentThreadId())) {
      if (!c->dc) {
        c->dc.reset(CreateCompatibleDC(target));
        c->thread = GetCurrentThreadId();
      }
      if (c->dc && (w > c->width || h > c->height)) {
        const int new_w = std::max(w, c->width), new_h = std::max(h, c->height);
        handles::UniqueBitmap bigger(CreateCompatibleBitmap(target, new_w, new_h));
        if (bigger) {
          const HGDIOBJ old = SelectObject(c->dc.get(), bigger.get());
          if (c->first_bitmap == nullptr) c->first_bitmap = old;
          c->bitmap = std::move(bigger);  // the smaller one, no longer selected, goes
          c->width = new_w;
          c->height = new_h;
        }
      }
      if (c->dc && c->bitmap && w <= c->width && h <= c->height) {
        c->busy = true;
        cached_ = true;
        dc_ = c->dc.get();
      }
    }
    if (!cached_) {
      own_.reset(new (std::nothrow) OwnBuffer(target, w, h));
      dc_ = own_ ? own_->dc.get() : nullptr;
    }
    if (dc_) {
      saved_ = SaveDC(dc_);
      SetWindowOrgEx(dc_, rc.left, rc.top, nullptr);
    }
  }
  // The whole client area of `hwnd`.
  BufferedDc(HDC target, HWND hwnd) : BufferedDc(target, client_rect(hwnd)) {}
  BufferedDc(const BufferedDc&) = delete;
  BufferedDc& operator=(const BufferedDc&) = delete;
  ~BufferedDc() {
    if (!dc_) return;
    RestoreDC(dc_, saved_);
    BitBlt(target_, rc_.left, rc_.top, rc_.right - rc_.left, rc_.bottom - rc_.top, dc_, 0, 0,
           SRCCOPY);
    if (cached_) g_cache->busy = false;
  }
  // Null only when not even a small bitmap could be made: the paint is then skipped.
  HDC get() const { return dc_; }
  const RECT& rect() const { return rc_; }

 private:
  static RECT client_rect(HWND hwnd) {
    RECT rc{};
    GetClientRect(hwnd, &rc);
    return rc;
  }

  HDC target_;
  RECT rc_;
  HDC dc_ = nullptr;
  int saved_ = 0;
  bool cached_ = false;
  std::unique_ptr<OwnBuffer> own_;
};

using handles::SelectGuard;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

void fill(HDC dc, const RECT& rc, COLORREF c) {
  SetDCBrushColor(dc, c);
  FillRect(dc, &rc, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

void frame(HDC dc, const RECT& rc, COLORREF c) {
  SetDCBrushColor(dc, c);
  FrameRect(dc, &rc, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

void vertical_gradient(HDC dc, const RECT& rc, COLORREF top, COLORREF bottom) {
  const int h = rc.bottom - rc.top;
  for (int y = 0; y < h; ++y) {
    const RECT row{rc.left, rc.top + y, rc.right, rc.top + y + 1};
    fill(dc, row, blend(top, bottom, h > 1 ? static_cast<double>(y) / (h - 1) : 0.0));
  }
}

// A face in the skin: flat, or under aero a glass sheen, bright in the upper half and falling to
// the colour itself below. `sheen` is how far the top goes toward white: strong on small light
// faces, faint on captions, whose text must stay clear.
void face(const Theme& theme, HDC dc, const RECT& rc, COLORREF c, double sheen = 0.55) {
  if (!theme.aero) {
    fill(dc, rc, c);
    return;
  }
  const int mid = rc.top + (rc.bottom - rc.top) * 9 / 20;
  vertical_gradient(dc, {rc.left, rc.top, rc.right, mid}, blend(c, kWhite, sheen),
                    blend(c, kWhite, sheen / 2));
  vertical_gradient(dc, {rc.left, mid, rc.right, rc.bottom}, c, blend(c, kBlack, 0.08));
}

void rounded_face(const Theme& theme, HDC dc, const RECT& rc, COLORREF fill_colour, COLORREF border,
                  int radius) {
  const handles::UniqueRegion region(
      CreateRoundRectRgn(rc.left, rc.top, rc.right + 1, rc.bottom + 1, radius, radius));
  // Clip regions are in device coordinates: correct for the buffer's origin.
  POINT origin;
  GetWindowOrgEx(dc, &origin);
  OffsetRgn(region.get(), -origin.x, -origin.y);
  SelectClipRgn(dc, region.get());
  face(theme, dc, rc, fill_colour);
  SelectClipRgn(dc, nullptr);
  SetDCPenColor(dc, border);
  SelectGuard pen(dc, GetStockObject(DC_PEN));
  SelectGuard brush(dc, GetStockObject(NULL_BRUSH));
  RoundRect(dc, rc.left, rc.top, rc.right, rc.bottom, radius, radius);
}

HFONT window_font(HWND hwnd) {
  auto font = reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0));
  return font ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// A window's text, in a buffer of its own size (on the stack for the short texts of controls).
class WindowText {
 public:
  explicit WindowText(HWND hwnd) {
    const int length = std::max(0, GetWindowTextLengthW(hwnd));
    if (length >= static_cast<int>(std::size(small_))) {
      large_.reset(new (std::nothrow) wchar_t[static_cast<std::size_t>(length) + 1]);
    }
    wchar_t* buffer = large_ ? large_.get() : small_;
    const int room = large_ ? length + 1 : static_cast<int>(std::size(small_));
    size_ = std::max(0, GetWindowTextW(hwnd, buffer, room));
    text_ = buffer;
  }
  const wchar_t* c_str() const { return text_; }
  int size() const { return size_; }

 private:
  wchar_t small_[128] = {};
  std::unique_ptr<wchar_t[]> large_;
  const wchar_t* text_ = small_;
  int size_ = 0;
};

bool focus_hidden(HWND hwnd) {
  return (SendMessageW(hwnd, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS) != 0;
}

// The background a control's parent gives it, as WM_CTLCOLORSTATIC answers (the skin's window
// colour unless the program chose otherwise).
HBRUSH parent_background(const Theme& theme, HWND hwnd, HDC dc) {
  HWND parent = GetParent(hwnd);
  auto brush = parent ? reinterpret_cast<HBRUSH>(SendMessageW(parent, WM_CTLCOLORSTATIC,
                                                              reinterpret_cast<WPARAM>(dc),
                                                              reinterpret_cast<LPARAM>(hwnd)))
                      : nullptr;
  return brush ? brush : theme.window_brush();
}

}  // namespace

void paint_push_button(const Theme& theme, HWND hwnd, HDC target, const MouseState& mouse) {
  const BufferedDc buffer(target, hwnd);
  HDC dc = buffer.get();
  if (!dc) return;
  const RECT& rc = buffer.rect();
  const auto state = SendMessageW(hwnd, BM_GETSTATE, 0, 0);
  const bool enabled = IsWindowEnabled(hwnd);
  const bool pressed = (state & BST_PUSHED) != 0;
  const bool focused = (state & BST_FOCUS) != 0 || GetFocus() == hwnd;

  FillRect(dc, &rc, parent_background(theme, hwnd, dc));
  COLORREF face_colour = theme[Colour::button];
  if (pressed)
    face_colour = theme[Colour::button_pressed];
  else if (mouse.hot && enabled)
    face_colour = theme[Colour::button_hot];
  const COLORREF border =
      (mouse.hot || focused) && enabled ? theme[Colour::accent] : theme[Colour::button_border];
  rounded_face(theme, dc, rc, face_colour, border, 6);

  RECT text_rc = rc;
  InflateRect(&text_rc, -3, -1);
  if (pressed) OffsetRect(&text_rc, 1, 1);
  const COLORREF text = theme[Colour::button_text];
  SetTextColor(dc, enabled ? text : blend(text, face_colour, 0.55));
  SetBkMode(dc, TRANSPARENT);
  SelectGuard font(dc, window_font(hwnd));
  const WindowText caption(hwnd);
  const auto style = GetWindowLongW(hwnd, GWL_STYLE);
  UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
  if (style & BS_MULTILINE) format = DT_CENTER | DT_WORDBREAK;
  DrawTextW(dc, caption.c_str(), caption.size(), &text_rc, format);
  if (focused && !focus_hidden(hwnd)) {
    RECT focus_rc = rc;
    InflateRect(&focus_rc, -3, -3);
    SetTextColor(dc, kBlack);
    DrawFocusRect(dc, &focus_rc);
  }
}

void paint_check_box(const Theme& theme, HWND hwnd, HDC target, const MouseState& mouse) {
  const BufferedDc buffer(target, hwnd);
  HDC dc = buffer.get();
  if (!dc) return;
  const RECT& rc = buffer.rect();
  FillRect(dc, &rc, parent_background(theme, hwnd, dc));
  const bool enabled = IsWindowEnabled(hwnd);
  const auto check = SendMessageW(hwnd, BM_GETCHECK, 0, 0);
  const auto state = SendMessageW(hwnd, BM_GETSTATE, 0, 0);

  constexpr int kBox = 13;
  const int top = (rc.bottom - rc.top - kBox) / 2;
  const RECT box{rc.left + 1, top, rc.left + 1 + kBox, top + kBox};
  COLORREF box_fill = theme[Colour::edit];
  if (state & BST_PUSHED) box_fill = blend(box_fill, theme[Colour::accent], 0.25);
  rounded_face(theme, dc, box, box_fill,
               mouse.hot && enabled ? theme[Colour::accent] : theme[Colour::button_border], 4);
  if (check == BST_CHECKED) {
    SetDCPenColor(dc, theme[Colour::check_mark]);
    SelectGuard pen(dc, GetStockObject(DC_PEN));
    // A two-pixel tick, drawn as two offset strokes.
    for (int dy = 0; dy < 2; ++dy) {
      const POINT tick[] = {{box.left + 3, box.top + 6 + dy},
                            {box.left + 5, box.top + 8 + dy},
                            {box.left + 10, box.top + 3 + dy}};
      Polyline(dc, tick, 3);
    }
  } else if (check == BST_INDETERMINATE) {
    fill(dc, {box.left + 3, box.top + 3, box.right - 3, box.bottom - 3}, theme[Colour::check_mark]);
  }

  // The caption to the right of the box, centred vertically, wrapping when it must.
  SelectGuard font(dc, window_font(hwnd));
  const WindowText caption(hwnd);
  RECT text_rc{box.right + 5, rc.top, rc.right, rc.bottom};
  RECT measure = text_rc;
  DrawTextW(dc, caption.c_str(), caption.size(), &measure, DT_WORDBREAK | DT_CALCRECT);
  const int height = measure.bottom - measure.top;
  text_rc.top = rc.top + std::max(0L, (rc.bottom - rc.top - height) / 2);
  text_rc.bottom = text_rc.top + height;
  SetBkMode(dc, TRANSPARENT);
  const COLORREF text = theme[Colour::text];
  SetTextColor(dc, enabled ? text : blend(text, theme[Colour::window], 0.55));
  DrawTextW(dc, caption.c_str(), caption.size(), &text_rc, DT_WORDBREAK);
  if (GetFocus() == hwnd && !focus_hidden(hwnd)) {
    RECT focus_rc{text_rc.left - 1, text_rc.top,
                  std::min(rc.right, text_rc.left + (measure.right - measure.left) + 1),
                  text_rc.bottom};
    SetTextColor(dc, kBlack);
    DrawFocusRect(dc, &focus_rc);
  }
}

void paint_tab_control(const Theme& theme, HWND hwnd, HDC target) {
  const BufferedDc buffer(target, hwnd);
  HDC dc = buffer.get();
  if (!dc) return;
  const RECT& rc = buffer.rect();
  FillRect(dc, &rc, parent_background(theme, hwnd, dc));

  const int count = static_cast<int>(SendMessageW(hwnd, TCM_GETITEMCOUNT, 0, 0));
  const int selected = static_cast<int>(SendMessageW(hwnd, TCM_GETCURSEL, 0, 0));
  int body_top = rc.top;
  for (int i = 0; i < count; ++i) {
    RECT item;
    if (SendMessageW(hwnd, TCM_GETITEMRECT, static_cast<WPARAM>(i),
                     reinterpret_cast<LPARAM>(&item))) {
      body_top = std::max<int>(body_top, item.bottom);
    }
  }
  // The page: the skin's window colour inside a frame of the tab border colour.
  const RECT body{rc.left, body_top, rc.right, rc.bottom};
  fill(dc, body, theme[Colour::window]);
  frame(dc, body, theme[Colour::tab_border]);

  SelectGuard font(dc, window_font(hwnd));
  SetBkMode(dc, TRANSPARENT);
  const auto draw_item = [&](int i) {
    RECT item;
    if (!SendMessageW(hwnd, TCM_GETITEMRECT, static_cast<WPARAM>(i),
                      reinterpret_cast<LPARAM>(&item))) {
      return;
    }
    const bool is_selected = i == selected;
    if (is_selected) {
      InflateRect(&item, 2, 0);
      item.top -= 2;
    }
    item.bottom = body_top + 1;
    const COLORREF face_colour = is_selected ? theme[Colour::tab_selected] : theme[Colour::tab];
    // Rounded at the top only: the lower corners lie under the page's frame line.
    RECT shape = item;
    shape.bottom += 4;
    rounded_face(theme, dc, shape, face_colour, theme[Colour::tab_border], 6);
    if (is_selected) {
      // An accent line on top, and no frame line between the tab and its page.
      fill(dc, {item.left + 2, item.top, item.right - 2, item.top + 2}, theme[Colour::accent]);
      fill(dc, {item.left + 1, body_top - 1, item.right - 1, body_top + 5}, theme[Colour::window]);
      fill(dc, {item.left + 1, body_top - 1, item.right - 1, body_top},
           blend(face_colour, theme[Colour::window], 0.5));
    } else {
      fill(dc, {item.left, body_top, item.right, body_top + 1}, theme[Colour::tab_border]);
      fill(dc, {item.left + 1, body_top + 1, item.right - 1, body_top + 5}, theme[Colour::window]);
    }
    wchar_t text[256] = {};
    TCITEMW info{};
    info.mask = TCIF_TEXT;
    info.pszText = text;
    info.cchTextMax = 255;
    SendMessageW(hwnd, TCM_GETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&info));
    SetTextColor(dc, theme[Colour::tab_text]);
    RECT text_rc = item;
    text_rc.bottom = body_top;
    if (!is_selected) text_rc.top += 1;
    DrawTextW(dc, info.pszText ? info.pszText : text, -1, &text_rc,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (is_selected && GetFocus() == hwnd && !focus_hidden(hwnd)) {
      RECT focus_rc = text_rc;
      InflateRect(&focus_rc, -3, -3);
      SetTextColor(dc, kBlack);
      DrawFocusRect(dc, &focus_rc);
    }
  };
  for (int i = 0; i < count; ++i) {
    if (i != selected) draw_item(i);
  }
  if (selected >= 0 && selected < count) draw_item(selected);
}

void paint_progress_bar(const Theme& theme, HWND hwnd, HDC target) {
  const BufferedDc buffer(target, hwnd);
  HDC dc = buffer.get();
  if (!dc) return;
  const RECT& rc = buffer.rect();
  const COLORREF track = theme[Colour::progress_track];
  if (theme.aero) {
    vertical_gradient(dc, rc, blend(track, kBlack, 0.08), blend(track, kWhite, 0.2));
  } else {
    fill(dc, rc, track);
  }

  PBRANGE range{};
  SendMessageW(hwnd, PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
  const int pos = static_cast<int>(SendMessageW(hwnd, PBM_GETPOS, 0, 0));
  const int low = std::min(range.iLow, range.iHigh);
  const int high = std::max(range.iLow, range.iHigh);
  if (high <= low) return;
  const int clamped = std::clamp(pos, low, high);
  const auto style = GetWindowLongW(hwnd, GWL_STYLE);
  const bool vertical = (style & PBS_VERTICAL) != 0;
  const int length = vertical ? rc.bottom - rc.top : rc.right - rc.left;
  const int filled =
      static_cast<int>(static_cast<long long>(length) * (clamped - low) / (high - low));
  if (filled <= 0) return;

  const COLORREF bar = theme[Colour::progress_bar];
  const auto draw_piece = [&](RECT piece) {
    if (theme.aero && !vertical) {
      face(theme, dc, piece, bar, 0.45);
    } else {
      fill(dc, piece, bar);
    }
  };
  if (style & PBS_SMOOTH) {
    draw_piece(vertical ? RECT{rc.left, rc.bottom - filled, rc.right, rc.bottom}
                        : RECT{rc.left, rc.top, rc.left + filled, rc.bottom});
    return;
  }
  // Segmented: whole blocks two thirds as wide as the bar is high, two pixels apart.
  const int thickness = vertical ? rc.right - rc.left : rc.bottom - rc.top;
  const int block = std::max(3, thickness * 2 / 3);
  for (int at = 0; at < filled; at += block + 2) {
    const int end = std::min(at + block, length);
    draw_piece(vertical ? RECT{rc.left, rc.bottom - end, rc.right, rc.bottom - at}
                        : RECT{rc.left + at, rc.top, rc.left + end, rc.bottom});
  }
}

void release_paint_cache() {
  if (g_cache == nullptr) return;
  if (g_cache->first_bitmap) SelectObject(g_cache->dc.get(), g_cache->first_bitmap);
  delete g_cache;
  g_cache = nullptr;
}

bool paint_control_border(const Theme& theme, HWND hwnd, COLORREF inner) {
  const auto style = GetWindowLongW(hwnd, GWL_STYLE);
  const auto ex_style = GetWindowLongW(hwnd, GWL_EXSTYLE);
  if (style & (WS_VSCROLL | WS_HSCROLL)) return false;
  if (!(style & WS_BORDER) && !(ex_style & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE))) return false;

  RECT window;
  GetWindowRect(hwnd, &window);
  POINT client_origin{0, 0};
  ClientToScreen(hwnd, &client_origin);
  RECT client;
  GetClientRect(hwnd, &client);
  OffsetRect(&client, client_origin.x - window.left, client_origin.y - window.top);
  const RECT whole{0, 0, window.right - window.left, window.bottom - window.top};

  const handles::WindowDc dc(hwnd, GetWindowDC(hwnd));
  if (!dc) return false;
  ExcludeClipRect(dc.get(), client.left, client.top, client.right, client.bottom);
  fill(dc.get(), whole, inner);
  frame(dc.get(), whole, theme[Colour::edit_border]);
  return true;
}

bool caption_layout(HWND hwnd, CaptionLayout& layout) {
  const auto style = GetWindowLongW(hwnd, GWL_STYLE);
  if ((style & WS_CAPTION) != WS_CAPTION || (style & WS_CHILD) || GetMenu(hwnd)) return false;
  if (style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) return false;
  RECT window;
  GetWindowRect(hwnd, &window);
  POINT client_origin{0, 0};
  ClientToScreen(hwnd, &client_origin);
  const int border = client_origin.x - window.left;
  const int client_top = client_origin.y - window.top;
  const int width = window.right - window.left;
  if (border < 0 || client_top - border < 8 || width < 2 * border + 16) return false;
  layout.caption = {border, border, width - border, client_top};
  layout.close_box = {};
  if (style & WS_SYSMENU) {
    const int h = client_top - border;
    layout.close_box = {width - border - h + 1, border + 2, width - border - 2, client_top - 2};
  }
  return true;
}

void paint_frame(const Theme& theme, HWND hwnd, bool active, bool close_pressed) {
  CaptionLayout layout;
  if (!caption_layout(hwnd, layout)) return;
  RECT window;
  GetWindowRect(hwnd, &window);
  const RECT whole{0, 0, window.right - window.left, window.bottom - window.top};
  POINT client_origin{0, 0};
  ClientToScreen(hwnd, &client_origin);
  RECT client;
  GetClientRect(hwnd, &client);
  OffsetRect(&client, client_origin.x - window.left, client_origin.y - window.top);

  const handles::WindowDc window_dc_owner(hwnd, GetWindowDC(hwnd));
  const HDC window_dc = window_dc_owner.get();
  if (!window_dc) return;
  ExcludeClipRect(window_dc, client.left, client.top, client.right, client.bottom);
  {
    // Only the caption band is buffered; the frame sides are plain fills.
    const COLORREF frame_colour = theme[Colour::frame];
    const COLORREF caption_colour =
        active ? theme[Colour::caption_active] : theme[Colour::caption_inactive];
    fill(window_dc, whole, active ? frame_colour : blend(frame_colour, caption_colour, 0.5));
    RECT inner = whole;
    InflateRect(&inner, -1, -1);
    frame(window_dc, inner, blend(caption_colour, kWhite, 0.12));

    const RECT band{layout.caption.left, layout.caption.top, layout.caption.right,
                    layout.caption.bottom};
    BufferedDc buffer(window_dc, band);
    HDC dc = buffer.get();
    if (!dc) return;
    if (theme.aero) {
      face(theme, dc, band, caption_colour, 0.16);
    } else {
      fill(dc, band, caption_colour);
    }

    int text_left = band.left + 4;
    auto icon = reinterpret_cast<HICON>(SendMessageW(hwnd, WM_GETICON, ICON_SMALL2, 0));
    if (!icon) icon = reinterpret_cast<HICON>(GetClassLongPtrW(hwnd, GCLP_HICONSM));
    if (!icon) icon = reinterpret_cast<HICON>(GetClassLongPtrW(hwnd, GCLP_HICON));
    const int band_h = band.bottom - band.top;
    if (icon && (GetWindowLongW(hwnd, GWL_STYLE) & WS_SYSMENU)) {
      const int size = std::min(16, band_h - 2);
      DrawIconEx(dc, band.left + 3, band.top + (band_h - size) / 2, icon, size, size, 0, nullptr,
                 DI_NORMAL);
      text_left = band.left + 3 + size + 5;
    }

    const COLORREF text = theme[Colour::caption_text];
    if (!IsRectEmpty(&layout.close_box)) {
      const RECT& box = layout.close_box;
      const COLORREF box_face =
          close_pressed ? theme[Colour::button_pressed] : blend(caption_colour, kWhite, 0.14);
      rounded_face(theme, dc, box, box_face, blend(caption_colour, text, 0.35), 5);
      const COLORREF cross = close_pressed ? theme[Colour::button_text] : text;
      SetDCPenColor(dc, cross);
      SelectGuard pen(dc, GetStockObject(DC_PEN));
      const int cx = (box.left + box.right) / 2;
      const int cy = (box.top + box.bottom) / 2;
      const int r = std::max(2L, std::min(box.right - box.left, box.bottom - box.top) / 4);
      for (int d = 0; d < 2; ++d) {
        MoveToEx(dc, cx - r + d, cy - r, nullptr);
        LineTo(dc, cx + r + 1 + d, cy + r + 1);
        MoveToEx(dc, cx - r + d, cy + r, nullptr);
        LineTo(dc, cx + r + 1 + d, cy - r - 1);
      }
    }

    const WindowText title(hwnd);
    RECT text_rc{text_left, band.top,
                 IsRectEmpty(&layout.close_box) ? band.right - 4 : layout.close_box.left - 4,
                 band.bottom};
    SelectGuard font(dc, theme.caption_font() ? static_cast<HGDIOBJ>(theme.caption_font())
                                              : GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, active ? text : blend(text, caption_colour, 0.15));
    DrawTextW(dc, title.c_str(), title.size(), &text_rc,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
  }
}

}  // namespace skinlib
