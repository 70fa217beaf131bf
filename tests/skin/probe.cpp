// The probe: a small program that does what the splash window does with the skin side, one
// command per argument, and logs what the library received. The tests copy it into a fresh run
// directory and start it there.
//   skin_probe deploy | attach:N | aero | arrive:NAME ...
// Log lines go to the file named by LTN_SKIN_LOG. The fatal error path is the program's own:
// app::WindowsHost shows the real box.
#include <windows.h>

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "app/windows_host.h"
#include "data/embedded_binary.h"
#include "platform/host.h"
#include "platform/run_directory.h"
#include "skin/skinning.h"
#include "tests/skin/import_hook.h"
#include "tests/skin/recording.h"

// Array allocations are watched: the skin copy is one. Memory released through delete[] is
// overwritten first, so a library that read the copy after its release would see the damage.
namespace {

struct Allocation {
  void* address;
  std::size_t size;
};
std::array<Allocation, 256> g_allocations{};
std::size_t g_next_allocation = 0;
std::array<void*, 256> g_released{};
std::size_t g_released_count = 0;

void* allocate(std::size_t size) noexcept {
  void* address = std::malloc(size == 0 ? 1 : size);
  if (address) {
    g_allocations[g_next_allocation] = {address, size};
    g_next_allocation = (g_next_allocation + 1) % g_allocations.size();
  }
  return address;
}

void release(void* address) noexcept {
  if (!address) return;
  for (Allocation& allocation : g_allocations) {
    if (allocation.address == address) {
      std::memset(address, 0xDD, allocation.size);
      allocation = {};
    }
  }
  if (g_released_count < g_released.size()) g_released[g_released_count++] = address;
  std::free(address);
}

bool was_released(std::uintptr_t address) {
  for (std::size_t i = 0; i < g_released_count; ++i) {
    if (reinterpret_cast<std::uintptr_t>(g_released[i]) == address) return true;
  }
  return false;
}

}  // namespace

void* operator new[](std::size_t size) {
  if (void* address = allocate(size)) return address;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return allocate(size);
}
void operator delete[](void* address) noexcept {
  release(address);
}
void operator delete[](void* address, std::size_t) noexcept {
  release(address);
}
void operator delete[](void* address, const std::nothrow_t&) noexcept {
  release(address);
}

namespace {

void log_line(const std::string& line) {
  skin_test::append_to_log(line);
}

template <typename Function>
Function recording_export(const char* name) {
  const HMODULE library = GetModuleHandleA(skin::kLibraryFileName);
  if (!library) return nullptr;
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
}

// One line per attach: what reached the library and whether the copy was released after it.
void attach(std::int32_t number) {
  g_released_count = 0;
  skin::载入皮肤(number);
  std::string line = "attach " + std::to_string(number);
  const auto recorded = recording_export<skin_test::RecordedAttach>("recorded_attach");
  if (!recorded) {
    log_line(line + " done");
    return;
  }
  const skin_test::AttachRecord& call = *recorded();
  const bool has_block = number >= 1 && number <= static_cast<std::int32_t>(embedded::k皮肤数);
  const auto block = has_block ? embedded::皮肤表[static_cast<std::size_t>(number - 1)]
                               : std::span<const unsigned char>{};
  line += " calls=" + std::to_string(call.calls);
  if (call.data == 0) {
    line += " data=null";
  } else if (has_block && call.data == reinterpret_cast<std::uintptr_t>(block.data())) {
    line += " data=block";
  } else {
    line += " data=copy";
  }
  line += " size=" + std::to_string(call.size);
  if (call.copied > 0) {
    line += " head=" + std::string(reinterpret_cast<const char*>(call.bytes),
                                   call.copied < 4 ? call.copied : 4);
    const bool same =
        call.copied == block.size() && std::memcmp(call.bytes, block.data(), block.size()) == 0;
    line += same ? " bytes=same" : " bytes=differ";
  }
  line += std::string(" text=") + (call.text_empty ? "empty" : "other");
  line += " ints=" + std::to_string(call.numbers[0]) + "," + std::to_string(call.numbers[1]) + "," +
          std::to_string(call.numbers[2]);
  if (call.data != 0) line += was_released(call.data) ? " released=yes" : " released=no";
  log_line(line);
}

void aero() {
  skin::开启Aero特效();
  const auto recorded = recording_export<skin_test::RecordedAero>("recorded_aero");
  if (!recorded) {
    log_line("aero done");
    return;
  }
  log_line("aero calls=" + std::to_string(recorded()->calls) +
           " value=" + std::to_string(recorded()->value));
}

// arrive:NAME makes an entry arrive in the library's place while the program writes its own, as
// another run of the program may put it there: right before the program's first move, the file
// NAME of the run directory is moved to that move's destination. The log tells how the program's
// own move went then.
std::wstring g_arriving;
skin_test::AnyFunction g_real_move = nullptr;

BOOL WINAPI move_after_arrival(const wchar_t* from, const wchar_t* to, DWORD flags) {
  using Move = BOOL(WINAPI*)(const wchar_t*, const wchar_t*, DWORD);
  const auto real_move = reinterpret_cast<Move>(g_real_move);
  if (!g_arriving.empty()) {
    log_line(real_move(g_arriving.c_str(), to, 0) ? "arrived" : "could not arrive");
    g_arriving.clear();
  }
  const BOOL moved = real_move(from, to, flags);
  const DWORD error = GetLastError();
  log_line(moved ? "move done" : "move refused, error " + std::to_string(error));
  SetLastError(error);
  return moved;
}

}  // namespace

int main(int argc, char** argv) {
  app::WindowsHost host;
  platform::set_host(&host);
  std::optional<skin_test::ImportHook> move_hook;
  for (int i = 1; i < argc; ++i) {
    const std::string_view command = argv[i];
    if (command.starts_with("arrive:")) {
      const std::string_view name = command.substr(7);
      g_arriving = platform::run_directory() + L"\\" + std::wstring(name.begin(), name.end());
      move_hook.emplace("MoveFileExW",
                        reinterpret_cast<skin_test::AnyFunction>(&move_after_arrival));
      if (!move_hook->installed()) {
        log_line("MoveFileExW is not imported");
        return 2;
      }
      g_real_move = move_hook->original();
    } else if (command == "deploy") {
      skin::释放皮肤库();
      log_line("deploy done");
    } else if (command.starts_with("attach:")) {
      std::int32_t number = 0;
      const std::string_view digits = command.substr(7);
      std::from_chars(digits.data(), digits.data() + digits.size(), number);
      attach(number);
    } else if (command == "aero") {
      aero();
    } else {
      log_line("unknown command " + std::string(command));
      return 2;
    }
  }
  // The program's normal end releases the library's modules the same way.
  skin::release_library_modules();
  log_line("end");
  return 0;
}
