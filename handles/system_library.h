#pragma once
// Windows' own DLLs, loaded from the system folder only (a DLL of that name beside the program
// or in the working directory is never loaded), and the functions of them that older systems
// lack, looked up at run time.

#include <windows.h>

#include "handles/unique_handle.h"

namespace handles {

// The system's DLL of that bare name (L"dwmapi.dll"); null where the system has none.
inline UniqueModule load_system_library(const wchar_t* name) {
  wchar_t path[MAX_PATH];
  const UINT folder = GetSystemDirectoryW(path, MAX_PATH);
  if (folder == 0 || folder + 1 + static_cast<UINT>(lstrlenW(name)) >= MAX_PATH) return {};
  path[folder] = L'\\';
  lstrcpyW(path + folder + 1, name);
  return UniqueModule(LoadLibraryW(path));
}

// The function `name` of a loaded module, as a `Function`; null where the module or the
// function is missing.
template <typename Function>
Function system_function(HMODULE module, const char* name) {
  if (module == nullptr) return nullptr;
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace handles
