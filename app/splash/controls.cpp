/*
 * Implements the splash window's custom child controls. The timer, label and picture box register
 * their own window classes and bind to their windows through control_of, which hands the window to
 * the object's owner at WM_NCCREATE and takes it back at WM_NCDESTROY. The progress bar wraps the
 * common control and is not bound. Each create refuses a second window while one exists. State set
 * before the window exists, such as a period, a font or a picture, is applied as the window is
 * made, and scale changes rebuild the font and the picture and repaint.
 */
#include "app/splash/controls.h"

#include <commctrl.h>

#include <vector>

#include "app/picture/gif_decoder.h"
#include "app/picture/scaled_picture.h"
#include "app/runtime/handler_guard.h"
#include "app/runtime/program.h"
#include "app/runtime/scaling.h"
#include "app/runtime/window_class.h"
#include "text/gbk.h"

namespace app {
namespace {

constexpr wchar_t kTimerClass[] = L"LiutingNamerTimer";
constexpr wchar_t kTransparentLabelClass[] = L"LiutingNamerTransparentLabel";
constexpr wchar_t kPictureBoxClass[] = L"LiutingNamerPictureBox";

// The object of a control window (bound_object), whose own owner of the window follows it: it
// takes the window when it is made and lets go of it when it is destroyed, so that the object
// destroys a window still there when it goes itself.
template <typename Control>
Control* control_of(HWND window, UINT message, LPARAM lparam,
                    handles::UniqueWindow Control::*handle) {
  // bound_object gives null for messages before WM_NCCREATE, and each procedure passes those to
  // the default procedure.
  Control* const self = bound_object<Control>(window, message, lparam);
  if (self == nullptr) return nullptr;
  // Taking the handle here, inside CreateWindowExW, is what fills window_ for create, which does
  // not use the handle that call returns.
  if (message == WM_NCCREATE) (self->*handle).reset(window);
  // The window is already being destroyed, so the owner lets go of it and does not destroy it a
  // second time when the object goes.
  if (message == WM_NCDESTROY) (void)(self->*handle).release();
  return self;
}

// The row's id becomes the child's control identifier, and `self` reaches WM_NCCREATE as
// lpCreateParams; a null `self` leaves the window unbound.
HWND create_child(const wchar_t* window_class, DWORD style, DWORD extended, HWND parent,
                  const ControlRow& row, void* self) {
  return CreateWindowExW(extended, window_class, L"", WS_CHILD | style, row.left, row.top,
                         row.width, row.height, parent,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(row.id)), instance(), self);
}

}  // namespace

// ---- FormTimer ----

HWND FormTimer::create(HWND parent, const ControlRow& row) {
  // Registering before the check costs little after the first call, because register_window_class
  // returns at once for a class the process already has.
  register_window_class(kTimerClass, &FormTimer::procedure);
  // A timer that already has a window makes no second one and returns null.
  if (window_) return nullptr;
  // The handle arrives through control_of at WM_NCCREATE, not through this return value, so
  // window_ is the thing tested next.
  create_child(kTimerClass, 0, 0, parent, row, this);  // never visible
  // A period stored earlier by set_period, while there was no window yet, starts here.
  if (window_ && period_ > 0) start();
  return window_.get();
}

void FormTimer::set_period(int milliseconds) {
  // Negative periods count as 0 (stopped): set_period(-5) stores 0, and does nothing at all if the
  // timer is already stopped.
  if (milliseconds < 0) milliseconds = 0;
  if (milliseconds == period_) return;
  period_ = milliseconds;
  // Without a window only the period is stored; create starts the timer later.
  if (!window_) return;
  // Killing first lets a new period replace the old one; KillTimer on a timer that was never set
  // just returns false.
  KillTimer(window_.get(), kTimerId);
  if (period_ > 0) start();
}

void FormTimer::start() {
  // SetTimer with the same window and id replaces a running timer of that id instead of adding a
  // second one; period_ is positive at every call here.
  SetTimer(window_.get(), kTimerId, static_cast<UINT>(period_), nullptr);
}

