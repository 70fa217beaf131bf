#pragma once
// Runs the probe as a child process in a run directory of the test's making, and answers the
// fatal box the child may show, as a user would.

#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/child_process.h"

namespace skin_test {

using TempFolder = test_support::RunFolder;
using test_support::folder_entries;

// The folder that holds this test program, where the probe and the test libraries are built.
std::wstring build_folder();

// Copies the probe into `folder` as probe.exe and returns its path.
std::wstring install_probe(const std::wstring& folder);
// Copies a built test library (test_skin_recording.dll ...) to `destination`.
void copy_built_file(const std::wstring& built_name, const std::wstring& destination);

struct ProbeResult {
  std::uint32_t exit_code = 0;
  std::optional<std::wstring> fatal_box;  // the text of the box captioned "错误", if one showed
  std::vector<std::string> log;           // the probe's and the test library's lines
};

// Starts `probe` with `arguments` (current directory: a scratch folder of its own), closes a
// fatal box after reading its text, and waits for the end. `search_folder`, when given, is put
// first on the child's PATH. `before_start`, when given, runs with the child's process id while
// the child exists but has run none of its code.
ProbeResult run_probe(const std::wstring& probe, const std::wstring& arguments,
                      const std::optional<std::wstring>& search_folder = std::nullopt,
                      const std::function<void(DWORD process_id)>& before_start = {});

// The whole content of a file (empty when it cannot be read).
std::vector<unsigned char> read_file(const std::wstring& path);
void write_file(const std::wstring& path, const std::vector<unsigned char>& bytes);

// The line the recording library logs for its `calls`-th SkinH_AttachRes, asked with skin
// `number`: a copy of that skin's block, or no data for a number without one.
std::string attach_line(int number, int calls);

// The text the fatal box shows for `number` and `message` (GBK in the program).
std::wstring fatal_box_text(std::optional<int> number, const std::string& message);

// The skin library's file name in the run directory, as this build's program gives it.
std::wstring library_name();
// The fatal message for a library that cannot be loaded or lacks `export_name`.
std::string missing_export_message(const char* export_name);

}  // namespace skin_test
