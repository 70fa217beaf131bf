/*
 * Finds the newer user32 and shcore functions by name and, where one is missing or fails, falls
 * back to an older call, ending at the screen's LOGPIXELSY. A window's dpi comes from
 * GetDpiForWindow, then its monitor, then the system. Frame sizes and the GUI font are derived
 * from the system dpi when no dpi-aware form serves.
 */
#include "app/runtime/dpi.h"

#include "app/runtime/scaling.h"
#include "handles/system_library.h"
#include "handles/unique_handle.h"

namespace app {
namespace {

// What DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2 and PROCESS_PER_MONITOR_DPI_AWARE stand for.
const HANDLE kPerMonitorAwareV2 = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4));
constexpr int kProcessPerMonitorAware = 2;
// The effective dpi: the scale chosen for the monitor, not its physical density.
constexpr int kMonitorEffectiveDpi = 0;

using handles::system_function;

template <typename Function>
Function user32_function(const char* name) {
  // GetModuleHandleW takes no reference, so nothing is freed here; user32 is loaded already, as
  // its functions are linked directly.
  return system_function<Function>(GetModuleHandleW(L"user32.dll"), name);
}

// shcore.dll (Windows 8.1 and later).
handles::UniqueModule load_shcore() {
  return handles::load_system_library(L"shcore.dll");
}

int system_dpi() {
  const handles::WindowDc screen(nullptr);
  // A failed screen context and a zero or negative reading both give kFormDpi.
  const int dpi = screen ? GetDeviceCaps(screen.get(), LOGPIXELSY) : kFormDpi;
  return dpi > 0 ? dpi : kFormDpi;
}

int monitor_dpi(HMONITOR monitor) {
  using GetDpiForMonitor = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
  const handles::UniqueModule shcore = load_shcore();
  if (const auto get = system_function<GetDpiForMonitor>(shcore.get(), "GetDpiForMonitor")) {
    UINT x = 0;
    UINT y = 0;
    // A failed call or a zero vertical dpi falls through to the system dpi.
    if (SUCCEEDED(get(monitor, kMonitorEffectiveDpi, &x, &y)) && y > 0) {
      return static_cast<int>(y);
    }
  }
  return system_dpi();
}

}  // namespace

void declare_dpi_awareness() {
  using SetContext = BOOL(WINAPI*)(HANDLE);
  if (const auto set = user32_function<SetContext>("SetProcessDpiAwarenessContext")) {
    // ERROR_ACCESS_DENIED means the awareness is already set, so no older call is tried.
    if (set(kPerMonitorAwareV2) || GetLastError() == ERROR_ACCESS_DENIED) return;
  }
  using SetAwareness = HRESULT(WINAPI*)(int);
  const handles::UniqueModule shcore = load_shcore();
  if (const auto set = system_function<SetAwareness>(shcore.get(), "SetProcessDpiAwareness")) {
    set(kProcessPerMonitorAware);  // E_ACCESSDENIED: already decided, by the manifest
    return;
  }
  // Only system awareness is offered here.
  SetProcessDPIAware();
}

int window_dpi(HWND window) {
  using GetDpiForWindow = UINT(WINAPI*)(HWND);
  if (const auto get = user32_function<GetDpiForWindow>("GetDpiForWindow")) {
    if (const UINT dpi = get(window); dpi > 0) return static_cast<int>(dpi);
  }
  // Windows 8.1 knows monitors of their own scale but not yet a window's.
  return monitor_dpi(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY));
}

int primary_dpi() {
  return monitor_dpi(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY));
}

SIZE outer_size(int width, int height, DWORD style, DWORD extended, int dpi) {
  RECT frame{0, 0, width, height};
  using AdjustForDpi = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
  const auto adjust = user32_function<AdjustForDpi>("AdjustWindowRectExForDpi");
  // Scaled from the system frame by dpi over the system's: at 144 against 96, a left edge of -8
  // becomes MulDiv(-8, 144, 96) = -12.
  if (adjust == nullptr || !adjust(&frame, style, FALSE, extended, static_cast<UINT>(dpi))) {
    // Before Windows 10 the frame is the system's, drawn at the system's scale: taken as it is
    // there, and scaled from it for any other dpi.
    RECT system_frame{0, 0, 0, 0};
    AdjustWindowRectEx(&system_frame, style, FALSE, extended);
    const int system = system_dpi();
    frame = {MulDiv(system_frame.left, dpi, system), MulDiv(system_frame.top, dpi, system),
             width + MulDiv(system_frame.right, dpi, system),
             height + MulDiv(system_frame.bottom, dpi, system)};
  }
  return SIZE{frame.right - frame.left, frame.bottom - frame.top};
}

handles::UniqueFont gui_font_for_dpi(int dpi) {
  // The stock font is made for the system's dpi at log-on.
  const int system = system_dpi();
  // An empty owner tells the caller to use the stock font.
  if (dpi == system) return {};
  LOGFONTW description{};
  if (GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof description, &description) == 0) {
    return {};
  }
  // MulDiv keeps the sign, so a negative character height stays a character height.
  description.lfHeight = MulDiv(description.lfHeight, dpi, system);
  description.lfWidth = MulDiv(description.lfWidth, dpi, system);
  return handles::UniqueFont(CreateFontIndirectW(&description));
}

void scale_frame_with_dpi(HWND window) {
  using EnableScaling = BOOL(WINAPI*)(HWND);
  // Absent on other systems, where nothing is done.
  if (const auto enable = user32_function<EnableScaling>("EnableNonClientDpiScaling")) {
    enable(window);
  }
}

}  // namespace app
