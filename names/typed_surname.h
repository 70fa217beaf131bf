#pragma once
// A surname the player typed. The name-making operations join GBK texts, but a player can type
// characters that GBK cannot spell; their GBK form would have lost them ('?' in their place).
// Such a surname is therefore not passed on: the name is made with the empty surname, which takes
// no part in the draws, and shows the text as typed in front of the given name. A surname that
// GBK spells is joined in its GBK form and shown in that form. The window program (UTF-16) and
// the console program (UTF-8) both go this way, each in its own text.

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace names {

template <class Text>
class TypedSurname {
 public:
  // `gbk` is `typed` in GBK, or nothing when GBK cannot spell all of it; `from_gbk` turns GBK
  // into the caller's text.
  TypedSurname(Text typed, std::optional<std::string> gbk, Text (*from_gbk)(std::string_view))
      : joined_(gbk.value_or(std::string())), shown_(gbk ? from_gbk(*gbk) : std::move(typed)) {}

  // The surname the operation joins in front of its name (GBK), possibly empty.
  const std::string& joined() const { return joined_; }
  // What the name shows in front of its given name, in the caller's text.
  const Text& shown() const { return shown_; }
  // The given name of `made`, the operation's text for joined(): the operations put the surname
  // first, byte for byte.
  std::string_view given(std::string_view made) const { return made.substr(joined_.size()); }

 private:
  std::string joined_;
  Text shown_;
};

}  // namespace names
