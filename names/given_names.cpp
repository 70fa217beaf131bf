/*
 * Picks one given name by validating the two selectors, gathering the embedded lists they allow,
 * drawing one position over their combined length, and walking the lists to find the one that
 * holds it. The draw is uniform over all entries, so a longer list is picked more often than a
 * shorter one.
 */
#include "names/given_names.h"

#include <array>
#include <span>
#include <string_view>

#include "data/embedded.h"
#include "names/name_list.h"
#include "platform/host.h"

namespace names {
namespace {

using List = std::span<const std::string_view>;

// Reads entry `index` (1-based) of a constant list, with the same bounds test as every list.
std::string_view entry(List list, std::int32_t index) {
  // Repeats 名表's bounds test, so a constant list fails with the same fatal errors 4 and 1; neither
  // call returns.
  if (index < 1) platform::运行时错误(platform::kIndexBelowOne, "数组成员引用下标必须大于等于1");
  if (static_cast<std::size_t>(index) > list.size()) {
    platform::运行时错误(platform::kIndexAboveLength, "数组成员引用下标超出定义范围");
  }
  return list[static_cast<std::size_t>(index - 1)];
}

std::string fault(std::string_view text) {
  platform::信息框(text, "取姓名模块出错：", 48);
  return "错误";
}

}  // namespace

std::string 取姓名(RandomSource& 随机源, std::optional<std::int32_t> 男女名系数,
                   std::optional<std::int32_t> 单双名系数) {
  随机源.重设种子();
  const std::int32_t sex = 男女名系数.value_or(0);
  const std::int32_t length = 单双名系数.value_or(0);
  if (sex < 0 || sex > 2) return fault("男女名系数只能为空、0、1、2四种可能");
  if (length < 0 || length > 2) return fault("单双名系数只能为空、0、1、2四种可能");

  // The candidate lists in the order they are joined.
  std::array<List, 4> candidates{};
  std::size_t count = 0;
  // A selector of 0 enables both of its halves, so every accepted pair of selectors leaves count
  // between 1 and 4.
  const bool male = sex != 2, female = sex != 1;
  const bool single = length != 2, twin = length != 1;
  if (male && single) candidates[count++] = embedded::男单名表;
  if (male && twin) candidates[count++] = embedded::男双名表;
  if (female && single) candidates[count++] = embedded::女单名表;
  if (female && twin) candidates[count++] = embedded::女双名表;

  std::int32_t total = 0;
  for (std::size_t i = 0; i < count; ++i) total += static_cast<std::int32_t>(candidates[i].size());

  // Worked draw: with lists of 3 and 5 entries, total is 8; r = 6 passes the first list (6 > 3),
  // becomes 3, and is read from the last list.
  std::int32_t r = 随机源.区间随机(1, total);
  // The last list stays out of the loop, so whatever r remains is read there, still under entry's
  // bounds test.
  for (std::size_t i = 0; i + 1 < count; ++i) {
    const auto size = static_cast<std::int32_t>(candidates[i].size());
    if (r <= size) return std::string(entry(candidates[i], r));
    r -= size;
  }
  return std::string(entry(candidates[count - 1], r));
}

}  // namespace names
