// 帮助窗口, opened by 主窗口's help button as the player opens it: modal, with its form and texts.

#include <string>
#include <vector>

#include "app/windows/help_window.h"
#include "app/windows/main_window.h"
#include "shell_test_support.h"
#include "text/gbk.h"

namespace {

namespace main_id = app::主窗口控件;
namespace help_id = app::帮助窗口控件;

// Searches top-level windows by both class and title, so it gives nullptr before the help window
// opens and again once it is destroyed; the tests rely on both cases.
HWND find_help_window() {
  return FindWindowW(L"LiutingNamerWindow", L"帮助与版权声明");
}

// Filled by the callback in open_help while the help window is open, and checked only after the
// modal click returns. The defaults (not found, main window enabled) are what a test sees if the
// help window never appeared.
struct Seen {
  bool found = false;
  bool main_enabled = true;
  HWND owner = nullptr;
  std::vector<std::string> label_texts;
  std::string name_after_click;
};

class HelpWindowTest : public shell_test::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    ASSERT_TRUE(main.open());
  }

  // Clicks the help button; `inside` runs while the help window is open, then `close` closes it.
  Seen open_help(const std::function<void(HWND)>& inside, const std::function<void(HWND)>& close) {
    Seen seen;
    shell_test::run_soon([&] {
      HWND const help = find_help_window();
      seen.found = help != nullptr;
      if (!help) return;
      seen.main_enabled = IsWindowEnabled(main.hwnd()) != FALSE;
      seen.owner = GetWindow(help, GW_OWNER);
      // Reads the labels in the order 标签3, 标签1, 标签2, so label_texts[2] holds 标签2's text, which the
      // layout test compares with k数据来源说明.
      for (int label : {help_id::标签3, help_id::标签1, help_id::标签2}) {
        seen.label_texts.push_back(
            text::wide_to_gbk(app::window_text_wide(GetDlgItem(help, label))));
      }
      // The player clicks a name button of the disabled main window.
      shell_test::click(main.control(main_id::单姓_男));
      // Read straight after the click. The box starts empty when the main window opens, so an
      // empty result means the click reached no handler.
      seen.name_after_click =
          text::wide_to_gbk(app::window_text_wide(main.control(main_id::单姓生成框)));
      if (inside) inside(help);
      // Closing is left to the caller so each test can pick Esc or the close box. If nothing
      // closed the window, the modal wait would never end and the click below would never return.
      close(help);
    });
    // The help window opens modally, so this click returns only after it is closed. That is why
    // the checks must run in the callback scheduled above.
    shell_test::click(main.control(main_id::按钮1));
    return seen;
  }

  app::主窗口 main;
};

// Esc is posted to a label inside the help window rather than to the window itself. The tests
// expect it to close the window anyway.
void press_escape(HWND help) {
  shell_test::post_key(GetDlgItem(help, help_id::标签2), VK_ESCAPE);
}

TEST_F(HelpWindowTest, OpensModallyAndEscBringsTheMainWindowBack) {
  const Seen seen = open_help(nullptr, &press_escape);
  ASSERT_TRUE(seen.found);
  EXPECT_FALSE(seen.main_enabled);
  EXPECT_EQ(seen.owner, program.tool_window()) << "no owner given: the tool window owns it";
  EXPECT_EQ(seen.name_after_click, "") << "the disabled main window takes no clicks";

  // After the modal wait the help window is gone, the main window is enabled again, and it is the
  // only window the program still counts as open.
  EXPECT_EQ(find_help_window(), nullptr);
  EXPECT_TRUE(IsWindowEnabled(main.hwnd()));
  EXPECT_EQ(program.open_windows().size(), 1u);
  shell_test::click(main.control(main_id::单姓_男));
  EXPECT_NE(text::wide_to_gbk(app::window_text_wide(main.control(main_id::单姓生成框))), "");
}

TEST_F(HelpWindowTest, HasItsFormsGeometryStylesAndTexts) {
  const Seen seen = open_help(
      [](HWND help) {
        shell_test::expect_outer_size_centred(help, 314, 206);
        const LONG style = GetWindowLongW(help, GWL_STYLE);
        EXPECT_EQ(style & WS_THICKFRAME, 0) << "fixed frame";
        EXPECT_TRUE(style & WS_SYSMENU);
        EXPECT_TRUE(style & WS_CAPTION);
        EXPECT_EQ(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0);
        std::vector<int> stacking;
        // Walks the children from the top of the z-order down. Every child must be a left-aligned
        // static with no tab stop, so none of them takes keyboard focus.
        for (HWND c = GetWindow(help, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
          stacking.push_back(GetDlgCtrlID(c));
          EXPECT_EQ(GetWindowLongW(c, GWL_STYLE) & WS_TABSTOP, 0);
          EXPECT_EQ(GetWindowLongW(c, GWL_STYLE) & SS_TYPEMASK, SS_LEFT) << "word wrapping";
        }
        EXPECT_EQ(stacking, (std::vector<int>{help_id::标签3, help_id::标签1, help_id::标签2}));
        for (const app::ControlRow& row : app::k帮助窗口控件表) {
          const RECT r = shell_test::rect_in(GetDlgItem(help, row.id), help);
          EXPECT_EQ(r.left, row.left) << row.name;
          EXPECT_EQ(r.top, row.top) << row.name;
          EXPECT_EQ(r.right - r.left, row.width) << row.name;
          EXPECT_EQ(r.bottom - r.top, row.height) << row.name;
        }
      },
      &press_escape);
  ASSERT_TRUE(seen.found);
  ASSERT_EQ(seen.label_texts.size(), 3u);
  const std::string& data_source = seen.label_texts[2];
  // 187 is a byte count in GBK, not a character count. Likewise the last 8 bytes are CR, LF and
  // three two-byte characters.
  EXPECT_EQ(data_source.size(), 187u);
  EXPECT_EQ(data_source, app::k数据来源说明);
  EXPECT_TRUE(data_source.starts_with("  姓氏数据库"));
  EXPECT_EQ(data_source.substr(data_source.size() - 8), "\r\n以上。");
  EXPECT_NE(seen.label_texts[0].find("版本 "), std::string::npos);
}

TEST_F(HelpWindowTest, EveryOpeningIsAFreshWindowWithTheSameContents) {
  // The first opening is closed through the close box and the second with Esc, so both ways of
  // closing leave a window that can be opened again.
  const Seen first = open_help(nullptr, [](HWND help) {
    SendMessageW(help, WM_SYSCOMMAND, SC_CLOSE, 0);  // the close box
  });
  const Seen second = open_help(nullptr, &press_escape);
  ASSERT_TRUE(first.found);
  ASSERT_TRUE(second.found);
  // The texts come from two separate windows, so equality shows each opening fills its labels anew
  // with the same contents.
  EXPECT_EQ(first.label_texts, second.label_texts);
  EXPECT_EQ(find_help_window(), nullptr);
  EXPECT_TRUE(IsWindowEnabled(main.hwnd()));
}

}  // namespace