LRESULT CALLBACK FormTimer::procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  FormTimer* const self = control_of(window, message, lparam, &FormTimer::window_);
  if (self == nullptr) return DefWindowProcW(window, message, wparam, lparam);
  switch (message) {
    case WM_NCDESTROY:
      self->period_ = 0;  // the platform timer goes with the window; the timer is stopped
      break;
    case WM_TIMER: {
      // Ticks are dropped, not queued, while there is no current program or its handlers are not
      // allowed, and an empty on_tick_ is skipped; WM_TIMER is answered here in every case.
      Program* const program = Program::current();
      if (wparam == kTimerId && program != nullptr && program->handlers_allowed() &&
          self->on_tick_) {
        run_guarded([self] { self->on_tick_(); });
      }
      return 0;
    }
    default:
      break;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

// ---- StoredProgressBar ----

HWND StoredProgressBar::create(HWND parent, const ControlRow& row) {
  // A second create returns null and leaves the existing bar and its values as they are.
  if (window_) return nullptr;
  // The values go back to minimum 0, maximum 100 and position 0, which is what a freshly made
  // control shows.
  values_ = ProgressValues{};
  // Segmented (no PBS_SMOOTH), horizontal, the thin border of static items.
  window_.reset(create_child(PROGRESS_CLASSW, WS_VISIBLE | WS_CLIPSIBLINGS, WS_EX_STATICEDGE,
                             parent, row, nullptr));
  if (window_) {
    // The range is sent before the position, so that the control takes the position within the
    // range it shows.
    show_range();
    show_position();
  }
  return window_.get();
}

void StoredProgressBar::set_minimum(std::int64_t value) {
  // The value is stored clamped to 0..32767. A changed bound can move the displayed position, so
  // both are sent again; for example, minimum 1 after maximum 100, with position 0, shows range
  // 1..100 and position 1.
  values_.write_minimum(value);
  show_range();
  show_position();
}

void StoredProgressBar::set_maximum(std::int64_t value) {
  values_.write_maximum(value);
  show_range();
  show_position();
}

void StoredProgressBar::set_position(std::int64_t value) {
  // Only the position changes here, so the range is not sent again; for example, position 150 with
  // range 1..100 is stored as 150 and shown as 100.
  values_.write_position(value);
  show_position();
}

void StoredProgressBar::show_range() {
  HWND const window = window_.get();
  // Nothing is sent before create or after the parent has destroyed the control, but the stored
  // values still change.
  if (window == nullptr || !IsWindow(window)) return;
  // PBM_SETRANGE32 takes the low bound in wparam and the high one in lparam; displayed_low and
  // displayed_high swap a minimum that was written above the maximum.
  SendMessageW(window, PBM_SETRANGE32, static_cast<WPARAM>(values_.displayed_low()),
               static_cast<LPARAM>(values_.displayed_high()));
}

void StoredProgressBar::show_position() {
  HWND const window = window_.get();
  if (window == nullptr || !IsWindow(window)) return;
  const auto shown = static_cast<WPARAM>(values_.displayed_position());
  // The control repaints itself only when what it shows changes.
  if (SendMessageW(window, PBM_GETPOS, 0, 0) != static_cast<LRESULT>(shown)) {
    SendMessageW(window, PBM_SETPOS, shown, 0);
  }
}

// ---- TransparentLabel ----

HWND TransparentLabel::create(HWND parent, const ControlRow& row, int dpi) {
  register_window_class(kTransparentLabelClass, &TransparentLabel::procedure);
  if (window_) return nullptr;
  // The row text is GBK, and it is converted once here to the UTF-16 that DrawTextW draws.
  text_ = text::gbk_to_wide(row.text);
  // The font exists before the window, so the first WM_PAINT and WM_GETFONT already have it.
  make_font(dpi);
  create_child(kTransparentLabelClass, WS_VISIBLE, WS_EX_TRANSPARENT, parent, row, this);
  return window_.get();
}

void TransparentLabel::set_dpi(int dpi) {
  make_font(dpi);
  if (window_) InvalidateRect(window_.get(), nullptr, TRUE);
}

void TransparentLabel::make_font(int dpi) {
  LOGFONTW description{};
  // Rounded down: the label's 11 rows scale by their edges and may round down themselves (13 at
  // 125 %), and the glyphs must stay inside them.
  description.lfHeight = -(10 * dpi / kFormDpi);
  description.lfWeight = FW_NORMAL;
  description.lfCharSet = GB2312_CHARSET;  // no face name: the default face for that set
  // If CreateFontIndirectW fails, font_ holds null and paint falls back to the stock system font.
  font_.reset(CreateFontIndirectW(&description));
}

void TransparentLabel::paint() {
  const handles::PaintDc painting(window_.get());
  if (HDC const dc = painting.get()) {
    RECT area;
    GetClientRect(window_.get(), &area);
    const handles::SelectGuard font(
        dc, font_ ? static_cast<HGDIOBJ>(font_.get()) : GetStockObject(SYSTEM_FONT));
    SetBkMode(dc, TRANSPARENT);
    constexpr UINT kFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
    SetTextColor(dc, RGB(255, 255, 255));
    DrawTextW(dc, text_.c_str(), static_cast<int>(text_.size()), &area, kFormat);
    // The white pass stays visible one pixel above and to the left of the black text drawn over
    // it.
    OffsetRect(&area, 1, 1);
    SetTextColor(dc, RGB(0, 0, 0));
    DrawTextW(dc, text_.c_str(), static_cast<int>(text_.size()), &area, kFormat);
  }
}

LRESULT CALLBACK TransparentLabel::procedure(HWND window, UINT message, WPARAM wparam,
                                             LPARAM lparam) {
  TransparentLabel* const self = control_of(window, message, lparam, &TransparentLabel::window_);
  if (self == nullptr) return DefWindowProcW(window, message, wparam, lparam);
  switch (message) {
    case WM_ERASEBKGND:
      return 1;  // no background: what lies beneath stays
    case WM_PAINT:
      self->paint();
      return 0;
    case WM_GETFONT:
      // The label's own font is returned, or null when it could not be made.
      return reinterpret_cast<LRESULT>(self->font_.get());
    default:
      break;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

// ---- PictureBox ----

HWND PictureBox::create(HWND parent, const ControlRow& row, std::span<const unsigned char> gif,
                        int dpi) {
  register_window_class(kPictureBoxClass, &PictureBox::procedure);
  if (window_) return nullptr;
  // Only the span is kept, so the GIF bytes must outlive the box, because every scale change
  // decodes them again.
  gif_ = gif;
  make_picture(dpi);
  create_child(kPictureBoxClass, WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, parent, row,
               this);
  return window_.get();
}

void PictureBox::set_dpi(int dpi) {
  make_picture(dpi);
  if (window_) InvalidateRect(window_.get(), nullptr, TRUE);
}

void PictureBox::make_picture(int dpi) {
  // Everything is cleared first, so any failure below leaves no picture and paint shows only the
  // button face.
  picture_.reset();
  picture_width_ = 0;
  picture_height_ = 0;
  picture::Bitmap bitmap;
  if (picture::decode_gif(gif_, bitmap) == picture::GifError::none) {
    // At the form's own DPI the decoded size is used as it is.
    if (dpi != kFormDpi) bitmap = picture::scale_to_dpi(bitmap, dpi);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = bitmap.width;
    info.bmiHeader.biHeight = -bitmap.height;  // rows top to bottom, as decoded
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    // bits points at the section's pixel memory, which the loop below fills directly, one 32-bit
    // word per pixel.
    picture_.reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (picture_ && bits != nullptr) {
      auto* out = static_cast<std::uint32_t*>(bits);
      // Pixels are written in decoded order, from the top row down, to match the negative height;
      // for example, r 255, g 128, b 0 becomes 0x00FF8000.
      for (const picture::Rgb& pixel : bitmap.pixels) {
        *out++ = (std::uint32_t{pixel.r} << 16) | (std::uint32_t{pixel.g} << 8) | pixel.b;
      }
      picture_width_ = bitmap.width;
      picture_height_ = bitmap.height;
    } else {
      // A section without pixel memory is dropped, so paint blits only a complete picture.
      picture_.reset();
    }
  }
}

void PictureBox::paint() {
  const handles::PaintDc painting(window_.get());
  HDC const dc = painting.get();
  if (dc == nullptr) return;
  RECT area;
  GetClientRect(window_.get(), &area);
  // The whole client area is filled here because WM_ERASEBKGND is skipped; the picture then covers
  // only its own size from the top-left corner.
  FillRect(dc, &area, GetSysColorBrush(COLOR_BTNFACE));
  if (!picture_) return;
  // The picture is selected into a memory DC so that BitBlt can copy picture_width_ ×
  // picture_height_ pixels; anything beyond the box is clipped.
  const handles::UniqueDc memory(CreateCompatibleDC(dc));
  if (!memory) return;
  const handles::SelectGuard selected(memory.get(), picture_.get());
  BitBlt(dc, 0, 0, picture_width_, picture_height_, memory.get(), 0, 0, SRCCOPY);
}

LRESULT CALLBACK PictureBox::procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  PictureBox* const self = control_of(window, message, lparam, &PictureBox::window_);
  if (self == nullptr) return DefWindowProcW(window, message, wparam, lparam);
  switch (message) {
    case WM_ERASEBKGND:
      return 1;  // painting covers the whole box
    case WM_PAINT:
      self->paint();
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace app
