#pragma once
// The names of the temporary files that the skin library is written to before it is moved into
// place: "~", seven base-32 digits that hold the writer's process id and an attempt number, and
// ".tmp". Twelve characters, no longer than the library's own name: wherever the library's path
// fits within the system's path limit, the temporary path fits too.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace skin {

// How many names one process may try; each process has names of its own.
inline constexpr unsigned kTemporaryAttempts = 8;
inline constexpr std::size_t kTemporaryNameLength = 12;
// What a directory search for temporary files asks for; temporary_owner tells them apart.
inline constexpr wchar_t kTemporarySearch[] = L"~*.tmp";

std::wstring temporary_name(std::uint32_t process_id, unsigned attempt);

// The process id in `name` if it is a temporary name as temporary_name makes it; nothing for
// any other name.
std::optional<std::uint32_t> temporary_owner(std::wstring_view name);

}  // namespace skin
