/*
 * Finds three newer system functions once, on first use, and keeps them in the library's shared
 * state. Where a function is missing, each caller falls back to the DC's or screen's DPI, to the
 * system-DPI metrics, or to doing nothing. release_system_libraries clears the DWM pointer and
 * unloads dwmapi.dll. Because looked_up stays set after that, the library is not loaded again.
 */
#include "skinlib/system.h"

#include "handles/gdi.h"
#include "handles/system_library.h"
#include "skinlib/library_state.h"

namespace skinlib {
namespace {

// From dwmapi.h, which MinGW's older headers lack: the frame policy and its two values.
constexpr DWORD kNonClientRenderingPolicy = 2;  // DWMWA_NCRENDERING_POLICY
constexpr int kPolicyUseWindowStyle = 0;        // DWMNCRP_USEWINDOWSTYLE
constexpr int kPolicyDisabled = 1;              // DWMNCRP_DISABLED

using handles::system_function;

SystemCalls& calls() {
  SystemCalls& c = library().system;
  if (c.looked_up) return c;
  // Set before the lookups, so a function that is missing is looked up only once and its pointer
  // stays null.
  c.looked_up = true;
  const HMODULE user32 = GetModuleHandleW(L"user32.dll");
  c.dpi_for_window = system_function<decltype(c.dpi_for_window)>(user32, "GetDpiForWindow");
  c.metrics_for_dpi =
      system_function<decltype(c.metrics_for_dpi)>(user32, "SystemParametersInfoForDpi");
  c.dwmapi = handles::load_system_library(L"dwmapi.dll");
  c.set_window_attribute =
      system_function<decltype(c.set_window_attribute)>(c.dwmapi.get(), "DwmSetWindowAttribute");
  return c;
}

UINT screen_dpi() {
  const handles::WindowDc screen(nullptr);
  const int dpi = screen ? GetDeviceCaps(screen.get(), LOGPIXELSY) : 0;
  // With no screen DC, or a zero reading, the default of 96 is used.
  return dpi > 0 ? static_cast<UINT>(dpi) : USER_DEFAULT_SCREEN_DPI;
}

}  // namespace

UINT window_dpi(HWND hwnd, HDC dc) {
  if (const auto dpi_for_window = calls().dpi_for_window) {
    // A zero answer (for example, for an invalid window) falls through to the DC.
    if (const UINT dpi = dpi_for_window(hwnd)) return dpi;
  }
  const int dpi = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 0;
  return dpi > 0 ? static_cast<UINT>(dpi) : screen_dpi();
}

bool nonclient_metrics(UINT dpi, NONCLIENTMETRICSW& metrics) {
  metrics = {};
  metrics.cbSize = sizeof metrics;
  const UINT system = screen_dpi();
  if (dpi != system) {
    if (const auto for_dpi = calls().metrics_for_dpi) {
      // Once the per-DPI function exists, its answer is final, with no fallback to the system
      // call.
      return for_dpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi) != FALSE;
    }
  }
  if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) return false;
  // Windows before 10 knows only the system's DPI: the font is scaled from it.
  if (dpi != system) {
    // For example, a caption lfHeight of -12 at system DPI 96, asked for at 144, becomes
    // MulDiv(-12, 144, 96) = -18.
    metrics.lfCaptionFont.lfHeight =
        MulDiv(metrics.lfCaptionFont.lfHeight, static_cast<int>(dpi), static_cast<int>(system));
  }
  return true;
}

void set_frame_drawn_by_library(HWND hwnd, bool by_library) {
  if (const auto set_attribute = calls().set_window_attribute) {
    const int policy = by_library ? kPolicyDisabled : kPolicyUseWindowStyle;
    set_attribute(hwnd, kNonClientRenderingPolicy, &policy, sizeof policy);
  }
}

void release_system_libraries() {
  SystemCalls& c = library().system;
  // Cleared before the module is released, so later calls skip the attribute instead of calling
  // into unloaded code.
  c.set_window_attribute = nullptr;
  c.dwmapi.reset();
}

}  // namespace skinlib
