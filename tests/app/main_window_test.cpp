// 主窗口 as the player meets it: its form, its pages, its ten name buttons, the typed surname,
// the keys.

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/name_state.h"
#include "app/windows/main_window.h"
#include "data/embedded.h"
#include "names/naming.h"
#include "shell_test_support.h"
#include "text/gbk.h"

namespace {

namespace id = app::主窗口控件;
using shell_test::click;

// Copies a fixed list of string views into a set of owned strings. Any duplicates collapse, which
// is harmless because the tests only check membership.
template <std::size_t N>
std::set<std::string> as_set(const std::array<std::string_view, N>& list) {
  return {list.begin(), list.end()};
}

// The given names 取姓名 can give for `男女名系数`.
const std::set<std::string>& given_names(int 男女名系数) {
  // Built once, on the first call, by merging 男单名表 into 男单名表's set plus 男双名表. std::set::merge
  // leaves entries that are already present behind in the source, and that source is a discarded
  // temporary, so only the merged set matters.
  static const auto male = [] {
    auto all = as_set(embedded::男单名表);
    all.merge(as_set(embedded::男双名表));
    return all;
  }();
  static const auto female = [] {
    auto all = as_set(embedded::女单名表);
    all.merge(as_set(embedded::女双名表));
    return all;
  }();
  // Every value other than 1 selects the female set, so both 2 and, for example, 0 give it.
  return 男女名系数 == 1 ? male : female;
}

// Whether `name` is one of `surnames` followed by one of `given`.
template <typename Surnames>
bool is_name(const std::string& name, const Surnames& surnames,
             const std::set<std::string>& given) {
  // Tries every surname that is a prefix of the name, not just the first match. If one prefix
  // leaves a remainder that is not a given name, a longer or shorter surname can still match. The
  // split works on GBK bytes, so a surname of two characters removes four bytes.
  return std::any_of(surnames.begin(), surnames.end(), [&](std::string_view surname) {
    return name.starts_with(surname) && given.count(name.substr(surname.size())) == 1;
  });
}

class MainWindowTest : public shell_test::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    ASSERT_TRUE(window.open());
  }
  HWND control(int control_id) const { return window.control(control_id); }
  // Converts the control's wide text to GBK so it can be compared with the GBK literals and
  // embedded tables used in these tests.
  std::string text(int control_id) const {
    return text::wide_to_gbk(app::window_text_wide(control(control_id)));
  }
  // Switches pages the way the player does, by clicking the tab, so the window's own page-change
  // handling runs.
  void show_page(int page) { shell_test::click_tab(control(id::选择), page); }

  app::主窗口 window;
};

// The boxes a name button writes into. The button test fills all of them and checks that each
// button changes only its own.
constexpr int kEditBoxes[] = {id::单姓生成框, id::复姓生成框, id::生成姓名1, id::武侠名字};

