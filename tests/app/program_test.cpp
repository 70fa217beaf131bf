// The window runtime: opening, building, modal waits, deferred destruction, the quit rule and
// shutdown, on real windows.

#include <string>
#include <vector>

#include "platform/releases.h"
#include "platform/run_directory.h"
#include "shell_test_support.h"

namespace {

using shell_test::ShellTest;

constexpr int kButton = 301;
constexpr int kEdit = 302;
constexpr int kNoisy = 303;

// The noisy row has kind custom, so TestWindow::create_custom_control builds it, and it sends a
// click while the window is still being built.
constexpr app::ControlRow kTestRows[] = {
    {app::ControlKind::push_button, "button", kButton, 0, 10, 10, 80, 24, "按钮", true},
    {app::ControlKind::edit_box, "edit", kEdit, 0, 10, 40, 80, 24, "", true},
    {app::ControlKind::custom, "noisy", kNoisy, 0, 10, 70, 80, 24, "", false},
};
constexpr app::WindowForm kTestForm{"测试窗口", 200, 150, app::Frame::fixed, kTestRows};

// Counts its handlers; its custom control reports a click to it while it is being built.
class TestWindow : public app::Window {
 public:
  TestWindow() : Window(kTestForm) {}
  // Counters and flags filled by the handlers, which the tests read directly.
  int commands = 0;
  int created = 0;
  bool controls_existed_when_created = false;
  bool visible_when_created = true;
  bool close_deferred_on_click = false;

 private:
  // Records whether both controls already exist and whether the window is already visible. The
  // test expects the controls present and the window not yet shown.
  void on_created() override {
    ++created;
    controls_existed_when_created = control(kButton) != nullptr && control(kEdit) != nullptr;
    visible_when_created = IsWindowVisible(hwnd()) != FALSE;
  }
  void on_command(int id, int code) override {
    // The edit box's own notifications are skipped, so commands counts only the button and noisy
    // clicks that reach the handler.
    if (id == kEdit) return;  // the edit box's own notifications
    ++commands;
    // close_deferred is used because this runs inside the window's own handler.
    // DeferredDestructionHappensWhenItsMessageArrives shows the window survives until its message
    // is dispatched.
    if (close_deferred_on_click && id == kButton && code == BN_CLICKED) close_deferred();
  }
  HWND create_custom_control(const app::ControlRow& row, HWND parent) override {
    HWND const control = CreateWindowExW(
        0, L"BUTTON", L"", WS_CHILD, row.left, row.top, row.width, row.height, parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(row.id)), GetModuleHandleW(nullptr), nullptr);
    // The click is sent synchronously while the window is still being built. Because commands
    // stays 0 afterwards, handlers are not called until building ends.
    SendMessageW(parent, WM_COMMAND, MAKEWPARAM(row.id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(control));
    return control;
  }
};

TEST_F(ShellTest, OpeningBuildsTheWholeWindowBeforeAnyHandlerRuns) {
  TestWindow window;
  ASSERT_TRUE(window.open());
  EXPECT_EQ(window.created, 1);
  EXPECT_TRUE(window.controls_existed_when_created);
  EXPECT_FALSE(window.visible_when_created);
  EXPECT_TRUE(IsWindowVisible(window.hwnd()));
  // The custom control's click during building reached no handler.
  EXPECT_EQ(window.commands, 0);
  shell_test::click(window.control(kButton));
  EXPECT_EQ(window.commands, 1);
  EXPECT_FALSE(window.open()) << "an open window is not opened twice";
}

// A control that belongs to another one is made after it, whatever the form's order; a custom
// control that cannot be made fails the whole window, which is then gone with its handlers unrun.
constexpr int kInner = 304;
constexpr int kFailing = 305;
// inner is listed before button but names kButton as its last value, and the test expects it to be
// made as a child of that button.
constexpr app::ControlRow kNestedRows[] = {
    {app::ControlKind::custom, "inner", kInner, 0, 5, 5, 20, 20, "", false, kButton},
    {app::ControlKind::push_button, "button", kButton, 0, 10, 10, 80, 24, "按钮", true},
    {app::ControlKind::custom, "failing", kFailing, 0, 10, 40, 80, 24, "", false},
};
constexpr app::WindowForm kNestedForm{"嵌套", 200, 150, app::Frame::fixed, kNestedRows};

class NestedWindow : public app::Window {
 public:
  NestedWindow() : Window(kNestedForm) {}
  bool fail = false;
  HWND parent_given = nullptr;
  int created = 0;

