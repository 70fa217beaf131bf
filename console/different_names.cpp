/*
 * Stores each new name as one joined string in a hash set and lists pointers to those strings in
 * first-seen order, so names can be read back by index.
 */
#include "console/different_names.h"

namespace console {

DifferentNames::DifferentNames(std::size_t expected) {
  kept_.reserve(expected);
  order_.reserve(expected);
}

bool DifferentNames::add(const MadeName& name) {
  std::string key;
  key.reserve(name.surname.size() + 1 + name.given.size());
  key.append(name.surname).append(1, '\0').append(name.given);
  const auto [kept, added] = kept_.insert(std::move(key));
  // Elements of an unordered set keep their place when it grows.
  if (added) order_.push_back(&*kept);
  return added;
}

MadeName DifferentNames::operator[](std::size_t index) const {
  const std::string_view key = *order_[index];
  const std::size_t zero = key.find('\0');
  // The first zero byte marks where the surname ends; both views point into the kept string.
  return {key.substr(0, zero), key.substr(zero + 1)};
}

}  // namespace console
