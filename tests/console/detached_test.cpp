// liuting-names started as a window program or a detached process starts it: with no standard
// output at all. Under Wine only a Windows parent can start it so.
#include <gtest/gtest.h>

#include <windows.h>

#include <stdexcept>
#include <string>

#include "handles/unique_handle.h"
#include "tests/support/child_process.h"

namespace {

struct Finished {
  DWORD exit_code = 0;
  std::string error;  // what it wrote to standard error
};

// Starts liuting-names with `arguments`, no standard input or output, and standard error into
// a file.
Finished run_without_standard_output(const std::wstring& arguments) {
  const test_support::RunFolder folder(L"console");
  const std::wstring error_path = folder / L"error.txt";
  // Inheritable because CreateProcessW below passes TRUE for inheritance. Only hStdError is set
  // under STARTF_USESTDHANDLES, so the child's standard input and output are left null.
  SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
  handles::UniqueFile error(CreateFileW(error_path.c_str(), GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                                        CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!error) throw std::runtime_error("cannot make the error file");

  // The console program is found two folders above this test program's folder, under console.
  const std::wstring program =
      (test_support::program_folder() / L".." / L".." / L"console" / L"liuting-names.exe").native();
  std::wstring command = L"\"" + program + L"\" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdError = error.get();
  PROCESS_INFORMATION info{};
  // DETACHED_PROCESS gives the child no console, so with the null handles it truly has no standard
  // output.
  if (!CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, TRUE, DETACHED_PROCESS,
                      nullptr, folder.path().c_str(), &startup, &info)) {
    throw std::runtime_error("cannot start liuting-names");
  }
  const handles::UniqueKernelObject process(info.hProcess);
  const handles::UniqueKernelObject thread(info.hThread);
  // Closes the parent's copy of the write handle once the child holds its own.
  error.reset();
  Finished run;
  // After 60 s the child is killed with code 99, and the case fails through the exception.
  if (WaitForSingleObject(process.get(), 60000) != WAIT_OBJECT_0) {
    TerminateProcess(process.get(), 99);
    throw std::runtime_error("liuting-names did not end");
  }
  GetExitCodeProcess(process.get(), &run.exit_code);
  // The file is reopened for reading after the child has ended. At most 4096 bytes are read, which
  // is enough for the single expected line.
  const handles::UniqueFile reader(CreateFileW(error_path.c_str(), GENERIC_READ,
                                               FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  char buffer[4096];
  DWORD read = 0;
  if (reader && ReadFile(reader.get(), buffer, sizeof buffer, &read, nullptr)) {
    run.error.assign(buffer, read);
  }
  return run;
}

TEST(NoStandardOutput, NamesHelpAndVersionSayThereIsNoneAndExitWithOne) {
  // Making names, help and version must each fail the same way: exit code 1 and the same one-line
  // message.
  for (const wchar_t* arguments : {L"--count 5", L"--help", L"--version"}) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(arguments)));
    const Finished run = run_without_standard_output(arguments);
    EXPECT_EQ(run.exit_code, 1u);
    EXPECT_EQ(run.error, "liuting-names: there is no standard output to write to\n");
  }
}

}  // namespace
