/*
 * Gathers output in one block: room and advance fill it, flush hands it to write_standard_output,
 * and once a write stops, later blocks are dropped.
 */
#include "console/output.h"

#include <cstring>

namespace console {

Output::Output(Encoding encoding)
    : buffer_(std::make_unique<char[]>(kBlockSize)), encoding_(encoding) {}

void Output::append(std::string_view bytes) {
  while (!bytes.empty()) {
    // Half-block parts keep each room request small, so 3 MiB goes out as six 512 KiB copies.
    const std::size_t part = std::min(bytes.size(), kBlockSize / 2);
    char* const at = room(part);
    std::memcpy(at, bytes.data(), part);
    advance(at + part);
    bytes.remove_prefix(part);
  }
}

void Output::flush() {
  if (used_ > 0 && result_ == WriteResult::written) {
    result_ = write_standard_output({buffer_.get(), used_}, encoding_);
  }
  used_ = 0;
}

}  // namespace console
