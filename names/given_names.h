#pragma once
// The given-name generator: one random Chinese given name by sex and length, from four constant
// lists built into the program.

#include <cstdint>
#include <optional>
#include <string>

#include "names/random_source.h"

namespace names {

// `男女名系数`: 1 male, 2 female, 0 or omitted both. `单双名系数`: 1 one-character, 2
// two-character, 0 or omitted both. Reseeds `随机源` first, then draws once over the
// chosen lists joined in order. A selector outside 0..2 shows a message box (caption
// "取姓名模块出错：", style 48) and gives "错误". One-character names carry two leading spaces.
std::string 取姓名(RandomSource& 随机源, std::optional<std::int32_t> 男女名系数 = std::nullopt,
                   std::optional<std::int32_t> 单双名系数 = std::nullopt);

}  // namespace names
