// A skin library that does nothing: the two exports of SkinH_EL.dll with their argument lists and
// stdcall, and no skin. The skin-cost benchmark puts it in a run folder before the program
// starts, so the program loads it instead of writing out its own.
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

}  // extern "C"
