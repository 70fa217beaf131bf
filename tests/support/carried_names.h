#pragma once
// Whether a name that the program shows is made of the carried lists: one surname, then one given
// name, nothing before, between or after. For the tests that see a name only as its text.

#include <algorithm>
#include <span>
#include <string_view>

#include "data/embedded.h"

namespace test_support {

using CarriedList = std::span<const std::string_view>;
using CarriedLists = std::span<const CarriedList>;

inline const CarriedList kSingleSurnames[] = {embedded::单姓表};
inline const CarriedList kCompoundSurnames[] = {embedded::复姓表};
inline const CarriedList kMaleGivenNames[] = {embedded::男单名表, embedded::男双名表};
inline const CarriedList kFemaleGivenNames[] = {embedded::女单名表, embedded::女双名表};
inline const CarriedList kMaleWuxiaNames[] = {embedded::武侠男名表};
inline const CarriedList kFemaleWuxiaNames[] = {embedded::武侠女名表};

inline bool in_any(std::string_view text, CarriedLists lists) {
  return std::ranges::any_of(
      lists, [text](CarriedList list) { return std::ranges::find(list, text) != list.end(); });
}

// `name` (GBK) is a surname of `surnames` followed directly by a given name of `given`.
inline bool is_carried_name(std::string_view name, CarriedLists surnames, CarriedLists given) {
  for (CarriedList list : surnames) {
    for (std::string_view surname : list) {
      if (name.starts_with(surname) && in_any(name.substr(surname.size()), given)) return true;
    }
  }
  return false;
}

}  // namespace test_support
