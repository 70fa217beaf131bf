#include "skinlib/paint.h"

#include <commctrl.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <new>

#include "handles/gdi.h"
#include "skinlib/library_state.h"
#include "skinlib/system.h"

namespace skinlib {
namespace {

// A 32-bit top-down DIB section: the same pixels whatever DC asks for a buffer (a monochrome
// memory DC of WM_PRINTCLIENT included).
HBITMAP make_buffer_bitmap(int w, int h) {
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
}

// The memory DC and bitmap that the paints of the library draw into: made by the first paint,
// grown when a larger area asks, and kept until the library lets go of its windows.
struct PaintCache {
  handles::UniqueDc dc;
  handles::UniqueBitmap bitmap;  // selected into dc while both exist
  HGDIOBJ first_bitmap = nullptr;
  int width = 0, height = 0;
  DWORD thread = 0;
  bool busy = false;

  // Room for w x h; false (and the cache as it was) when it cannot be had.
  bool make_room(int w, int h) {
    if (!dc) {
      dc.reset(CreateCompatibleDC(nullptr));
      thread = GetCurrentThreadId();
      if (!dc) return false;
    }
    if (bitmap && w <= width && h <= height) return true;
    const int new_w = std::max(w, width), new_h = std::max(h, height);
    handles::UniqueBitmap bigger(make_buffer_bitmap(new_w, new_h));
    if (!bigger) return false;
    const HGDIOBJ old = SelectObject(dc.get(), bigger.get());
    if (old == nullptr || old == HGDI_ERROR) return false;  // the smaller one stays in use
    if (first_bitmap == nullptr) first_bitmap = old;
    bitmap = std::move(bigger);  // the smaller one, no longer selected, goes
    width = new_w;
    height = new_h;
    return true;
  }
};
PaintCache* g_cache = nullptr;  // made with the first paint (no static destructor at unload)

// A memory DC with a bitmap of its own, for a paint that cannot use the cache.
struct OwnBuffer {
  OwnBuffer(int w, int h)
      : dc(CreateCompatibleDC(nullptr)),
        bitmap(make_buffer_bitmap(w, h)),
        selection(dc.get(), bitmap.get()) {}
  HDC get() const { return dc && bitmap && selection.selected() ? dc.get() : nullptr; }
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
    if (c && !c->busy && (!c->dc || c->thread == GetCurrentThreadId()) && c->make_room(w, h)) {
      c->busy = true;
      cached_ = true;
      dc_ = c->dc.get();
    }
    if (!cached_) {
      own_.reset(new (std::nothrow) OwnBuffer(w, h));
      dc_ = own_ ? own_->get() : nullptr;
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

// A frame `width` pixels wide inside `rc`.
void frame(HDC dc, const RECT& rc, COLORREF c, int width = 1) {
  SetDCBrushColor(dc, c);
  const auto brush = static_cast<HBRUSH>(GetStockObject(DC_BRUSH));
  RECT ring = rc;
  for (int i = 0; i < width && !IsRectEmpty(&ring); ++i) {
    FrameRect(dc, &ring, brush);
    InflateRect(&ring, -1, -1);
  }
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
void face(const Look& look, HDC dc, const RECT& rc, COLORREF c, double sheen = 0.55) {
  if (!look.aero) {
    fill(dc, rc, c);
    return;
  }
  const int mid = rc.top + (rc.bottom - rc.top) * 9 / 20;
  vertical_gradient(dc, {rc.left, rc.top, rc.right, mid}, blend(c, kWhite, sheen),
                    blend(c, kWhite, sheen / 2));
  vertical_gradient(dc, {rc.left, mid, rc.right, rc.bottom}, c, blend(c, kBlack, 0.08));
}

// A face with rounded corners of `radius` (100 % design) and an outline one design pixel wide.
void rounded_face(const Look& look, HDC dc, const RECT& rc, COLORREF fill_colour, COLORREF border,
                  int radius) {
  const int r = look.px(radius);
  const handles::UniqueRegion region(
      CreateRoundRectRgn(rc.left, rc.top, rc.right + 1, rc.bottom + 1, r, r));
  // Clip regions are in device coordinates: correct for the buffer's origin.
  POINT origin;
  GetWindowOrgEx(dc, &origin);
  OffsetRgn(region.get(), -origin.x, -origin.y);
  SelectClipRgn(dc, region.get());
  face(look, dc, rc, fill_colour);
  SelectClipRgn(dc, nullptr);
  const int width = look.px(1);
  // A pen of one pixel draws on the outline; a wider one inside it.
  const handles::UniquePen wide(width > 1 ? CreatePen(PS_INSIDEFRAME, width, border) : nullptr);
  SetDCPenColor(dc, border);
  SelectGuard pen(dc, wide ? static_cast<HGDIOBJ>(wide.get()) : GetStockObject(DC_PEN));
  SelectGuard brush(dc, GetStockObject(NULL_BRUSH));
  RoundRect(dc, rc.left, rc.top, rc.right, rc.bottom, r, r);
}

// The dotted focus mark, as many dots thick as a design pixel is wide.
void focus_mark(const Look& look, HDC dc, RECT rc) {
  SetTextColor(dc, kBlack);
  for (int i = 0; i < look.px(1) && !IsRectEmpty(&rc); ++i) {
    DrawFocusRect(dc, &rc);
    InflateRect(&rc, -1, -1);
  }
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
HBRUSH parent_background(const Look& look, HWND hwnd, HDC dc) {
  HWND parent = GetParent(hwnd);
  auto brush = parent ? reinterpret_cast<HBRUSH>(SendMessageW(parent, WM_CTLCOLORSTATIC,
                                                              reinterpret_cast<WPARAM>(dc),
                                                              reinterpret_cast<LPARAM>(hwnd)))
                      : nullptr;
  return brush ? brush : look.theme.window_brush();
}

// The rectangle of tab `i` as the control lays it out; false when it has none.
bool tab_rect(HWND hwnd, int i, RECT& item) {
  return SendMessageW(hwnd, TCM_GETITEMRECT, static_cast<WPARAM>(i),
                      reinterpret_cast<LPARAM>(&item)) != FALSE;
}

// One tab over the page whose top edge is at `body_top`; the selected one stands out and opens
// into its page.
void paint_tab(const Look& look, HWND hwnd, HDC dc, int i, bool is_selected, int body_top) {
  RECT item;
  if (!tab_rect(hwnd, i, item)) return;
  if (is_selected) {
    InflateRect(&item, look.px(2), 0);
    item.top -= look.px(2);
  }
  item.bottom = body_top + look.px(1);
  const COLORREF face_colour = is_selected ? look[Colour::tab_selected] : look[Colour::tab];
  // Rounded at the top only: the lower corners lie under the page's frame line.
  RECT shape = item;
  shape.bottom += look.px(4);
  rounded_face(look, dc, shape, face_colour, look[Colour::tab_border], 6);
  const int line = look.px(1);
  const int below = body_top + look.px(5);  // down to where the rounded corners end
  if (is_selected) {
    // An accent line on top, and no frame line between the tab and its page.
    fill(dc, {item.left + look.px(2), item.top, item.right - look.px(2), item.top + look.px(2)},
         look[Colour::accent]);
    fill(dc, {item.left + line, body_top - line, item.right - line, below}, look[Colour::window]);
    fill(dc, {item.left + line, body_top - line, item.right - line, body_top},
         blend(face_colour, look[Colour::window], 0.5));
  } else {
    fill(dc, {item.left, body_top, item.right, body_top + line}, look[Colour::tab_border]);
    fill(dc, {item.left + line, body_top + line, item.right - line, below}, look[Colour::window]);
  }
  wchar_t text[256] = {};
  TCITEMW info{};
  info.mask = TCIF_TEXT;
  info.pszText = text;
  info.cchTextMax = 255;
  SendMessageW(hwnd, TCM_GETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&info));
  SetTextColor(dc, look[Colour::tab_text]);
  RECT text_rc = item;
  text_rc.bottom = body_top;
  if (!is_selected) text_rc.top += line;
  DrawTextW(dc, info.pszText ? info.pszText : text, -1, &text_rc,
            DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  if (is_selected && GetFocus() == hwnd && !focus_hidden(hwnd)) {
    RECT focus_rc = text_rc;
    InflateRect(&focus_rc, -look.px(3), -look.px(3));
    focus_mark(look, dc, focus_rc);
  }
}

// A window's rectangle and its client area's, both in window coordinates.
struct WindowGeometry {
  RECT whole{};
  RECT client{};
};
WindowGeometry window_geometry(HWND hwnd) {
  RECT window;
  GetWindowRect(hwnd, &window);
  POINT client_origin{0, 0};
  ClientToScreen(hwnd, &client_origin);
  WindowGeometry g;
  g.whole = {0, 0, window.right - window.left, window.bottom - window.top};
  GetClientRect(hwnd, &g.client);
  OffsetRect(&g.client, client_origin.x - window.left, client_origin.y - window.top);
  return g;
}

// The close box: a rounded face with a cross, as thick as two design pixels.
void paint_close_box(const Look& look, HDC dc, const RECT& box, COLORREF caption_colour,
                     bool pressed) {
  const COLORREF text = look[Colour::caption_text];
  const COLORREF box_face =
      pressed ? look[Colour::button_pressed] : blend(caption_colour, kWhite, 0.14);
  rounded_face(look, dc, box, box_face, blend(caption_colour, text, 0.35), 5);
  SetDCPenColor(dc, pressed ? look[Colour::button_text] : text);
  SelectGuard pen(dc, GetStockObject(DC_PEN));
  const int cx = (box.left + box.right) / 2;
  const int cy = (box.top + box.bottom) / 2;
  const int r = std::max<int>(look.px(2), std::min(box.right - box.left, box.bottom - box.top) / 4);
  for (int d = 0; d < look.px(2); ++d) {
    MoveToEx(dc, cx - r + d, cy - r, nullptr);
    LineTo(dc, cx + r + 1 + d, cy + r + 1);
    MoveToEx(dc, cx - r + d, cy + r, nullptr);
    LineTo(dc, cx + r + 1 + d, cy - r - 1);
  }
}

// The caption band: face, icon, close box and title, drawn into `dc` (a buffer of the band).
void paint_caption_band(const Look& look, HWND hwnd, HDC dc, const CaptionLayout& layout,
                        bool active, bool close_pressed) {
  const RECT& band = layout.caption;
  const COLORREF caption_colour =
      active ? look[Colour::caption_active] : look[Colour::caption_inactive];
  if (look.aero) {
    face(look, dc, band, caption_colour, 0.16);
  } else {
    fill(dc, band, caption_colour);
  }

  int text_left = band.left + look.px(4);
  auto icon = reinterpret_cast<HICON>(SendMessageW(hwnd, WM_GETICON, ICON_SMALL2, 0));
  if (!icon) icon = reinterpret_cast<HICON>(GetClassLongPtrW(hwnd, GCLP_HICONSM));
  if (!icon) icon = reinterpret_cast<HICON>(GetClassLongPtrW(hwnd, GCLP_HICON));
  const int band_h = band.bottom - band.top;
  if (icon && (GetWindowLongW(hwnd, GWL_STYLE) & WS_SYSMENU)) {
    const int size = std::min(look.px(16), band_h - look.px(2));
    DrawIconEx(dc, band.left + look.px(3), band.top + (band_h - size) / 2, icon, size, size, 0,
               nullptr, DI_NORMAL);
    text_left = band.left + look.px(3) + size + look.px(5);
  }
  if (!IsRectEmpty(&layout.close_box)) {
    paint_close_box(look, dc, layout.close_box, caption_colour, close_pressed);
  }

  const WindowText title(hwnd);
  RECT text_rc{text_left, band.top,
               (IsRectEmpty(&layout.close_box) ? band.right : layout.close_box.left) - look.px(4),
               band.bottom};
  const HFONT caption_font = look.theme.caption_font(look.dpi);
  SelectGuard font(
      dc, caption_font ? static_cast<HGDIOBJ>(caption_font) : GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  const COLORREF text = look[Colour::caption_text];
  SetTextColor(dc, active ? text : blend(text, caption_colour, 0.15));
  DrawTextW(dc, title.c_str(), title.size(), &text_rc,
            DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
}

}  // namespace

Look look_of(const Theme& theme, HWND hwnd) {
  return {theme, library().aero, window_dpi(hwnd)};
}

void paint_push_button(const Look& look, HWND hwnd, HDC target, const MouseState& mouse) {
  const BufferedDc buffer(target, hwnd);
  HDC dc = buffer.get();
  if (!dc) return;
  const RECT& rc = buffer.rect();
  const auto state = SendMessageW(hwnd, BM_GETSTATE, 0, 0);
  const bool enabled = IsWindowEnabled(hwnd);
  const bool pressed = (state & BST_PUSHED) != 0;
  const bool focused = (state & BST_FOCUS) != 0 || GetFocus() == hwnd;

  FillRect(dc, &rc, parent_background(look, hwnd, dc));
  COLORREF face_colour = look[Colour::button];
  if (pressed)
    face_colour = look[Colour::button_pressed];
  else if (mouse.hot && enabled)
    face_colour = look[Colour::button_hot];
  const COLORREF border =
      (mouse.hot || focused) && enabled ? look[Colour::accent] : look[Colour::button_border];
  rounded_face(look, dc, rc, face_colour, border, 6);

  RECT text_rc = rc;
  InflateRect(&text_rc, -look.px(3), -look.px(1));
  if (pressed) OffsetRect(&text_rc, look.px(1), look.px(1));
  const COLORREF text = look[Colour::button_text];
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
    InflateRect(&focus_rc, -look.px(3), -look.px(3));
    focus_mark(look, dc, focus_rc);
  }
}

void paint_check_box(const Look& look, HWND hwnd, HDC target, const MouseState& mouse) {
  const BufferedDc buffer(target, hwnd);
  HDC dc = buffer.get();
  if (!dc) return;
  const RECT& rc = buffer.rect();
  FillRect(dc, &rc, parent_background(look, hwnd, dc));
  const bool enabled = IsWindowEnabled(hwnd);
  const auto check = SendMessageW(hwnd, BM_GETCHECK, 0, 0);
  const auto state = SendMessageW(hwnd, BM_GETSTATE, 0, 0);

  const int side = look.px(13);
  const int top = (rc.bottom - rc.top - side) / 2;
  const RECT box{rc.left + look.px(1), top, rc.left + look.px(1) + side, top + side};
  COLORREF box_fill = look[Colour::edit];
  if (state & BST_PUSHED) box_fill = blend(box_fill, look[Colour::accent], 0.25);
  rounded_face(look, dc, box, box_fill,
               mouse.hot && enabled ? look[Colour::accent] : look[Colour::button_border], 4);
  if (check == BST_CHECKED) {
    SetDCPenColor(dc, look[Colour::check_mark]);
    SelectGuard pen(dc, GetStockObject(DC_PEN));
    // A tick two design pixels thick, drawn as that many offset strokes.
    for (int dy = 0; dy < look.px(2); ++dy) {
      const POINT tick[] = {{box.left + look.px(3), box.top + look.px(6) + dy},
                            {box.left + look.px(5), box.top + look.px(8) + dy},
                            {box.left + look.px(10), box.top + look.px(3) + dy}};
      Polyline(dc, tick, 3);
    }
  } else if (check == BST_INDETERMINATE) {
    const int inset = look.px(3);
    fill(dc, {box.left + inset, box.top + inset, box.right - inset, box.bottom - inset},
         look[Colour::check_mark]);
  }

  // The caption to the right of the box, centred vertically, wrapping when it must.
  SelectGuard font(dc, window_font(hwnd));
  const WindowText caption(hwnd);
  RECT text_rc{box.right + look.px(5), rc.top, rc.right, rc.bottom};
  RECT measure = text_rc;
  DrawTextW(dc, caption.c_str(), caption.size(), &measure, DT_WORDBREAK | DT_CALCRECT);
  const int height = measure.bottom - measure.top;
  text_rc.top = rc.top + std::max(0L, (rc.bottom - rc.top - height) / 2);
  text_rc.bottom = text_rc.top + height;
  SetBkMode(dc, TRANSPARENT);
  const COLORREF text = look[Colour::text];
  SetTextColor(dc, enabled ? text : blend(text, look[Colour::window], 0.55));
  DrawTextW(dc, caption.c_str(), caption.size(), &text_rc, DT_WORDBREAK);
  if (GetFocus() == hwnd && !focus_hidden(hwnd)) {
    const int margin = look.px(1);
    focus_mark(look, dc,
               {text_rc.left - margin, text_rc.top,
                std::min(rc.right, text_rc.left + (measure.right - measure.left) + margin),
                text_rc.bottom});
  }
}

void paint_tab_control(const Look& look, HWND hwnd, HDC target) {
  const BufferedDc buffer(target, hwnd);
  HDC dc = buffer.get();
  if (!dc) return;
  const RECT& rc = buffer.rect();
  FillRect(dc, &rc, parent_background(look, hwnd, dc));

  const int count = static_cast<int>(SendMessageW(hwnd, TCM_GETITEMCOUNT, 0, 0));
  const int selected = static_cast<int>(SendMessageW(hwnd, TCM_GETCURSEL, 0, 0));
  int body_top = rc.top;
  for (int i = 0; i < count; ++i) {
    RECT item;
    if (tab_rect(hwnd, i, item)) body_top = std::max<int>(body_top, item.bottom);
  }
  // The page: the skin's window colour inside a frame of the tab border colour.
  const RECT body{rc.left, body_top, rc.right, rc.bottom};
  fill(dc, body, look[Colour::window]);
  frame(dc, body, look[Colour::tab_border], look.px(1));

  SelectGuard font(dc, window_font(hwnd));
  SetBkMode(dc, TRANSPARENT);
  // The selected tab last, over its neighbours.
  for (int i = 0; i < count; ++i) {
    if (i != selected) paint_tab(look, hwnd, dc, i, false, body_top);
  }
  if (selected >= 0 && selected < count) paint_tab(look, hwnd, dc, selected, true, body_top);
}

void paint_progress_bar(const Look& look, HWND hwnd, HDC target) {
  const BufferedDc buffer(target, hwnd);
  HDC dc = buffer.get();
  if (!dc) return;
  const RECT& rc = buffer.rect();
  const COLORREF track = look[Colour::progress_track];
  if (look.aero) {
    vertical_gradient(dc, rc, blend(track, kBlack, 0.08), blend(track, kWhite, 0.2));
  } else {
    fill(dc, rc, track);
  }

  PBRANGE range{};
  SendMessageW(hwnd, PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
  const int pos = static_cast<int>(SendMessageW(hwnd, PBM_GETPOS, 0, 0));
  // In 64 bits: a range of PBM_SETRANGE32 may span all of int.
  const long long low = std::min(range.iLow, range.iHigh);
  const long long high = std::max(range.iLow, range.iHigh);
  if (high <= low) return;
  const long long clamped = std::clamp<long long>(pos, low, high);
  const auto style = GetWindowLongW(hwnd, GWL_STYLE);
  const bool vertical = (style & PBS_VERTICAL) != 0;
  const int length = vertical ? rc.bottom - rc.top : rc.right - rc.left;
  const int filled = static_cast<int>(length * (clamped - low) / (high - low));
  if (filled <= 0) return;

  const COLORREF bar = look[Colour::progress_bar];
  const auto draw_piece = [&](RECT piece) {
    if (look.aero && !vertical) {
      face(look, dc, piece, bar, 0.45);
    } else {
      fill(dc, piece, bar);
    }
  };
  if (style & PBS_SMOOTH) {
    draw_piece(vertical ? RECT{rc.left, rc.bottom - filled, rc.right, rc.bottom}
                        : RECT{rc.left, rc.top, rc.left + filled, rc.bottom});
    return;
  }
  // Segmented: whole blocks two thirds as wide as the bar is high, two design pixels apart.
  const int thickness = vertical ? rc.right - rc.left : rc.bottom - rc.top;
  const int block = std::max(look.px(3), thickness * 2 / 3);
  for (int at = 0; at < filled; at += block + look.px(2)) {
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

bool paint_control_border(const Look& look, HWND hwnd, COLORREF inner) {
  const auto style = GetWindowLongW(hwnd, GWL_STYLE);
  const auto ex_style = GetWindowLongW(hwnd, GWL_EXSTYLE);
  if (style & (WS_VSCROLL | WS_HSCROLL)) return false;
  if (!(style & WS_BORDER) && !(ex_style & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE))) return false;

  const WindowGeometry g = window_geometry(hwnd);
  const handles::WindowDc dc(hwnd, GetWindowDC(hwnd));
  if (!dc) return false;
  ExcludeClipRect(dc.get(), g.client.left, g.client.top, g.client.right, g.client.bottom);
  fill(dc.get(), g.whole, inner);
  // No wider than the border the system left around the client area.
  const int room = std::max<int>(1, std::min(g.client.left, g.client.top));
  frame(dc.get(), g.whole, look[Colour::edit_border], std::min(look.px(1), room));
  return true;
}

bool has_drawn_caption(HWND hwnd) {
  const auto style = GetWindowLongW(hwnd, GWL_STYLE);
  return (style & WS_CAPTION) == WS_CAPTION && !(style & WS_CHILD) && !GetMenu(hwnd) &&
         !(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
}

bool caption_layout(HWND hwnd, CaptionLayout& layout) {
  if (!has_drawn_caption(hwnd)) return false;
  const WindowGeometry g = window_geometry(hwnd);
  const int border = g.client.left;
  const int client_top = g.client.top;
  const int width = g.whole.right;
  const UINT dpi = window_dpi(hwnd);
  const auto px = [dpi](int at_96) { return MulDiv(at_96, static_cast<int>(dpi), 96); };
  if (border < 0 || client_top - border < px(8) || width < 2 * border + px(16)) return false;
  layout.caption = {border, border, width - border, client_top};
  layout.close_box = {};
  if (GetWindowLongW(hwnd, GWL_STYLE) & WS_SYSMENU) {
    const int h = client_top - border;
    layout.close_box = {width - border - h + px(1), border + px(2), width - border - px(2),
                        client_top - px(2)};
  }
  return true;
}

void paint_frame(const Look& look, HWND hwnd, bool active, bool close_pressed) {
  CaptionLayout layout;
  if (!caption_layout(hwnd, layout)) return;
  const WindowGeometry g = window_geometry(hwnd);
  const handles::WindowDc window_dc(hwnd, GetWindowDC(hwnd));
  if (!window_dc) return;
  ExcludeClipRect(window_dc.get(), g.client.left, g.client.top, g.client.right, g.client.bottom);
  // Only the caption band is buffered; the frame sides are plain fills.
  const COLORREF frame_colour = look[Colour::frame];
  const COLORREF caption_colour =
      active ? look[Colour::caption_active] : look[Colour::caption_inactive];
  fill(window_dc.get(), g.whole, active ? frame_colour : blend(frame_colour, caption_colour, 0.5));
  RECT inner = g.whole;
  InflateRect(&inner, -1, -1);
  frame(window_dc.get(), inner, blend(caption_colour, kWhite, 0.12),
        std::min<int>(look.px(1), std::max<int>(1, g.client.left - 1)));

  BufferedDc buffer(window_dc.get(), layout.caption);
  if (HDC dc = buffer.get()) paint_caption_band(look, hwnd, dc, layout, active, close_pressed);
}

}  // namespace skinlib
