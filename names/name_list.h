#pragma once
// A name list: GBK texts addressed by a 1-based index, with a length fixed at creation. Every
// read and store checks its index before touching anything: below 1 is fatal error 4, above the
// length fatal error 1.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace names {

class 名表 {
 public:
  // A list of `长度` empty texts.
  explicit 名表(std::int32_t 长度);

  std::int32_t 长度() const { return static_cast<std::int32_t>(items_.size()); }
  const std::string& 读(std::int32_t 下标) const;
  // Replaces the element; the text it held is released.
  void 存(std::int32_t 下标, std::string_view 文本);

 private:
  std::size_t checked(std::int32_t 下标) const;
  std::vector<std::string> items_;
};

}  // namespace names
