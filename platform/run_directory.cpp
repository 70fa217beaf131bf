#include "platform/run_directory.h"

#include <windows.h>

namespace platform {
namespace {

std::wstring executable_path() {
  // Long paths do not fit MAX_PATH; grow the buffer until the whole path fits.
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    if (path.size() >= 32768) return {};
    path.resize(path.size() * 2);
  }
}

std::wstring directory_of(const std::wstring& path) {
  const std::size_t cut = path.rfind(L'\\');
  return cut == std::wstring::npos ? std::wstring{} : path.substr(0, cut);
}

}  // namespace

const std::wstring& run_directory() {
  static const std::wstring directory = directory_of(executable_path());
  return directory;
}

}  // namespace platform
