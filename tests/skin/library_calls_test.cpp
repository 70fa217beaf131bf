// What reaches the skin library: the arguments of each call, as a stand-in library records them.
// Built for both tiers: on the 32-bit program the arguments are pushed by the program's own
// assembly, whose order no other test would see (the library's result is ignored).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/skin/probe_runner.h"

namespace skin_test {
namespace {

using Lines = std::vector<std::string>;

TEST(LibraryCalls, SkinNumbersReachTheLibraryAsACopyOrAsNoData) {
  const TempFolder run;
  const std::wstring probe = install_probe(run.path());
  copy_built_file(L"test_skin_recording.dll", run / library_name());
  const std::vector<unsigned char> recording = read_file(run / library_name());

  const ProbeResult result =
      run_probe(probe, L"attach:9 attach:0 attach:34 attach:-1 attach:1 attach:33 aero");
  EXPECT_EQ(result.exit_code, 0u);
  EXPECT_FALSE(result.fatal_box);
  EXPECT_EQ(result.log,
            (Lines{attach_line(9, 1), attach_line(0, 2), attach_line(34, 3), attach_line(-1, 4),
                   attach_line(1, 5), attach_line(33, 6), "aero calls=1 value=1",
                   // both entries' loads released, so the library goes at once
                   "library unloaded by FreeLibrary", "end"}));
  EXPECT_EQ(read_file(run / library_name()), recording);
}

}  // namespace
}  // namespace skin_test
