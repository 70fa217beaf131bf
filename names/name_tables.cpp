/*
 * Keeps NameState's four lists behind a pointer, so they can be created, filled and released apart
 * from the random source. 创建名表 must come before 填充名表 and before the list accessors, which
 * dereference lists_ without a test.
 */
#include "names/name_tables.h"

#include <new>
#include <span>
#include <string_view>
#include <utility>

#include "platform/host.h"

namespace names {
namespace {

void fill(名表& list, std::span<const std::string_view> texts) {
  for (std::int32_t i = 1; i <= list.长度(); ++i) {
    // Reading texts at i - 1 relies on each list having been created at its source's length.
    list.存(i, texts[static_cast<std::size_t>(i - 1)]);
  }
}

}  // namespace

struct NameState::Lists {
  名表 复姓{k复姓数};
  名表 单姓{k单姓数};
  名表 武侠女名{k武侠女名数};
  名表 武侠男名{k武侠男名数};
};

NameState::NameState(TickSource ticks) : random_(std::move(ticks)) {}
NameState::~NameState() = default;

名表& NameState::复姓表() {
  return lists_->复姓;
}
名表& NameState::单姓表() {
  return lists_->单姓;
}
名表& NameState::武侠男名表() {
  return lists_->武侠男名;
}
名表& NameState::武侠女名表() {
  return lists_->武侠女名;
}

void NameState::创建名表() {
  try {
    // A second call replaces the lists, and the old ones and their texts are released.
    lists_ = std::make_unique<Lists>();
  } catch (const std::bad_alloc&) {
    // The reported size is that of the Lists object alone, not of the texts stored later.
    platform::内存不足(sizeof(Lists));
  }
}

void NameState::填充名表() {
  fill(lists_->复姓, embedded::复姓表);
  fill(lists_->单姓, embedded::单姓表);
  fill(lists_->武侠男名, embedded::武侠男名表);
  fill(lists_->武侠女名, embedded::武侠女名表);
}

void NameState::释放名表() {
  lists_.reset();
}

}  // namespace names