 private:
  void on_created() override { ++created; }
  HWND create_custom_control(const app::ControlRow& row, HWND parent) override {
    // Returning nullptr must fail the whole open: no on_created call and no entry in open_windows.
    if (row.id == kFailing && fail) return nullptr;
    if (row.id == kInner) parent_given = parent;
    return CreateWindowExW(0, L"STATIC", L"", WS_CHILD, row.left, row.top, row.width, row.height,
                           parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(row.id)),
                           GetModuleHandleW(nullptr), nullptr);
  }
};

TEST_F(ShellTest, ControlsAreMadeAfterTheirParentAndAFailedCustomControlFailsTheWindow) {
  NestedWindow nested;
  ASSERT_TRUE(nested.open());
  EXPECT_EQ(nested.parent_given, nested.control(kButton));
  EXPECT_EQ(GetParent(nested.control(kInner)), nested.control(kButton));
  nested.close();

  NestedWindow failing;
  failing.fail = true;
  EXPECT_FALSE(failing.open());
  EXPECT_FALSE(failing.is_open());
  EXPECT_EQ(failing.created, 0);
  // The failed window leaves nothing behind in the program's list of open windows.
  EXPECT_TRUE(program.open_windows().empty());
}

TEST_F(ShellTest, QuitRuleWaitsForTheLastWindowEvenAHiddenOne) {
  TestWindow shown;
  TestWindow hidden;
  ASSERT_TRUE(shown.open());
  ASSERT_TRUE(hidden.open());
  // The hidden window is still open and still counts for the quit rule.
  ShowWindow(hidden.hwnd(), SW_HIDE);

  bool quit_after_first = true;
  // Runs inside the loop. It closes the shown window, records that no quit was posted while the
  // hidden one remains open, and then schedules closing the hidden one, after which the loop
  // returns 0.
  shell_test::run_soon([&] {
    shown.close();
    quit_after_first = shell_test::has_quit_message();
    shell_test::run_soon([&] { hidden.close(); });
  });
  EXPECT_EQ(program.run_message_loop(), 0);
  EXPECT_FALSE(quit_after_first);
  EXPECT_TRUE(program.open_windows().empty());
  EXPECT_TRUE(program.loop_running());
}

TEST_F(ShellTest, NoQuitBeforeTheLoopRunsAndNoLoopWithoutWindows) {
  TestWindow window;
  ASSERT_TRUE(window.open());
  window.close();
  // Closing the last window before any loop runs posts no quit message.
  EXPECT_FALSE(shell_test::has_quit_message());
  // With no open window, run_message_loop returns 0 at once instead of waiting.
  EXPECT_EQ(program.run_message_loop(), 0) << "returns at once: no window is open";
}

TEST_F(ShellTest, DeferredDestructionHappensWhenItsMessageArrives) {
  TestWindow window;
  window.close_deferred_on_click = true;
  ASSERT_TRUE(window.open());
  HWND const hwnd = window.hwnd();
  shell_test::click(window.control(kButton));
  EXPECT_TRUE(IsWindow(hwnd)) << "not destroyed inside its own handler";
  EXPECT_TRUE(window.closing());
  program.dispatch_pending();
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_FALSE(window.is_open());
  EXPECT_FALSE(window.closing());
}

TEST_F(ShellTest, ModalOpenDisablesTheOthersAndRestoresEachOnesState) {
  TestWindow visible;
  TestWindow hidden;
  TestWindow disabled;
  ASSERT_TRUE(visible.open());
  ASSERT_TRUE(hidden.open());
  ASSERT_TRUE(disabled.open());
  ShowWindow(hidden.hwnd(), SW_HIDE);
  EnableWindow(disabled.hwnd(), FALSE);

  TestWindow modal;
  std::vector<bool> enabled_during;
  HWND owner = nullptr;
  shell_test::run_soon([&] {
    // modal is included as well; it is the only one of the four that must stay enabled during the
    // wait.
    for (HWND w : {visible.hwnd(), hidden.hwnd(), disabled.hwnd(), modal.hwnd()}) {
      enabled_during.push_back(IsWindowEnabled(w) != FALSE);
    }
    owner = GetWindow(modal.hwnd(), GW_OWNER);
    // A click in a disabled window reaches no handler.
    shell_test::click(visible.control(kButton));
    // Esc sent to the modal window's edit box closes it, which ends the wait inside open_modal.
    shell_test::post_key(modal.control(kEdit), VK_ESCAPE);
  });
  EXPECT_TRUE(modal.open_modal());
  EXPECT_EQ(enabled_during, (std::vector<bool>{false, false, false, true}));
  // When no owner is given, the hidden tool window becomes the owner.
  EXPECT_EQ(owner, program.tool_window());
  EXPECT_EQ(visible.commands, 0);
  EXPECT_FALSE(modal.is_open());
  EXPECT_TRUE(IsWindowEnabled(visible.hwnd()));
  EXPECT_TRUE(IsWindowEnabled(hidden.hwnd()));
  // disabled was already disabled before the modal wait, so each window gets back its own former
  // state rather than simply being enabled.
  EXPECT_FALSE(IsWindowEnabled(disabled.hwnd()));
}

