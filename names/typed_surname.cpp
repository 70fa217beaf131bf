#include "names/typed_surname.h"

namespace names {

TypedSurnameName name_with_typed_surname(std::optional<std::string_view> surname_in_gbk,
                                         const std::function<std::string(std::string_view)>& make) {
  const std::string_view surname = surname_in_gbk.value_or(std::string_view{});
  std::string made = make(surname);
  // The operations put the surname first, byte for byte.
  TypedSurnameName name{std::string(surname), {}};
  name.given = made.substr(surname.size());
  return name;
}

}  // namespace names
