// The skin format's checks as texts and whole values, for tools and tests; the library itself
// uses the allocation-free path of skin_format.cpp.
#include <vector>

#include "skinlib/lzma/lzma_decoder.h"
#include "skinlib/skin_format.h"

namespace skinlib {

ParseResult parse_skin_text(std::string_view text) {
  SkinView view;
  ParseFailure failure;
  if (!parse_skin_view(text, view, &failure)) {
    std::string error = failure.line ? "line " + std::to_string(failure.line) + ": " : "";
    error += failure.why;
    if (!failure.key.empty()) error += " " + std::string(failure.key);
    return {std::nullopt, error};
  }
  return {Skin{std::string(view.name), std::string(view.title), view.colours}, {}};
}

std::optional<std::string> unpack_skin(std::span<const std::uint8_t> block, std::string* error) {
  const auto reject = [error](std::string why) -> std::optional<std::string> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  UnpackError problem;
  const std::uint32_t size = container_text_size(block, &problem);
  // A size of 0 leaves the vector empty and keeps the header's error. Otherwise unpack_skin_into
  // overwrites `problem`.
  std::vector<std::uint8_t> text(size);
  int lzma_status = 0;
  if (size != 0) problem = unpack_skin_into(block, text, &lzma_status);
  switch (problem) {
    case UnpackError::none:
      return std::string(text.begin(), text.end());
    case UnpackError::truncated:
      return reject("container truncated");
    case UnpackError::not_a_container:
      return reject("not a skin container");
    case UnpackError::size_out_of_range:
      return reject("unpacked size out of range");
    case UnpackError::lzma:
      return reject(std::string("LZMA: ") +
                    lzma::status_text(static_cast<lzma::Status>(lzma_status)));
    case UnpackError::size_differs:
      break;
  }
  // Reached only through UnpackError::size_differs.
  return reject("unpacked size differs from the container's");
}

ParseResult load_skin(std::span<const std::uint8_t> block) {
  std::string error;
  // parse_skin_text copies everything it keeps, so the unpacked text may go when this returns.
  const auto text = unpack_skin(block, &error);
  if (!text) return {std::nullopt, error};
  return parse_skin_text(*text);
}

}  // namespace skinlib
