#include "names/name_tables.h"

#include <memory>
#include <new>
#include <span>
#include <string_view>

#include "data/embedded.h"
#include "platform/host.h"

namespace names {
namespace {

// The four lists exist from program entry to the exit clean-up.
struct Tables {
  名表 复姓{k复姓数};
  名表 单姓{k单姓数};
  名表 武侠女名{k武侠女名数};
  名表 武侠男名{k武侠男名数};
};
std::unique_ptr<Tables> g_tables;

void fill(名表& list, std::span<const std::string_view> texts) {
  for (std::int32_t i = 1; i <= list.长度(); ++i) {
    list.存(i, texts[static_cast<std::size_t>(i - 1)]);
  }
}

}  // namespace

名表& 复姓表() {
  return g_tables->复姓;
}
名表& 单姓表() {
  return g_tables->单姓;
}
名表& 武侠男名表() {
  return g_tables->武侠男名;
}
名表& 武侠女名表() {
  return g_tables->武侠女名;
}
bool 名表已创建() {
  return g_tables != nullptr;
}

void 创建名表() {
  try {
    g_tables = std::make_unique<Tables>();
  } catch (const std::bad_alloc&) {
    platform::内存不足(sizeof(Tables));
  }
}

void 填充名表() {
  fill(g_tables->复姓, embedded::复姓表);
  fill(g_tables->单姓, embedded::单姓表);
  fill(g_tables->武侠男名, embedded::武侠男名表);
  fill(g_tables->武侠女名, embedded::武侠女名表);
}

void 释放名表() {
  g_tables.reset();
}

}  // namespace names
