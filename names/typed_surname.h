#pragma once
// A name made with a surname the player typed. The name-making operations join GBK texts, but a
// player can type characters that GBK cannot spell; their GBK form would have lost them ('?' in
// their place). Such a surname is therefore not passed on: the name is made with the empty
// surname, which takes no part in the draws, and the caller puts the typed text, in its own
// form, in front of the given name. The window program and the console program both go this way.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace names {

struct TypedSurnameName {
  // The surname as the operation joined it (GBK); empty when GBK cannot spell the typed text,
  // which then stays with the caller.
  std::string surname;
  // The rest of the operation's text: the given name (GBK).
  std::string given;
};

// `surname_in_gbk` is the typed surname in GBK, or nothing when GBK cannot spell all of it.
// `make` is the operation, given the surname it joins in front of its name.
TypedSurnameName name_with_typed_surname(std::optional<std::string_view> surname_in_gbk,
                                         const std::function<std::string(std::string_view)>& make);

}  // namespace names
