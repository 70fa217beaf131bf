// The program as it ships: the release build's LiutingNamer.exe copied alone into an empty folder
// and started there, as a player starts it from the unpacked zip, then used from outside. One
// start only: under an emulated 32-bit Wine each process costs about a minute.

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/windows/help_window.h"
#include "app/windows/main_window.h"
#include "tests/support/child_process.h"
#include "text/gbk.h"

namespace {

namespace fs = std::filesystem;
namespace id = app::主窗口控件;
using namespace std::chrono_literals;

// Generous: a 32-bit Wine under an emulator takes a minute or more to show a window.
constexpr auto kStartTimeout = 240s;

std::vector<char> file_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The skin library this build made, which the program carries and writes out.
fs::path built_skin_library() {
  return test_support::program_folder() / ".." / ".." / "skinlib" / "SkinH_EL.dll";
}

struct PageCase {
  const char* page;
  int typed_box;  // 0: the page takes no typed surname
  int check_box;  // 0: nothing to check first
  int button;
  int name_box;
};

// FileVersion and ProductVersion of the version resource, with a space between them.
std::wstring resource_version(const fs::path& program) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(program.c_str(), &ignored);
  std::vector<BYTE> info(size);
  if (size == 0 || !GetFileVersionInfoW(program.c_str(), 0, size, info.data())) return L"";
  std::wstring versions;
  for (const wchar_t* key : {L"\\StringFileInfo\\080404b0\\FileVersion",
                             L"\\StringFileInfo\\080404b0\\ProductVersion"}) {
    wchar_t* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(info.data(), key, reinterpret_cast<void**>(&value), &length)) return L"";
    versions += (versions.empty() ? L"" : L" ") + std::wstring(value);
  }
  return versions;
}

std::wstring text_of(HWND window) {
  return test_support::window_text(window);
}

TEST(ReleaseProgram, RunsAloneShowsItsWindowsWritesItsLibraryHiddenMakesNamesAndEndsWithZero) {
  const test_support::ProgramRun run(test_support::built_program(), L"release");
  ASSERT_TRUE(run.started());

  // The splash first: a visible window of the program without a title.
  HWND const splash = run.child().wait_for_window(
      {.title = L"", .window_class = test_support::kProgramWindowClass, .visible = true},
      kStartTimeout);
  ASSERT_NE(splash, nullptr) << "no splash window";
  HWND const main = run.wait_for(test_support::main_window_title(), kStartTimeout);
  ASSERT_NE(main, nullptr) << "no 主窗口 after the splash";
  DWORD_PTR ignored = 0;
  ASSERT_NE(SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_BLOCK, 60000, &ignored), 0);
  EXPECT_FALSE(IsWindowVisible(splash)) << "the splash hides when 主窗口 opens";

  // Beside the program only its skin library, hidden, byte for byte what the build made.
  EXPECT_EQ(test_support::folder_entries(run.folder()),
            (std::vector<std::wstring>{L"LiutingNamer.exe", L"SkinH_EL.dll"}));
  const fs::path library = run.folder() / L"SkinH_EL.dll";
  const DWORD attributes = GetFileAttributesW(library.c_str());
  ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
  EXPECT_TRUE(attributes & FILE_ATTRIBUTE_HIDDEN);
  EXPECT_FALSE(attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_SYSTEM));
  const std::vector<char> carried = file_bytes(built_skin_library());
  ASSERT_FALSE(carried.empty());
  EXPECT_TRUE(file_bytes(library) == carried) << "the written library differs from the built one";

  // A name from each page, as a click makes it; the typed pages with a typed surname.
  const std::wstring typed = text::gbk_to_wide("欧阳");
  const PageCase pages[] = {
      {"单姓", 0, 0, id::单姓_男, id::单姓生成框},
      {"复姓", 0, 0, id::复姓_女, id::复姓生成框},
      {"指定姓氏", id::指定姓氏, 0, id::指定姓_女, id::生成姓名1},
      {"武侠名", id::武侠姓氏, id::选择框1, id::武侠_单姓_男, id::武侠名字},
  };
  for (const PageCase& page : pages) {
    SCOPED_TRACE(page.page);
    if (page.typed_box) {
      SendMessageW(GetDlgItem(main, page.typed_box), WM_SETTEXT, 0,
                   reinterpret_cast<LPARAM>(typed.c_str()));
    }
    if (page.check_box) SendMessageW(GetDlgItem(main, page.check_box), BM_CLICK, 0, 0);
    HWND const button = GetDlgItem(main, page.button);
    ASSERT_NE(button, nullptr);
    SendMessageW(button, BM_CLICK, 0, 0);
    const std::wstring name = text_of(GetDlgItem(main, page.name_box));
    EXPECT_GE(name.size(), 2u) << "no name";
    EXPECT_LE(name.size(), 8u);
    EXPECT_EQ(name.find(L'?'), std::wstring::npos);
    if (page.typed_box) {
      EXPECT_EQ(name.rfind(typed, 0), 0u) << "starts with the typed surname";
    }
  }

  // The project's one version number, in the help window's version line and the version
  // resource.
  const std::wstring version = text::gbk_to_wide(LTN_EXPECTED_VERSION);
  PostMessageW(GetDlgItem(main, id::按钮1), BM_CLICK, 0, 0);
  HWND const help = run.child().wait_for_window({.title = text::gbk_to_wide("帮助与版权声明"),
                                                 .window_class = test_support::kProgramWindowClass,
                                                 .visible = true},
                                                60s);
  ASSERT_NE(help, nullptr);
  const std::wstring expected_line = L"版本 " + version;
  EXPECT_EQ(text_of(GetDlgItem(help, app::帮助窗口控件::标签3)).substr(0, expected_line.size()),
            expected_line);
  PostMessageW(help, WM_CLOSE, 0, 0);
  EXPECT_EQ(resource_version(run.folder() / L"LiutingNamer.exe"), version + L" " + version);

  PostMessageW(main, WM_CLOSE, 0, 0);
  EXPECT_EQ(run.exit_code(60s), std::optional<DWORD>(0));
}

}  // namespace
