// SkinH_EL.dll: draws the windows of the program in a skin.
//
// SkinH_AttachRes decodes and parses a skin, then puts its window procedure in front of every
// window of the calling thread (skinned_window.cpp); a thread-local CBT hook does the same for the
// windows created later. The subclass answers the
// WM_CTLCOLOR* questions of window backgrounds, labels and edit boxes with the skin's colours,
// paints push buttons, check boxes, tab controls and progress bars itself, draws flat borders
// around edit boxes and progress bars, and draws frame and caption of captioned top-level
// windows. Whatever the program chose itself (a brush of its own, a null brush for a
// transparent label, a window shape) it keeps. SkinH_SetAero switches a glass sheen on the
// faces. No window region is ever touched and nothing is layered.
#include <windows.h>

#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <string_view>

#include "skinlib/library_state.h"
#include "skinlib/skin_format.h"
#include "skinlib/skinned_window.h"
#include "skinlib/theme.h"

namespace skinlib {
namespace {

alignas(LibraryState) unsigned char g_state_storage[sizeof(LibraryState)];
LibraryState* g_state = nullptr;

BOOL CALLBACK skin_child(HWND hwnd, LPARAM) {
  if (GetWindowThreadProcessId(hwnd, nullptr) == GetCurrentThreadId()) skin_window(hwnd);
  return TRUE;
}

BOOL CALLBACK skin_top_level(HWND hwnd, LPARAM) {
  skin_window(hwnd);
  EnumChildWindows(hwnd, skin_child, 0);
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
  if (code == HCBT_CREATEWND && library().theme) skin_window(reinterpret_cast<HWND>(wp));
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
  kNoSkin = 1,                // null block or no bytes: the system look stays
  kUnreadableOrTooLarge = 2,  // the block cannot be read, or is larger than any skin
  kBadSkin = 3,               // the block is not a whole, valid skin
  kNoHook = 4,                // the windows created later could not be followed
  kFailure = 5,               // anything else, out of memory included
};

bool hook_thread(DWORD thread) {
  LibraryState& lib = library();
  for (std::size_t i = 0; i < lib.hook_count; ++i) {
    if (lib.hooks[i].thread == thread) return true;
  }
  if (lib.hook_count == LibraryState::kMaxThreads) return false;
  handles::UniqueHook hook(SetWindowsHookExW(WH_CBT, cbt_proc, nullptr, thread));
  if (!hook) return false;
  lib.hooks[lib.hook_count++] = {thread, std::move(hook)};
  return true;
}

int attach(const unsigned char* data, std::int32_t size) {
  // The largest container worth reading: a skin's text is at most kMaxSkinText and packs smaller.
  constexpr std::int32_t kMaxBlock = 4 * 1024 * 1024;
  if (!data || size <= 0) return kNoSkin;
  if (size > kMaxBlock || !readable(data, static_cast<std::size_t>(size)))
    return kUnreadableOrTooLarge;
  const std::span<const std::uint8_t> block(data, static_cast<std::size_t>(size));
  UnpackError error;
  const std::uint32_t text_size = container_text_size(block, error);
  if (text_size == 0) return kBadSkin;
  const std::unique_ptr<std::uint8_t[]> text(new (std::nothrow) std::uint8_t[text_size]);
  if (!text) return kFailure;
  int lzma_status = 0;
  if (unpack_skin_into(block, {text.get(), text_size}, lzma_status) != UnpackError::none) {
    return kBadSkin;
  }
  SkinView skin;
  ParseFailure failure;
  if (!parse_skin_view({reinterpret_cast<const char*>(text.get()), text_size}, skin, failure)) {
    return kBadSkin;
  }

  LibraryState& lib = library();
  std::unique_ptr<Theme> theme(new (std::nothrow) Theme(skin.colours));
  if (!theme) return kFailure;
  theme->aero = lib.aero;
  const DWORD thread = GetCurrentThreadId();
  if (!hook_thread(thread)) return kNoHook;
  lib.theme = std::move(theme);
  EnumThreadWindows(thread, skin_top_level, 0);
  redraw_thread_windows();
  return kAttached;
}

// Puts every window back on its own window procedure; needed before the code goes away.
void detach_all() {
  LibraryState& lib = library();
  for (std::size_t i = 0; i < lib.hook_count; ++i) lib.hooks[i].hook.reset();
  lib.hook_count = 0;
  unskin_all_windows();
  lib.theme.reset();
}

}  // namespace

LibraryState& library() {
  return *g_state;
}

}  // namespace skinlib

// The exports are named by SkinH_EL.def alone, so that the i686 library shows exactly the two
// undecorated names and not also their stdcall spellings (SkinH_AttachRes@24).
extern "C" {

// Attaches a skin: `data`/`size` is a skin container. The text and the three integers are
// reserved (the program passes "" and 0, 0, 0). Returns 0 when the skin is attached; otherwise the
// windows keep their look. Nothing in the library throws: it is built without exceptions, and a
// failed allocation is a null pointer that leaves the system look.
int __stdcall SkinH_AttachRes(const unsigned char* data, std::int32_t size,
                              const char* /*reserved_text*/, std::int32_t /*reserved1*/,
                              std::int32_t /*reserved2*/, std::int32_t /*reserved3*/) {
  return skinlib::attach(data, size);
}

// Switches the glass sheen on (non-zero) or off, now and for a skin attached later.
int __stdcall SkinH_SetAero(std::int32_t on) {
  skinlib::LibraryState& lib = skinlib::library();
  lib.aero = on != 0;
  if (lib.theme) {
    lib.theme->aero = lib.aero;
    skinlib::redraw_thread_windows();
  }
  return 0;
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_ATTACH) {
    DisableThreadLibraryCalls(instance);
    // Never destroyed: see library().
    skinlib::g_state = new (skinlib::g_state_storage) skinlib::LibraryState;
  }
  // Unloaded while the process goes on: no window may keep calling into code that is gone.
  if (reason == DLL_PROCESS_DETACH && reserved == nullptr) skinlib::detach_all();
  return TRUE;
}

}  // extern "C"
