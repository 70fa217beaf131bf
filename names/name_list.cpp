/*
 * Implements 名表 over a vector of std::string. checked turns 1-based indices into positions, and
 * allocation failures become the fatal out-of-memory error.
 */
#include "names/name_list.h"

#include <new>

#include "platform/host.h"

namespace names {

名表::名表(std::int32_t 长度) {
  // A zero or negative length gives an empty list, on which every index fails the bounds test.
  const std::size_t count = 长度 > 0 ? static_cast<std::size_t>(长度) : 0;
  try {
    items_.resize(count);
  } catch (const std::bad_alloc&) {
    platform::内存不足(count * sizeof(std::string));
  }
}

std::size_t 名表::checked(std::int32_t 下标) const {
  if (下标 < 1) platform::运行时错误(platform::kIndexBelowOne, "数组成员引用下标必须大于等于1");
  if (下标 > 长度())
    platform::运行时错误(platform::kIndexAboveLength, "数组成员引用下标超出定义范围");
  return static_cast<std::size_t>(下标 - 1);
}

const std::string& 名表::读(std::int32_t 下标) const {
  return items_[checked(下标)];
}

void 名表::存(std::int32_t 下标, std::string_view 文本) {
  std::string& item = items_[checked(下标)];
  try {
    item.assign(文本);
  } catch (const std::bad_alloc&) {
    // The reported size counts one byte beyond the text.
    platform::内存不足(文本.size() + 1);
  }
}

}  // namespace names