TEST_F(ShellTest, ModalWaitEndsWhenTheProgramIsToldToQuit) {
  TestWindow other;
  ASSERT_TRUE(other.open());
  TestWindow modal;
  // A quit posted during the modal wait ends it. open_modal returns false, the modal window stays
  // open, the given owner is enabled again, and the quit with its code 3 is posted again for the
  // outer loop.
  shell_test::run_soon([] { PostQuitMessage(3); });
  EXPECT_FALSE(modal.open_modal(other.hwnd()));
  EXPECT_TRUE(modal.is_open());
  EXPECT_EQ(GetWindow(modal.hwnd(), GW_OWNER), other.hwnd());
  EXPECT_TRUE(IsWindowEnabled(other.hwnd())) << "former state back although still open";
  WPARAM code = 0;
  EXPECT_TRUE(shell_test::has_quit_message(&code)) << "the quit is passed on to the outer loop";
  EXPECT_EQ(code, 3u);
}

// A global so the plain cleanup function can count calls. It is reset at the start of the test
// that uses it.
int g_cleanups = 0;
void count_cleanup() {
  ++g_cleanups;
}

// What shutdown ran, in order, and whether the tool window still existed then.
std::vector<std::string> g_steps;
HWND g_tool = nullptr;
void note(const char* step) {
  // Adds the suffix only while the tool window still exists, so the recorded steps show whether
  // each step ran before it was destroyed.
  g_steps.push_back(std::string(step) + (IsWindow(g_tool) ? " with tool window" : ""));
}
void exit_cleanup_step() {
  note("exit clean-up");
}
void first_release() {
  note("first release");
}
void second_release() {
  note("second release");
}

TEST_F(ShellTest, ShutdownStopsHandlersAndRunsTheCleanupOnce) {
  g_cleanups = 0;
  EXPECT_TRUE(program.register_exit_cleanup(&count_cleanup));
  // Registering the same cleanup a second time is refused.
  EXPECT_FALSE(program.register_exit_cleanup(&count_cleanup)) << "registered once";
  TestWindow window;
  ASSERT_TRUE(window.open());
  HWND const tool = program.tool_window();
  EXPECT_TRUE(IsWindow(tool));
  EXPECT_FALSE(IsWindowVisible(tool));
  // The tool window exists from the time a window is open, is never shown, and has the tool-window
  // style.
  EXPECT_EQ(GetWindowLongW(tool, GWL_EXSTYLE) & WS_EX_TOOLWINDOW, WS_EX_TOOLWINDOW);

  program.shutdown();
  EXPECT_TRUE(program.shutting_down());
  EXPECT_EQ(g_cleanups, 1);
  EXPECT_FALSE(IsWindow(tool));
  shell_test::click(window.control(kButton));
  // After shutdown a click still reaches the control, but no handler counts it.
  EXPECT_EQ(window.commands, 0) << "no handler runs once shutdown has begun";
  // A second shutdown runs the cleanup no more.
  program.shutdown();
  EXPECT_EQ(g_cleanups, 1);
}

// The exit clean-up, then the releases in the order their owners registered them (each once),
// then the tool window.
TEST_F(ShellTest, ShutdownRunsCleanupThenReleasesThenDestroysTheToolWindow) {
  g_steps.clear();
  g_tool = program.tool_window();
  program.register_exit_cleanup(&exit_cleanup_step);
  platform::register_release(&second_release);
  platform::register_release(&first_release);
  // second_release is registered twice but runs only once. The expected order follows first
  // registration: second, then first.
  platform::register_release(&second_release);
  program.shutdown();
  EXPECT_EQ(g_steps, (std::vector<std::string>{"exit clean-up with tool window",
                                               "second release with tool window",
                                               "first release with tool window"}));
  EXPECT_FALSE(IsWindow(g_tool));
  program.shutdown();
  // Neither a repeated shutdown nor a direct run_releases call adds steps.
  platform::run_releases();
  EXPECT_EQ(g_steps.size(), 3u) << "each step once";
}

TEST_F(ShellTest, RunDirectoryIsTheExecutablesFolderAndCurrent) {
  wchar_t path[MAX_PATH];
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path);
  // Cuts the executable's path at its last backslash to get its folder. Both run_directory and the
  // current directory are expected to equal it.
  folder.resize(folder.rfind(L'\\'));
  EXPECT_EQ(platform::run_directory(), folder);
  wchar_t current[MAX_PATH];
  GetCurrentDirectoryW(MAX_PATH, current);
  EXPECT_EQ(std::wstring(current), folder);
}

}  // namespace
