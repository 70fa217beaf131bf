#include "console/name_maker.h"

#include <unordered_set>

#include "data/embedded.h"
#include "names/naming.h"

namespace console {
namespace {

// A seed freezes the tick counter at it; without one, the platform's counter.
names::TickSource tick_source(const Options& options) {
  if (!options.seed) return {};
  return [ticks = *options.seed] { return ticks; };
}

template <class Texts>
void add_texts(std::unordered_set<std::string_view>& set, const Texts& texts) {
  for (const auto& text : texts) set.insert(text);
}

std::uint64_t different_texts(const names::名表& list) {
  std::unordered_set<std::string_view> set;
  for (std::int32_t i = 1; i <= list.长度(); ++i) set.insert(list.读(i));
  return set.size();
}

}  // namespace

NameMaker::NameMaker(const Options& options, std::optional<std::string> typed_surname)
    : kind_(options.kind),
      男女名系数_(options.sex == Sex::male ? 1 : 2),
      typed_surname_(std::move(typed_surname)),
      state_(tick_source(options)) {
  // As the main window is created: reseed, then fill the lists.
  state_.创建名表();
  state_.随机源().重设种子();
  state_.填充名表();
  const bool compound =
      kind_ == Kind::compound || (kind_ == Kind::wuxia && options.compound_surnames);
  姓氏表_ = compound ? &state_.复姓表() : &state_.单姓表();
  武侠名表_ = 男女名系数_ == 1 ? &state_.武侠男名表() : &state_.武侠女名表();
  surname_bytes_ = 姓氏表_->读(1).size();
}

MadeName NameMaker::split_after(std::size_t surname_bytes) {
  const std::string_view made = made_;
  return {made.substr(0, surname_bytes), made.substr(surname_bytes)};
}

MadeName NameMaker::next() {
  const std::int32_t sex = 男女名系数_;
  names::RandomSource& random = state_.随机源();
  switch (kind_) {
    case Kind::single:
    case Kind::compound:
      made_ = names::随机姓取名(random, *姓氏表_, sex);
      return split_after(surname_bytes_);
    case Kind::typed:
      made_ = names::指定姓取名(random, *typed_surname_, sex);
      return split_after(typed_surname_->size());
    case Kind::wuxia:
      if (!typed_surname_) {
        made_ = names::武侠取名(random, *姓氏表_, *武侠名表_, false, {});
        return split_after(surname_bytes_);
      }
      made_ = names::武侠取名(random, *姓氏表_, *武侠名表_, true, *typed_surname_);
      return split_after(typed_surname_->size());
  }
  return {};
}

std::uint64_t NameMaker::different_names() const {
  // A surname list's entries share one length, so surname and given name part the same way in
  // every name: different names are the different pairs.
  const std::uint64_t surnames = typed_surname_ ? 1 : different_texts(*姓氏表_);
  if (kind_ == Kind::wuxia) return surnames * different_texts(*武侠名表_);
  std::unordered_set<std::string_view> given;
  if (男女名系数_ == 1) {
    add_texts(given, embedded::男单名表);
    add_texts(given, embedded::男双名表);
  } else {
    add_texts(given, embedded::女单名表);
    add_texts(given, embedded::女双名表);
  }
  return surnames * given.size();
}

}  // namespace console
