// Stand-ins for SkinH_EL.dll, one source for three variants:
//   LTN_RECORDING  both exports, correct, recording what they receive;
//   LTN_NO_ATTACH  only SkinH_SetAero;
//   LTN_WRONG_POP  both exports remove the wrong number of bytes from the stack:
//                  SkinH_AttachRes too few, SkinH_SetAero too many.
// Each variant notes in the probe's log (LTN_SKIN_LOG) how it was unloaded: by FreeLibrary, or
// only at the process's end.
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "tests/skin/recording.h"

using skin_test::append_to_log;

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
  // A null `reserved` at detach means FreeLibrary took the last reference.
  if (reason == DLL_PROCESS_DETACH) {
    append_to_log(reserved == nullptr ? "library unloaded by FreeLibrary"
                                      : "library unloaded at process end");
  }
  return TRUE;
}

#if defined(LTN_RECORDING)

namespace {
skin_test::AttachRecord g_attach;
skin_test::AeroRecord g_aero;
}  // namespace

extern "C" {
__declspec(dllexport) int __stdcall SkinH_AttachRes(const unsigned char* data, std::int32_t size,
                                                    const char* text, std::int32_t a,
                                                    std::int32_t b, std::int32_t c) {
  ++g_attach.calls;
  g_attach.data = reinterpret_cast<std::uintptr_t>(data);
  g_attach.size = static_cast<std::uint32_t>(size);
  g_attach.text_empty = text != nullptr && text[0] == '\0';
  g_attach.numbers[0] = static_cast<std::uint32_t>(a);
  g_attach.numbers[1] = static_cast<std::uint32_t>(b);
  g_attach.numbers[2] = static_cast<std::uint32_t>(c);
  g_attach.copied = 0;
  if (data != nullptr && size > 0) {
    const auto count = static_cast<std::uint32_t>(size);
    g_attach.copied = count < skin_test::kRecordCapacity ? count : skin_test::kRecordCapacity;
    std::memcpy(g_attach.bytes, data, g_attach.copied);
  }
  return 0;
}
__declspec(dllexport) int __stdcall SkinH_SetAero(std::int32_t value) {
  ++g_aero.calls;
  g_aero.value = static_cast<std::uint32_t>(value);
  return 0;
}
__declspec(dllexport) const skin_test::AttachRecord* recorded_attach() {
  return &g_attach;
}
__declspec(dllexport) const skin_test::AeroRecord* recorded_aero() {
  return &g_aero;
}
}

#elif defined(LTN_NO_ATTACH)

extern "C" __declspec(dllexport) int __stdcall SkinH_SetAero(std::int32_t) {
  return 0;
}

#elif defined(LTN_WRONG_POP) && defined(__i386__)

// cdecl leaves all six arguments on the stack; a stdcall with two removes four bytes too many.
extern "C" {
__declspec(dllexport) int __cdecl SkinH_AttachRes(const unsigned char*, std::int32_t, const char*,
                                                  std::int32_t, std::int32_t, std::int32_t) {
  return 0;
}
__declspec(dllexport) int __stdcall SkinH_SetAero(std::int32_t, std::int32_t) {
  return 0;
}
}

#elif defined(LTN_WRONG_POP) && defined(__x86_64__)

// x64 callers own the stack; these return with the stack pointer 8 bytes too high
// (SkinH_AttachRes) and 8 bytes too low (SkinH_SetAero).
asm(R"(
    .text
    .globl SkinH_AttachRes
    .def SkinH_AttachRes; .scl 2; .type 32; .endef
SkinH_AttachRes:
    .intel_syntax noprefix
    xor eax, eax
    ret 8
    .globl SkinH_SetAero
    .def SkinH_SetAero; .scl 2; .type 32; .endef
SkinH_SetAero:
    pop r11
    sub rsp, 8
    xor eax, eax
    jmp r11
    .att_syntax prefix
    .section .drectve
    .ascii " -export:SkinH_AttachRes -export:SkinH_SetAero"
    .text
)");

#else
#error "choose a variant"
#endif
