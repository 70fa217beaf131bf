// The look of every control kind in every state it can be in, held against fingerprints taken
// from the library as it drew before its drawing was reworked (skin_looks.txt); and each change
// of a control repaints it once, while a change that shows nothing repaints nothing.
//   LTN_RECORD_SKIN_LOOKS=1 writes skin_looks.txt anew instead of comparing.
#include <cstdio>
#include <functional>
#include <map>
#include <sstream>
#include <utility>

#include "tests/skinlib/skin_test_support.h"

namespace {

using namespace skin_test;

// The cursor somewhere no test window lies.
void park_cursor() {
  SetCursorPos(5, 760);
  settle();
}

void hover(HWND control) {
  RECT rc;
  GetWindowRect(control, &rc);
  SetCursorPos((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
  SendMessageW(control, WM_MOUSEMOVE, 0, MAKELPARAM(4, 4));
}

using W = TestWindow;

// The fingerprints are the x86_64 library's. The i686 one blends colours in the x87 unit's wider
// precision, and a few gradient pixels round one step apart (at most 1 in a channel): the same
// look in other bytes. (A skipped test is no way out: the 32-bit tier under emulation cannot
// report a test result that is not a pass.)
#if defined(_WIN64)

struct LookCase {
  const char* name;
  bool aero;
  std::function<void(TestWindow&)> change;
  std::vector<HWND TestWindow::*> shown;  // the controls whose look the case is about
};

const std::vector<HWND W::*> kAll = {&W::window, &W::label,    &W::edit, &W::button,
                                     &W::check,  &W::progress, &W::tab};

const char* control_name(HWND W::*member) {
  if (member == &W::window) return "window";
  if (member == &W::label) return "label";
  if (member == &W::edit) return "edit";
  if (member == &W::button) return "button";
  if (member == &W::check) return "check";
  if (member == &W::progress) return "progress";
  return "tab";
}

std::vector<LookCase> look_cases() {
  const auto nothing = [](W&) {};
  return {
      {"normal", true, nothing, kAll},
      {"normal-flat", false, nothing, kAll},
      {"hover-button", true, [](W& w) { hover(w.button); }, {&W::button}},
      {"hover-check", true, [](W& w) { hover(w.check); }, {&W::check}},
      {"pressed",
       true,
       [](W& w) {
         SendMessageW(w.button, BM_SETSTATE, TRUE, 0);
         SendMessageW(w.check, BM_SETSTATE, TRUE, 0);
       },
       {&W::button, &W::check}},
      // Checked as it already is: nothing may change, the system's drawing least of all.
      {"checked-again",
       true,
       [](W& w) { SendMessageW(w.check, BM_SETCHECK, BST_CHECKED, 0); },
       {&W::check}},
      {"unchecked",
       true,
       [](W& w) { SendMessageW(w.check, BM_SETCHECK, BST_UNCHECKED, 0); },
       {&W::check}},
      {"disabled", true,
       [](W& w) {
         for (HWND c : {w.label, w.edit, w.button, w.check, w.progress, w.tab}) {
           EnableWindow(c, FALSE);
         }
       },
       kAll},
      {"focused-button", true, [](W& w) { SetFocus(w.button); }, {&W::button}},
      // A click sent from outside, as the benchmark and the tests send it: pressed and released
      // within one call, so it must end looking just focused.
      {"clicked", true, [](W& w) { SendMessageW(w.button, BM_CLICK, 0, 0); }, {&W::button}},
      {"focused-check", true, [](W& w) { SetFocus(w.check); }, {&W::check}},
      {"focused-tab", true, [](W& w) { SetFocus(w.tab); }, {&W::tab}},
      {"focused-edit",
       true,
       [](W& w) {
         SendMessageW(w.edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"柳汀"));
         SetFocus(w.edit);
         HideCaret(w.edit);  // the caret blinks: not part of the look
       },
       {&W::edit}},
      {"tab-selected", true, [](W& w) { SendMessageW(w.tab, TCM_SETCURSEL, 2, 0); }, {&W::tab}},
      {"progress-empty",
       true,
       [](W& w) { SendMessageW(w.progress, PBM_SETPOS, 0, 0); },
       {&W::progress}},
      {"progress-full",
       true,
       [](W& w) { SendMessageW(w.progress, PBM_SETPOS, 100, 0); },
       {&W::progress}},
      {"progress-full-flat",
       false,
       [](W& w) { SendMessageW(w.progress, PBM_SETPOS, 100, 0); },
       {&W::progress}},
  };
}

std::map<std::string, std::string> read_looks(const char* path) {
  std::map<std::string, std::string> looks;
  FILE* in = std::fopen(path, "r");
  if (!in) return looks;
  char key[128], value[64];
  while (std::fscanf(in, "%127s %63s", key, value) == 2) looks[key] = value;
  std::fclose(in);
  return looks;
}

TEST_F(SkinLibrary, EveryControlKindInEveryStateLooksAsBefore) {
  const bool record = std::getenv("LTN_RECORD_SKIN_LOOKS") != nullptr;
  const auto expected = read_looks(LTN_SKIN_LOOKS);
  if (!record) {
    ASSERT_FALSE(expected.empty()) << LTN_SKIN_LOOKS;
  }
  ASSERT_EQ(attach(block(9)), 0);
  std::ostringstream recorded;
  bool aero = false;
  for (const LookCase& look : look_cases()) {
    if (look.aero != aero) {
      lib_.aero(look.aero ? 1 : 0);
      aero = look.aero;
    }
    park_cursor();
    TestWindow w;
    SendMessageW(w.window, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
    look.change(w);
    w.activate();
    const Capture shot(w.window);
    for (HWND W::*member : look.shown) {
      const std::string key = std::string(look.name) + "/" + control_name(member);
      char value[24];
      std::snprintf(value, sizeof value, "%016llx",
                    static_cast<unsigned long long>(shot.fingerprint(w.*member)));
      recorded << key << ' ' << value << '\n';
      if (record) continue;
      const auto it = expected.find(key);
      if (it == expected.end() || it->second != value) {
        const std::string file = "skin-look-" + std::string(look.name) + ".bmp";
        shot.save_bmp(std::wstring(file.begin(), file.end()));
        ADD_FAILURE() << key << " looks different (" << value << "), see " << file;
      }
    }
  }
  if (record) {
    FILE* out = std::fopen(LTN_SKIN_LOOKS, "w");
    ASSERT_NE(out, nullptr);
    std::fputs(recorded.str().c_str(), out);
    std::fclose(out);
  }
}

#endif  // _WIN64

// Counts the paints of a control: its own WM_PAINT and WM_NCPAINT, seen ahead of the skin.
class PaintCounter {
 public:
  explicit PaintCounter(HWND hwnd) : hwnd_(hwnd) {
    SetWindowSubclass(hwnd_, &PaintCounter::proc, 1, reinterpret_cast<DWORD_PTR>(this));
  }
  PaintCounter(const PaintCounter&) = delete;
  PaintCounter& operator=(const PaintCounter&) = delete;
  ~PaintCounter() { RemoveWindowSubclass(hwnd_, &PaintCounter::proc, 1); }
  // The paints since the last call.
  int take() { return std::exchange(paints_, 0); }

 private:
  static LRESULT CALLBACK proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR me) {
    if (msg == WM_PAINT || msg == WM_NCPAINT) ++reinterpret_cast<PaintCounter*>(me)->paints_;
    return DefSubclassProc(hwnd, msg, wp, lp);
  }
  HWND hwnd_;
  int paints_ = 0;
};

TEST_F(SkinLibrary, AControlRepaintsOncePerChangeAndNotForNothing) {
  ASSERT_EQ(attach(block(9)), 0);
  ASSERT_EQ(lib_.aero(1), 0);
  park_cursor();
  TestWindow w;
  // A label that paints no background over the progress bar, invalidated again and again as the
  // splash window's caption is.
  HWND overlay = CreateWindowExW(WS_EX_TRANSPARENT, kClass, L"", WS_CHILD | WS_VISIBLE, 60, 80, 80,
                                 12, w.window, nullptr, GetModuleHandleW(nullptr), nullptr);
  settle();
  struct Step {
    const char* what;
    HWND TestWindow::*control;
    std::function<void()> act;
    int paints;
  };
  // The system's button draws itself at once for every press and check it is told of, even one
  // that changes nothing: the skin goes back over that with one paint. Everything else paints
  // only when something shows differently.
  const Step steps[] = {
      {"press", &W::button, [&] { SendMessageW(w.button, BM_SETSTATE, TRUE, 0); }, 1},
      {"release", &W::button, [&] { SendMessageW(w.button, BM_SETSTATE, FALSE, 0); }, 1},
      {"click (pressed and released within)", &W::button,
       [&] { SendMessageW(w.button, BM_CLICK, 0, 0); }, 1},
      {"hover", &W::button, [&] { hover(w.button); }, 1},
      {"move within", &W::button,
       [&] { SendMessageW(w.button, WM_MOUSEMOVE, 0, MAKELPARAM(6, 6)); }, 0},
      {"leave", &W::button,
       [&] {
         // The system notices the mouse gone on a timer of its own.
         SetCursorPos(5, 760);
         for (int i = 0; i < 4; ++i) settle();
       },
       1},
      {"check as it is", &W::check, [&] { SendMessageW(w.check, BM_SETCHECK, BST_CHECKED, 0); }, 0},
      {"uncheck", &W::check, [&] { SendMessageW(w.check, BM_SETCHECK, BST_UNCHECKED, 0); }, 1},
      {"same position", &W::progress, [&] { SendMessageW(w.progress, PBM_SETPOS, 50, 0); }, 0},
      {"next position", &W::progress, [&] { SendMessageW(w.progress, PBM_SETPOS, 51, 0); }, 1},
      {"caption over the bar", &W::progress,
       [&] {
         for (int i = 0; i < 20; ++i) {
           InvalidateRect(overlay, nullptr, TRUE);
           settle();
         }
       },
       0},
      {"same tab", &W::tab, [&] { SendMessageW(w.tab, TCM_SETCURSEL, 0, 0); }, 0},
      {"other tab", &W::tab, [&] { SendMessageW(w.tab, TCM_SETCURSEL, 1, 0); }, 1},
      {"same text", &W::edit,
       [&] { SendMessageW(w.edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"")); }, 0},
  };
  for (const Step& step : steps) {
    PaintCounter counter(w.*step.control);
    step.act();
    settle();
    EXPECT_EQ(counter.take(), step.paints) << step.what;
  }
  DestroyWindow(overlay);
}

}  // namespace
