#pragma once
// Owners for GDI objects and device contexts, and the guard that puts back what a DC had
// selected.

#include <windows.h>

#include "handles/unique_handle.h"

namespace handles {

using UniqueBrush = UniqueHandle<HandleTraits<HBRUSH, &DeleteObject>>;
using UniquePen = UniqueHandle<HandleTraits<HPEN, &DeleteObject>>;
using UniqueFont = UniqueHandle<HandleTraits<HFONT, &DeleteObject>>;
using UniqueBitmap = UniqueHandle<HandleTraits<HBITMAP, &DeleteObject>>;
using UniqueRegion = UniqueHandle<HandleTraits<HRGN, &DeleteObject>>;
// A DC the program made (CreateCompatibleDC, CreateDC): it is deleted.
using UniqueDc = UniqueHandle<HandleTraits<HDC, &DeleteDC>>;

// A DC lent by a window (GetDC, GetWindowDC): it is given back to that window.
class WindowDc {
 public:
  WindowDc(HWND window, HDC dc) noexcept : window_(window), dc_(dc) {}
  explicit WindowDc(HWND window) noexcept : WindowDc(window, GetDC(window)) {}
  WindowDc(WindowDc&& other) noexcept
      : window_(other.window_), dc_(std::exchange(other.dc_, nullptr)) {}
  WindowDc& operator=(WindowDc&&) = delete;
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  ~WindowDc() {
    if (dc_ != nullptr) ReleaseDC(window_, dc_);
  }

  HDC get() const noexcept { return dc_; }
  explicit operator bool() const noexcept { return dc_ != nullptr; }

 private:
  HWND window_;
  HDC dc_;
};

// The painting of one WM_PAINT: BeginPaint on making, EndPaint on leaving, always paired.
class PaintDc {
 public:
  explicit PaintDc(HWND window) noexcept : window_(window) { dc_ = BeginPaint(window_, &info_); }
  PaintDc(const PaintDc&) = delete;
  PaintDc& operator=(const PaintDc&) = delete;
  ~PaintDc() { EndPaint(window_, &info_); }

  HDC get() const noexcept { return dc_; }
  explicit operator bool() const noexcept { return dc_ != nullptr; }
  const RECT& area() const noexcept { return info_.rcPaint; }

 private:
  HWND window_;
  PAINTSTRUCT info_{};
  HDC dc_ = nullptr;
};

// Selects a GDI object into a device context and puts the old one back on leaving. Not for
// regions: selecting one returns no object to put back.
class SelectGuard {
 public:
  SelectGuard(HDC dc, HGDIOBJ object) noexcept : dc_(dc), old_(SelectObject(dc, object)) {}
  SelectGuard(const SelectGuard&) = delete;
  SelectGuard& operator=(const SelectGuard&) = delete;
  ~SelectGuard() {
    if (selected()) SelectObject(dc_, old_);
  }

  // False when the object could not be selected (the DC keeps what it had).
  bool selected() const noexcept { return old_ != nullptr && old_ != HGDI_ERROR; }

 private:
  HDC dc_;
  HGDIOBJ old_;
};

}  // namespace handles
