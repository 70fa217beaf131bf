/*
 * Sends standard output and error on Windows: a console handle gets UTF-16 through WriteConsoleW
 * after the bytes are converted from the given code page, any other handle gets the bytes
 * unchanged through WriteFile, each looping until all is written.
 */
#include <windows.h>

#include <string>

#include "console/output.h"
#include "text/gbk.h"

namespace console {
namespace {

// WriteConsoleW is safest with moderate pieces.
constexpr std::size_t kConsolePiece = 8192;

bool is_console(HANDLE handle) {
  DWORD mode = 0;
  // GetConsoleMode succeeds only for console handles, so redirected files and pipes fail this
  // test.
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

WriteResult write_console(HANDLE console, std::wstring_view text) {
  while (!text.empty()) {
    const DWORD piece = static_cast<DWORD>(std::min(text.size(), kConsolePiece));
    DWORD written = 0;
    // A zero count counts as failure, so the loop cannot spin without progress.
    if (!WriteConsoleW(console, text.data(), piece, &written, nullptr) || written == 0) {
      return WriteResult::failed;
    }
    text.remove_prefix(written);
  }
  return WriteResult::written;
}

WriteResult write_file(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    // Pieces of at most 2^30 bytes keep each length within a DWORD.
    const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD written = 0;
    if (!WriteFile(file, bytes.data(), piece, &written, nullptr)) {
      const DWORD error = GetLastError();
      // Both errors mean the reading end of the pipe has gone.
      return error == ERROR_BROKEN_PIPE || error == ERROR_NO_DATA ? WriteResult::closed
                                                                  : WriteResult::failed;
    }
    bytes.remove_prefix(written);
  }
  return WriteResult::written;
}

WriteResult write_to(DWORD which, std::string_view bytes, UINT code_page) {
  HANDLE const handle = GetStdHandle(which);
  // No handle means the process has no such stream, which counts as closed rather than failed.
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return WriteResult::closed;
  if (is_console(handle)) return write_console(handle, text::to_wide(bytes, code_page));
  return write_file(handle, bytes);
}

}  // namespace

void prepare_standard_streams() {}

WriteResult write_standard_output(std::string_view bytes, Encoding encoding) {
  return write_to(STD_OUTPUT_HANDLE, bytes,
                  encoding == Encoding::gbk ? text::kGbkCodePage : text::kUtf8CodePage);
}

void write_standard_error(std::string_view utf8) {
  write_to(STD_ERROR_HANDLE, utf8, CP_UTF8);
}

}  // namespace console
