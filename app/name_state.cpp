/*
 * Holds the one NameState as a function-local static, made on first call.
 */
#include "app/name_state.h"

namespace app {

names::NameState& 名字状态() {
  static names::NameState state;
  return state;
}

}  // namespace app
