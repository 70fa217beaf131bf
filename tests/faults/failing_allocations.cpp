// The program with allocations that fail after a number of successes counted from its entry:
// LTN_ALLOCATIONS_BEFORE_FAILURE=N lets N allocations through and refuses every later one, as
// when memory has run out. Linked with --wrap=malloc and --wrap=WinMain, so the program's own
// objects are unchanged.
#include <windows.h>

#include <cstddef>
#include <cstdint>

extern "C" {

void* __real_malloc(std::size_t size);
int WINAPI __real_WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command, int show);

namespace {
bool g_counting = false;
std::uint64_t g_left = 0;
}  // namespace

void* __wrap_malloc(std::size_t size) {
  if (g_counting) {
    if (g_left == 0) return nullptr;
    --g_left;
  }
  return __real_malloc(size);
}

int WINAPI __wrap_WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command, int show) {
  wchar_t text[32];
  const DWORD length = GetEnvironmentVariableW(L"LTN_ALLOCATIONS_BEFORE_FAILURE", text, 32);
  if (length > 0 && length < 32) {
    for (DWORD i = 0; i < length && text[i] >= L'0' && text[i] <= L'9'; ++i) {
      g_left = g_left * 10 + static_cast<std::uint64_t>(text[i] - L'0');
    }
    g_counting = true;
  }
  return __real_WinMain(instance, previous, command, show);
}

}  // extern "C"
