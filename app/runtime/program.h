#pragma once
// The program's frame: the run directory, the hidden tool window, the set of open windows of the
// program, the one message loop and the quit rule, the exit clean-up and shutdown.
//
// How the program uses it (program entry, in this order):
//   app::Program program;                      // run directory made current, tool window made
//   app::名字状态().创建名表();
//   program.register_exit_cleanup(...);        // releases the lists
//   first_window.open();                       // an ordinary window; see Window in window.h
//   program.run_message_loop();                // until the last open window is destroyed
//   program.shutdown();                        // handlers stop, clean-up, releases, tool window
//
// Quit rule: after a window of the program has been destroyed, if none is left and the loop has
// been entered, the quit message is posted with 0. A hidden or disabled window still counts as
// open; the tool window never does.
//
// One Program exists at a time (the tests make one per case). Everything runs on the thread that
// made it.

#include <windows.h>

#include <vector>

#include "handles/unique_handle.h"

namespace app {

class Window;

class Program {
 public:
  Program();
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // The Program of this process, or null when none exists.
  static Program* current() { return current_; }

  // Owner of modal windows opened without an owner; never shown.
  HWND tool_window() const { return tool_window_.get(); }

  // Stores the routine that shutdown runs once. Only the first registration counts; returns
  // whether this one did. A fatal runtime error ends the process without running it.
  bool register_exit_cleanup(void (*cleanup)());

  // Sets the loop-running flag; fetches and dispatches messages until the quit message arrives
  // and returns its value. Returns 0 at once when no window of the program is open.
  int run_message_loop();

  // Sends one fetched message on its way, through the program's keyboard rules: Esc closes the
  // active window of the program whichever control has the focus, and Tab and Shift+Tab move
  // the focus between the tab stops of a window of the program. The modal wait uses it too.
  void dispatch(MSG& message);
  // Dispatches what is queued now, without waiting; for tests that drive windows by messages.
  void dispatch_pending();

  // Shutdown: the shutting-down state (no handler runs from now on), the exit clean-up once,
  // the releases registered with the platform layer (platform/releases.h: the modules the skin
  // calls loaded), the tool window destroyed. Runs once.
  void shutdown();

  bool loop_running() const { return loop_running_; }
  bool shutting_down() const { return shutting_down_; }
  // Whether event handlers may run now: not during shutdown, not while a window is being built.
  bool handlers_allowed() const { return !shutting_down_ && building_ == 0; }

  // The open windows of the program, in the order they were created.
  const std::vector<Window*>& open_windows() const { return open_; }
  Window* find_open(HWND window) const;

 private:
  friend class Window;
  void window_created(Window& window);
  void window_destroyed(Window& window);
  void begin_building() { ++building_; }
  void end_building() { --building_; }
  bool handle_key(const MSG& message);

  static Program* current_;

  handles::UniqueWindow tool_window_;
  std::vector<Window*> open_;
  void (*exit_cleanup_)() = nullptr;
  bool loop_running_ = false;
  bool shutting_down_ = false;
  bool shut_down_ = false;
  int building_ = 0;
};

}  // namespace app
