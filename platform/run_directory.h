#pragma once
// The run directory: the folder that holds the program's executable.

#include <string>

namespace platform {

// The executable's full path cut at its last backslash, so without a trailing backslash
// (D:\tools\app.exe gives D:\tools). Taken once, at the first call, which the program makes at
// its start (app::Program); everything else asks here. It is kept wide: a folder whose name GBK
// cannot spell must still work.
const std::wstring& run_directory();

}  // namespace platform
