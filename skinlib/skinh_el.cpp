// Placeholder library: accepts the calls and draws nothing yet.
#include <windows.h>

#include <cstdint>

extern "C" {
__declspec(dllexport) int __stdcall SkinH_AttachRes(const unsigned char*, std::int32_t, const char*,
                                                    std::int32_t, std::int32_t, std::int32_t) {
  return 0;
}
__declspec(dllexport) int __stdcall SkinH_SetAero(std::int32_t) {
  return 0;
}
}
