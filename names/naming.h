#pragma once
// The three operations behind the main window's name buttons. Each returns a new text: a
// surname followed directly by a given name, byte for byte, with no separator or trimming. Every
// draw comes from `随机源`.

#include <cstdint>
#include <string>
#include <string_view>

#include "names/name_list.h"
#include "names/random_source.h"

namespace names {

// A random surname of `姓氏表` (drawn before 取姓名 reseeds), then 取姓名(男女名系数).
std::string 随机姓取名(RandomSource& 随机源, const 名表& 姓氏表, std::int32_t 男女名系数);

// The typed surname exactly as given (possibly empty), then 取姓名(男女名系数).
std::string 指定姓取名(RandomSource& 随机源, std::string_view 姓氏, std::int32_t 男女名系数);

// A surname (random from `姓氏表`, or `姓氏` when `用指定姓氏`), then a random entry of
// `武侠名表`. Never reseeds: it continues the stream of the latest seeding.
std::string 武侠取名(RandomSource& 随机源, const 名表& 姓氏表, const 名表& 武侠名表,
                     bool 用指定姓氏, std::string_view 姓氏);

}  // namespace names
