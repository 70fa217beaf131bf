/*
 * Writes to the POSIX descriptors, retrying interrupted and partial writes until every byte is
 * out.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "console/output.h"

namespace console {
namespace {

WriteResult write_all(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      // EPIPE arrives as an error only because SIGPIPE is ignored; it means the reader closed the
      // pipe.
      return errno == EPIPE ? WriteResult::closed : WriteResult::failed;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return WriteResult::written;
}

}  // namespace

void prepare_standard_streams() {
  std::signal(SIGPIPE, SIG_IGN);
}

bool standard_output_present() {
  // F_GETFD fails on a descriptor that is not open, so -1 means there is no standard output.
  return ::fcntl(STDOUT_FILENO, F_GETFD) != -1;
}

WriteResult write_standard_output(std::string_view bytes, Encoding) {
  return write_all(STDOUT_FILENO, bytes);
}

void write_standard_error(std::string_view utf8) {
  write_all(STDERR_FILENO, utf8);
}

}  // namespace console
