// A library export that removes the wrong number of bytes from the stack is caught after its
// first call, and the program ends through its fatal box with the library released.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host.h"
#include "tests/skin/probe_runner.h"

namespace skin_test {
namespace {

TEST(StackCheck, WrongStackAfterAnExportIsFatalError6) {
  // SkinH_AttachRes removes too few bytes, SkinH_SetAero too many.
  for (const wchar_t* command : {L"attach:9", L"aero"}) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(command)));
    const TempFolder run;
    const std::wstring probe = install_probe(run.path());
    copy_built_file(L"test_skin_wrong_pop.dll", run / L"SkinH_EL.dll");

    const ProbeResult result = run_probe(probe, command);
    EXPECT_EQ(result.exit_code, 0xFFFFFFFFu);
    ASSERT_TRUE(result.fatal_box);
    EXPECT_EQ(*result.fatal_box,
              fatal_box_text(platform::kStackMismatch, "调用DLL命令后发现堆栈错误"));
    EXPECT_EQ(result.log, std::vector<std::string>{"library unloaded by FreeLibrary"});
  }
}

}  // namespace
}  // namespace skin_test
