/*
 * Redirects one of the main program's imported functions while an ImportHook lives. import_slot
 * walks the module's import descriptors and their name tables to find the address-table cell for
 * the name. The constructor saves that cell's value and then writes the replacement. The
 * destructor writes the saved value back only if a cell was found.
 */
#include "tests/skin/import_hook.h"

#include <cstring>

namespace skin_test {
namespace {

// The import table entry through which the program calls `function_name`, from whichever
// library it imports it.
AnyFunction* import_slot(const char* function_name) {
  auto* const base = reinterpret_cast<unsigned char*>(GetModuleHandleW(nullptr));
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& imports =
      nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  // A module without an import directory imports nothing, so no cell is found.
  if (imports.VirtualAddress == 0) return nullptr;
  for (auto* library =
           reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
       library->Name != 0; ++library) {
    // The names stay in the lookup table; the address table is overwritten at load.
    const DWORD lookup =
        library->OriginalFirstThunk != 0 ? library->OriginalFirstThunk : library->FirstThunk;
    const auto* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + lookup);
    auto* addresses = reinterpret_cast<IMAGE_THUNK_DATA*>(base + library->FirstThunk);
    for (; names->u1.AddressOfData != 0; ++names, ++addresses) {
      if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
      const auto* by_name =
          reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
      if (std::strcmp(reinterpret_cast<const char*>(by_name->Name), function_name) == 0) {
        // Returns the cell itself, not its value, so a write changes every later call through that
        // import.
        return reinterpret_cast<AnyFunction*>(&addresses->u1.Function);
      }
    }
  }
  return nullptr;
}

void write_slot(AnyFunction* slot, AnyFunction value) {
  DWORD protection = 0;
  // The table may sit on read-only pages; the old protection is kept in `protection` and restored
  // after the store.
  VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &protection);
  *slot = value;
  VirtualProtect(slot, sizeof *slot, protection, &protection);
}

}  // namespace

ImportHook::ImportHook(const char* function_name, AnyFunction replacement)
    : slot_(import_slot(function_name)) {
  if (!slot_) return;
  original_ = *slot_;
  write_slot(slot_, replacement);
}

ImportHook::~ImportHook() {
  if (slot_) write_slot(slot_, original_);
}

}  // namespace skin_test
