#include "names/naming.h"

#include "names/given_names.h"

namespace names {

// The order of the draws below is part of the behaviour: it fixes how the random stream is used.

std::string 随机姓取名(RandomSource& 随机源, const 名表& 姓氏表, std::int32_t 男女名系数) {
  const std::int32_t i = 随机源.区间随机(1, 姓氏表.长度());
  const std::string& surname = 姓氏表.读(i);
  return surname + 取姓名(随机源, 男女名系数);
}

std::string 指定姓取名(RandomSource& 随机源, std::string_view 姓氏, std::int32_t 男女名系数) {
  std::string name(姓氏);
  name += 取姓名(随机源, 男女名系数);
  return name;
}

std::string 武侠取名(RandomSource& 随机源, const 名表& 姓氏表, const 名表& 武侠名表,
                     bool 用指定姓氏, std::string_view 姓氏) {
  if (用指定姓氏) {
    const std::int32_t j = 随机源.区间随机(1, 武侠名表.长度());
    std::string name(姓氏);
    name += 武侠名表.读(j);
    return name;
  }
  const std::int32_t i = 随机源.区间随机(1, 姓氏表.长度());
  const std::int32_t j = 随机源.区间随机(1, 武侠名表.长度());
  std::string name = 姓氏表.读(i);
  name += 武侠名表.读(j);
  return name;
}

}  // namespace names
