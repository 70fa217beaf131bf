#include "console/name_maker.h"

#include <unordered_set>

#include "data/embedded.h"
#include "names/name_tables.h"
#include "names/naming.h"
#include "names/random_source.h"

namespace console {
namespace {

// The tick count that a seed freezes.
std::uint32_t g_frozen_ticks = 0;
std::uint32_t frozen_ticks() {
  return g_frozen_ticks;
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
      typed_(options.surname.has_value()),
      typed_surname_(std::move(typed_surname)) {
  if (options.seed) {
    g_frozen_ticks = *options.seed;
    names::set_tick_source(&frozen_ticks);
  }
  // As the main window is created: reseed, then fill the lists.
  names::创建名表();
  names::重设种子();
  names::填充名表();
  const bool compound =
      kind_ == Kind::compound || (kind_ == Kind::wuxia && options.compound_surnames);
  姓氏表_ = compound ? &names::复姓表() : &names::单姓表();
  武侠名表_ = 男女名系数_ == 1 ? &names::武侠男名表() : &names::武侠女名表();
  surname_bytes_ = 姓氏表_->读(1).size();
}

NameMaker::~NameMaker() {
  names::释放名表();
  names::set_tick_source(nullptr);
}

MadeName NameMaker::split_after_surname() {
  const std::string_view made = made_;
  return {made.substr(0, surname_bytes_), made.substr(surname_bytes_)};
}

MadeName NameMaker::next() {
  const std::int32_t sex = 男女名系数_;
  switch (kind_) {
    case Kind::single:
    case Kind::compound:
      made_ = names::随机姓取名(*姓氏表_, sex);
      return split_after_surname();
    case Kind::typed:
      typed_made_ = names::name_with_typed_surname(
          typed_surname_, [sex](std::string_view 姓氏) { return names::指定姓取名(姓氏, sex); });
      return {typed_made_.surname, typed_made_.given};
    case Kind::wuxia:
      if (!typed_) {
        made_ = names::武侠取名(*姓氏表_, *武侠名表_, false, {});
        return split_after_surname();
      }
      typed_made_ = names::name_with_typed_surname(typed_surname_, [this](std::string_view 姓氏) {
        return names::武侠取名(*姓氏表_, *武侠名表_, true, 姓氏);
      });
      return {typed_made_.surname, typed_made_.given};
  }
  return {};
}

std::uint64_t NameMaker::different_names() const {
  // A surname list's entries share one length, so surname and given name part the same way in
  // every name: different names are the different pairs.
  const std::uint64_t surnames = typed_ ? 1 : different_texts(*姓氏表_);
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
