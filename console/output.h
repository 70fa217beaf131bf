#pragma once
// Standard output in large blocks, and standard error for messages. On Windows, text for a
// console goes through the wide console API, so Chinese shows whatever the console's code page;
// redirected output gets the bytes in the chosen encoding.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "console/options.h"

namespace console {

enum class WriteResult : std::uint8_t { written, closed, failed };

// Writes `bytes` (in `encoding`) to standard output whole. `closed`: the reader has gone.
WriteResult write_standard_output(std::string_view bytes, Encoding encoding);

// Writes a UTF-8 message to standard error.
void write_standard_error(std::string_view utf8);

// The platform's set-up for writing: a closed pipe must be an error code, not a signal.
void prepare_standard_streams();

// Whether the process has a standard output at all (none when it was started without one).
bool standard_output_present();

class Output {
 public:
  static constexpr std::size_t kBlockSize = std::size_t{1} << 20;

  explicit Output(Encoding encoding);
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  // Where the next `bytes` (at most a small part of a block) go; whole records only, so a
  // block always ends at the end of a record. Commit what was written with `advance`.
  char* room(std::size_t bytes) {
    if (kBlockSize - used_ < bytes) flush();
    return buffer_.get() + used_;
  }
  void advance(const char* end) { used_ = static_cast<std::size_t>(end - buffer_.get()); }
  void append(std::string_view bytes);

  // Writes out what is buffered. Once the output has stopped, later writes are dropped.
  void flush();
  bool stopped() const { return result_ != WriteResult::written; }
  bool failed() const { return result_ == WriteResult::failed; }

 private:
  std::unique_ptr<char[]> buffer_;
  std::size_t used_ = 0;
  Encoding encoding_;
  WriteResult result_ = WriteResult::written;
};

}  // namespace console