TEST_F(MainWindowTest, OpensAsItsFormSays) {
  HWND const hwnd = window.hwnd();
  EXPECT_EQ(text::wide_to_gbk(app::window_text_wide(hwnd)), "柳汀墨阙自动取名程序");
  shell_test::expect_outer_size_centred(hwnd, 222, 229);
  const LONG style = GetWindowLongW(hwnd, GWL_STYLE);
  EXPECT_TRUE(style & WS_THICKFRAME) << "sizeable";
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_EQ(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0);
  EXPECT_NE(GetClassLongPtrW(hwnd, GCLP_HICON), 0u) << "the program's icon";

  EXPECT_EQ(window.current_page(), app::k单姓页);
  for (int box : kEditBoxes) EXPECT_EQ(text(box), "");
  EXPECT_EQ(app::checked_state(control(id::选择框1)), 0);

  HWND const tab = control(id::选择);
  // Each caption is read into a buffer of 32 wide characters. A longer caption would be cut to 31
  // characters and fail the comparison.
  ASSERT_EQ(SendMessageW(tab, TCM_GETITEMCOUNT, 0, 0), 4);
  for (int page = 0; page < 4; ++page) {
    wchar_t buffer[32] = {};
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = buffer;
    item.cchTextMax = 32;
    SendMessageW(tab, TCM_GETITEMW, static_cast<WPARAM>(page), reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(text::wide_to_gbk(buffer), app::k主窗口页名[page]);
  }
  EXPECT_EQ(SendMessageW(tab, TCM_GETCURSEL, 0, 0), 0);
}

TEST_F(MainWindowTest, ControlsHaveTheFormsGeometryTextStackingAndFont) {
  HWND const hwnd = window.hwnd();
  const auto default_font = reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT));
  std::vector<int> stacking;
  // Records the child ids from the top of the z-order to the bottom. This is compared with the
  // form's order below.
  for (HWND child = GetWindow(hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    stacking.push_back(GetDlgCtrlID(child));
  }
  std::vector<int> expected_stacking;
  for (const app::ControlRow& row : app::k主窗口控件表) {
    SCOPED_TRACE(std::string(row.name));
    HWND const c = control(row.id);
    ASSERT_NE(c, nullptr);
    const RECT r = shell_test::rect_in(c, hwnd);
    EXPECT_EQ(r.left, row.left);
    EXPECT_EQ(r.top, row.top);
    EXPECT_EQ(r.right - r.left, row.width);
    EXPECT_EQ(r.bottom - r.top, row.height);
    // The tab control's text is not compared with its row, and it is left out of the expected
    // stacking here and appended last.
    if (row.kind != app::ControlKind::tab_control) {
      EXPECT_EQ(text::wide_to_gbk(app::window_text_wide(c)), row.text);
    }
    EXPECT_EQ(SendMessageW(c, WM_GETFONT, 0, 0), static_cast<LRESULT>(default_font));
    EXPECT_EQ((GetWindowLongW(c, GWL_STYLE) & WS_TABSTOP) != 0, row.tab_stop);
    // Rows with page 0 belong to no page and stay visible. Every other control is visible only if
    // it sits on k单姓页, the page shown on opening.
    EXPECT_EQ(IsWindowVisible(c) != FALSE, row.page == 0 || row.page == app::k单姓页);
    if (row.kind != app::ControlKind::tab_control) expected_stacking.push_back(row.id);
  }
  expected_stacking.push_back(id::选择);  // the pages and 按钮1 lie above the tab control
  EXPECT_EQ(stacking, expected_stacking);
  EXPECT_EQ(GetWindowLongW(control(id::单姓生成框), GWL_EXSTYLE) & WS_EX_CLIENTEDGE,
            WS_EX_CLIENTEDGE);
  EXPECT_EQ(GetWindowLongW(control(id::单姓生成框), GWL_STYLE) & (ES_READONLY | ES_PASSWORD), 0);
  EXPECT_EQ(GetWindowLongW(control(id::单姓_男), GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON)
      << "no default button";
}

// One name button: the page it sits on, the box it fills, and the 男女名系数 it passes (1 for the male
// lists, 2 for the female ones). It also says whether the surname comes from 复姓表 and whether the
// given names come from the 武侠 lists.
struct NameButtonCase {
  int button;
  int page;
  int target;
  int 男女名系数;
  bool compound;
  bool martial_arts;
};

constexpr NameButtonCase kNameButtons[] = {
    {id::单姓_男, app::k单姓页, id::单姓生成框, 1, false, false},
    {id::单姓_女, app::k单姓页, id::单姓生成框, 2, false, false},
    {id::复姓_男, app::k复姓页, id::复姓生成框, 1, true, false},
    {id::复姓_女, app::k复姓页, id::复姓生成框, 2, true, false},
    {id::武侠_单姓_男, app::k武侠名页, id::武侠名字, 1, false, true},
    {id::武侠_单姓_女, app::k武侠名页, id::武侠名字, 2, false, true},
    {id::武侠_复姓_男, app::k武侠名页, id::武侠名字, 1, true, true},
    {id::武侠_复姓_女, app::k武侠名页, id::武侠名字, 2, true, true},
};

TEST_F(MainWindowTest, EachNameButtonWritesAWellFormedNameIntoItsOwnBoxOnly) {
  const auto wuxia_male = as_set(embedded::武侠男名表);
  const auto wuxia_female = as_set(embedded::武侠女名表);
  for (const NameButtonCase& c : kNameButtons) {
    SCOPED_TRACE(c.button);
    show_page(c.page);
    // Every box is seeded with 旧 so that a box the button must not touch is seen to keep its text.
    for (int box : kEditBoxes) app::set_window_text(control(box), "旧");
    std::string first;
    // The second click writes over a box that already holds a generated name, so it checks that a
    // filled box is replaced rather than appended to.
    for (int round = 0; round < 2; ++round) {
      click(control(c.button));
      const std::string name = text(c.target);
      // Names from the 武侠 buttons are checked only against 武侠男名表 or 武侠女名表; the other buttons are
      // checked against the merged lists from given_names.
      const auto& given = c.martial_arts ? (c.男女名系数 == 1 ? wuxia_male : wuxia_female)
                                         : given_names(c.男女名系数);
      if (c.compound) {
        EXPECT_TRUE(is_name(name, embedded::复姓表, given)) << name;
      } else {
        EXPECT_TRUE(is_name(name, embedded::单姓表, given)) << name;
      }
      for (int box : kEditBoxes) {
        if (box != c.target) {
          EXPECT_EQ(text(box), "旧");
        }
      }
    }
    // Clicking a name button never changes the current page.
    EXPECT_EQ(window.current_page(), c.page);
  }
}

TEST_F(MainWindowTest, SwitchingPagesShowsOnlyThatPageAndKeepsContents) {
  click(control(id::单姓_女));
  const std::string name = text(id::单姓生成框);
  ASSERT_FALSE(name.empty());
  // 欧阳 is typed on another page before the loop, so the loop also shows that hiding a page keeps
  // its edit text.
  app::set_window_text(control(id::指定姓氏), "欧阳");
  // Ends on 单姓 so that the last pass also checks returning to the start page.
  for (int page : {app::k复姓页, app::k指定姓氏页, app::k武侠名页, app::k单姓页}) {
    show_page(page);
    EXPECT_EQ(window.current_page(), page);
    for (const app::ControlRow& row : app::k主窗口控件表) {
      if (row.page == 0) continue;
      EXPECT_EQ(IsWindowVisible(control(row.id)) != FALSE, row.page == page)
          << row.name << " on page " << page;
    }
  }
  EXPECT_EQ(text(id::单姓生成框), name);
  EXPECT_EQ(text(id::指定姓氏), "欧阳");
}

// The martial-arts buttons never reseed, so a seed fixes their result exactly.
std::string martial_arts_name(std::uint32_t seed, bool typed, std::string_view surname) {
  names::NameState& state = app::名字状态();
  state.随机源().重设种子(seed);
  return names::武侠取名(state.随机源(), state.单姓表(), state.武侠男名表(), typed, surname);
}

TEST_F(MainWindowTest, CheckBoxDecidesWhetherTheTypedSurnameIsRead) {
  show_page(app::k武侠名页);
  app::set_window_text(control(id::武侠姓氏), "司徒");

  // The source is reseeded before the click as well, so the button and martial_arts_name both
  // start from seed 7 and can give the same text.
  app::名字状态().随机源().重设种子(7);
  click(control(id::武侠_单姓_男));
  EXPECT_EQ(text(id::武侠名字), martial_arts_name(7, false, {})) << "unchecked: not read";

  click(control(id::选择框1));
  ASSERT_EQ(app::checked_state(control(id::选择框1)), 1);
  app::名字状态().随机源().重设种子(7);
  click(control(id::武侠_单姓_男));
  EXPECT_EQ(text(id::武侠名字), martial_arts_name(7, true, "司徒"));

  // With the box checked but empty, the result must equal a call with typed set and an empty
  // surname. The box itself stays empty.
  app::set_window_text(control(id::武侠姓氏), "");
  app::名字状态().随机源().重设种子(9);
  click(control(id::武侠_单姓_男));
  EXPECT_EQ(text(id::武侠名字), martial_arts_name(9, true, "")) << "checked and empty";
  EXPECT_EQ(text(id::武侠姓氏), "");
}

// A typed surname comes back exactly as typed, also where GBK has no such character.
TEST_F(MainWindowTest, TypedSurnameComesBackExactly) {
  // The cases are an empty surname, leading spaces, a character outside the Basic Multilingual
  // Plane (two wchar_t units) alone and followed by a letter, and a mix with a space and a symbol.
  const std::wstring typed_cases[] = {L"", L"  李", L"\U00020BB7", L"\U00020BB7x", L"诸葛 ♪"};
  for (const std::wstring& typed : typed_cases) {
    SCOPED_TRACE(text::wide_to_gbk(typed));
    show_page(app::k指定姓氏页);
    // Set with SetWindowTextW rather than through GBK, so characters that GBK cannot hold reach
    // the box unchanged.
    SetWindowTextW(control(id::指定姓氏), typed.c_str());
    for (int sex : {1, 2}) {
      click(control(sex == 1 ? id::指定姓_男 : id::指定姓_女));
      const std::wstring name = app::window_text_wide(control(id::生成姓名1));
      // The typed text must come back unchanged at the front, so everything after typed.size()
      // wide units is the given name.
      ASSERT_TRUE(name.starts_with(typed));
      bool lossless = false;
      // Only the given name has to convert losslessly to GBK. It must then be one of the names
      // given_names offers for that sex.
      const std::string given = text::wide_to_gbk(name.substr(typed.size()), &lossless);
      EXPECT_TRUE(lossless);
      EXPECT_EQ(given_names(sex).count(given), 1u) << given;
    }
    EXPECT_EQ(app::window_text_wide(control(id::指定姓氏)), typed);

    show_page(app::k武侠名页);
    SetWindowTextW(control(id::武侠姓氏), typed.c_str());
    // The check box keeps its state across loop passes, so it is clicked only while it is still
    // unchecked.
    if (app::checked_state(control(id::选择框1)) == 0) click(control(id::选择框1));
    app::名字状态().随机源().重设种子(11);
    click(control(id::武侠_单姓_男));
    // The expected text is the typed wide text followed by what 武侠取名 gives for an empty surname
    // under seed 11. The typed part is therefore never compared through GBK.
    EXPECT_EQ(app::window_text_wide(control(id::武侠名字)),
              typed + text::gbk_to_wide(martial_arts_name(11, true, "")));
  }
}

TEST_F(MainWindowTest, EscClosesItWhicheverControlHasTheFocus) {
  show_page(app::k指定姓氏页);
  SetFocus(control(id::指定姓氏));
  shell_test::post_key(control(id::指定姓氏), VK_ESCAPE);
  // The key was only posted, so the queue must be dispatched before the window can have reacted.
  program.dispatch_pending();
  EXPECT_FALSE(window.is_open());
}

TEST_F(MainWindowTest, EnterDoesNothingAndTabMovesBetweenTabStops) {
  click(control(id::单姓_男));
  const std::string name = text(id::单姓生成框);
  SetFocus(control(id::单姓_男));
  shell_test::post_key(control(id::单姓_男), VK_RETURN);
  // Both the key-down and the character are posted, so neither route gets a chance to trigger a
  // button.
  PostMessageW(control(id::单姓_男), WM_CHAR, L'\r', 1);
  program.dispatch_pending();
  EXPECT_TRUE(window.is_open());
  EXPECT_EQ(GetFocus(), control(id::单姓_男));
  EXPECT_EQ(text(id::单姓生成框), name);

  std::set<HWND> reached;
  // Six Tab presses are more than the four stops expected, so the focus goes round the cycle and
  // any extra stop would show up in the set.
  for (int step = 0; step < 6; ++step) {
    shell_test::post_key(GetFocus(), VK_TAB);
    program.dispatch_pending();
    reached.insert(GetFocus());
  }
  // The visible tab stops of page 单姓 and the help button, and nothing else.
  EXPECT_EQ(reached, (std::set<HWND>{control(id::按钮1), control(id::单姓_女), control(id::单姓_男),
                                     control(id::单姓生成框)}));
}

TEST_F(MainWindowTest, EnlargingRevealsMoreButMovesNoControl) {
  std::vector<RECT> before;
  for (const app::ControlRow& row : app::k主窗口控件表) {
    before.push_back(shell_test::rect_in(control(row.id), window.hwnd()));
  }
  // 400 by 300 is larger than the form's outer size of 222 by 229.
  SetWindowPos(window.hwnd(), nullptr, 0, 0, 400, 300, SWP_NOMOVE | SWP_NOZORDER);
  for (std::size_t i = 0; i < before.size(); ++i) {
    const RECT after = shell_test::rect_in(control(app::k主窗口控件表[i].id), window.hwnd());
    EXPECT_TRUE(EqualRect(&after, &before[i])) << app::k主窗口控件表[i].name;
  }
}

TEST_F(MainWindowTest, CreatedHandlerFillsTheLists) {
  // 读 counts from 1: 读(1) is embedded element 0, and 读(k武侠女名数) is the last element. Both lists are
  // already filled because SetUp opened the window.
  EXPECT_EQ(app::名字状态().单姓表().读(1), embedded::单姓表[0]);
  EXPECT_EQ(app::名字状态().武侠女名表().读(names::k武侠女名数), embedded::武侠女名表.back());
}

}  // namespace
