#pragma once
// Calls into the skin library with the stack position checked around the call.

#include <cstddef>
#include <cstdint>

namespace skin {

// Any exported function; its real type is known only to the library.
using LibraryFunction = void (*)();

// Calls `function` with `count` arguments: on i686 pushed right to left for a stdcall callee,
// which removes them itself; on x86_64 in the Windows x64 convention (four registers, shadow
// space, the rest on the stack). Notes the stack pointer before the call and compares it after
// the return; the stack is put right again either way, so that a callee that removes the wrong
// number of bytes cannot take the caller down with it. Returns whether the position matched. The
// callee's result is dropped.
bool call_with_stack_check(LibraryFunction function, const std::uintptr_t* arguments,
                           std::size_t count);

}  // namespace skin
