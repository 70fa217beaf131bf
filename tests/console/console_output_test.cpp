// The console program's output where it meets a real console (under Wine): names go through the
// wide console API, so they show as characters whatever the console's code page, from UTF-8 and
// from GBK alike.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "console/output.h"

namespace {

class ConsoleOutput : public ::testing::Test {
 protected:
  void SetUp() override {
    if (GetConsoleOutputCP() == 0) ASSERT_TRUE(AllocConsole());
    buffer_ =
        CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, CONSOLE_TEXTMODE_BUFFER, nullptr);
    ASSERT_NE(buffer_, INVALID_HANDLE_VALUE);
    previous_ = GetStdHandle(STD_OUTPUT_HANDLE);
    SetStdHandle(STD_OUTPUT_HANDLE, buffer_);
    // A code page in which neither UTF-8 nor GBK bytes would show as these characters.
    SetConsoleOutputCP(437);
  }
  void TearDown() override {
    SetStdHandle(STD_OUTPUT_HANDLE, previous_);
    if (buffer_ != INVALID_HANDLE_VALUE) CloseHandle(buffer_);
  }

  // The characters of row `y`, up to the first blank cell.
  std::wstring row(SHORT y) const {
    wchar_t cells[40] = {};
    DWORD read = 0;
    ReadConsoleOutputCharacterW(buffer_, cells, 40, COORD{0, y}, &read);
    const std::wstring text(cells, read);
    return text.substr(0, text.find(L' '));
  }

  HANDLE buffer_ = INVALID_HANDLE_VALUE;
  HANDLE previous_ = nullptr;
};

TEST_F(ConsoleOutput, NamesShowAsCharactersFromUtf8AndFromGbk) {
  // 李德 and 令狐冲, in UTF-8 and in GBK.
  EXPECT_EQ(console::write_standard_output("\xE6\x9D\x8E\xE5\xBE\xB7\n", console::Encoding::utf8),
            console::WriteResult::written);
  EXPECT_EQ(console::write_standard_output("\xC1\xEE\xBA\xFC\xB3\xE5\n", console::Encoding::gbk),
            console::WriteResult::written);
  EXPECT_EQ(row(0), L"李德");
  EXPECT_EQ(row(1), L"令狐冲");
}

}  // namespace
