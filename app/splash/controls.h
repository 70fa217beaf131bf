#pragma once
// The controls of the splash window that the common controls do not give as the program needs
// them: a timer of the form, a progress bar that keeps what was written to it, a transparent
// label and a picture box. Each is made by its window (Window::create_custom_control) as a child
// window and goes away with it.

#include <windows.h>

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "app/runtime/forms.h"
#include "app/splash/progress_values.h"
#include "handles/gdi.h"

namespace app {

// A timer of a form: one period in milliseconds, 0 meaning stopped. The platform timer belongs
// to a hidden child window of the timer's own, so that its ticks reach this timer whatever the
// window around it is doing (hidden, disabled, waiting in a modal open). Ticks call `on_tick`,
// but only while handlers may run.
class FormTimer {
 public:
  explicit FormTimer(std::function<void()> on_tick) : on_tick_(std::move(on_tick)) {}
  FormTimer(const FormTimer&) = delete;
  FormTimer& operator=(const FormTimer&) = delete;

  // Makes the hidden child window of `parent` at the row's place, stopped. Null on failure.
  HWND create(HWND parent, const ControlRow& row);

  // The same period again changes nothing; another positive period restarts the timer with it;
  // 0 (or less) stops it. A period set before the window exists takes effect when it is made.
  void set_period(int milliseconds);
  int period() const { return period_; }
  HWND window() const { return window_.get(); }

 private:
  static constexpr UINT_PTR kTimerId = 1;
  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  void start();

  std::function<void()> on_tick_;
  int period_ = 0;
  // Last, so that the window goes first, while the rest is still there to hear of it. The
  // parent's destruction takes it too; the owner then just lets go of it.
  handles::UniqueWindow window_;
};

// A progress bar common control (segmented, thin static edge) with the stored-value property of
// ProgressValues: reads give what was written, the control shows the derived range and position.
class StoredProgressBar {
 public:
  StoredProgressBar() = default;
  // The parent's destruction takes the control too, without a word to us (its procedure is the
  // system's): a window that is gone is let go of, not destroyed again.
  ~StoredProgressBar() {
    if (!IsWindow(window_.get())) window_.release();
  }
  StoredProgressBar(const StoredProgressBar&) = delete;
  StoredProgressBar& operator=(const StoredProgressBar&) = delete;

  // Makes the control at the row's place with minimum 0, maximum 100, position 0.
  HWND create(HWND parent, const ControlRow& row);

  void set_minimum(std::int64_t value);
  void set_maximum(std::int64_t value);
  void set_position(std::int64_t value);
  std::int32_t minimum() const { return values_.minimum; }
  std::int32_t maximum() const { return values_.maximum; }
  std::int32_t position() const { return values_.position; }
  const ProgressValues& values() const { return values_; }
  HWND window() const { return window_.get(); }

 private:
  void show_range();
  void show_position();

  ProgressValues values_;
  handles::UniqueWindow window_;
};

// A label that paints no background: its text goes over whatever lies beneath it, first in white
// in its rectangle, then in black one pixel right and down. One line, left-aligned, centred
// vertically, no prefix characters; character height 10 (-10) at 100 %, scaled with the window,
// weight 400, GB2312, no face name.
// It is transparent to its siblings (WS_EX_TRANSPARENT): they paint under it and are not clipped
// by it, so it must be repainted after they change (the splash window's 时钟2 does that).
class TransparentLabel {
 public:
  TransparentLabel() = default;
  TransparentLabel(const TransparentLabel&) = delete;
  TransparentLabel& operator=(const TransparentLabel&) = delete;

  // `row` is at the window's scale, `dpi`.
  HWND create(HWND parent, const ControlRow& row, int dpi);
  // The font made again for another scale.
  void set_dpi(int dpi);
  HWND window() const { return window_.get(); }
  HFONT font() const { return font_.get(); }

 private:
  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  void paint();
  void make_font(int dpi);

  std::wstring text_;
  handles::UniqueFont font_;
  handles::UniqueWindow window_;  // last: see FormTimer
};

// A borderless box with the button-face background and a GIF picture drawn once at its natural
// size (scaled with the window) from the top-left corner; what lies outside the box is cut off.
class PictureBox {
 public:
  PictureBox() = default;
  PictureBox(const PictureBox&) = delete;
  PictureBox& operator=(const PictureBox&) = delete;

  // An undecodable picture leaves the box empty (button face only). `row` is at the window's
  // scale, `dpi`.
  HWND create(HWND parent, const ControlRow& row, std::span<const unsigned char> gif, int dpi);
  // The picture made again for another scale.
  void set_dpi(int dpi);
  HWND window() const { return window_.get(); }

 private:
  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  void paint();
  void make_picture(int dpi);

  std::span<const unsigned char> gif_;
  handles::UniqueBitmap picture_;
  int picture_width_ = 0;
  int picture_height_ = 0;
  handles::UniqueWindow window_;  // last: see FormTimer
};

}  // namespace app
