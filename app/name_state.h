#pragma once
// The window program's name state: the process's one random source and its four name lists,
// as one names::NameState. Program entry creates the lists, 主窗口 seeds and fills them, the exit
// clean-up releases them; only the user-interface thread touches it.

#include "names/name_tables.h"

namespace app {

names::NameState& 名字状态();

}  // namespace app
