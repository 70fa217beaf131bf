// 主窗口 as the player meets it: its form, its pages, its ten name buttons, the typed surname,
// the keys.

#include <windows.h>

#include <commctrl.h>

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

template <std::size_t N>
std::set<std::string> as_set(const std::array<std::string_view, N>& list) {
  return {list.begin(), list.end()};
}

// The given names 取姓名 can give for `男女名系数`.
const std::set<std::string>& given_names(int 男女名系数) {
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
  return 男女名系数 == 1 ? male : female;
}

// Whether `name` is one of `surnames` followed by one of `given`.
template <typename Surnames>
bool is_name(const std::string& name, const Surnames& surnames,
             const std::set<std::string>& given) {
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
  std::string text(int control_id) const {
    return text::wide_to_gbk(app::window_text_wide(control(control_id)));
  }
  void show_page(int page) { shell_test::click_tab(control(id::选择), page); }

  app::主窗口 window;
};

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
    if (row.kind != app::ControlKind::tab_control) {
      EXPECT_EQ(text::wide_to_gbk(app::window_text_wide(c)), row.text);
    }
    EXPECT_EQ(SendMessageW(c, WM_GETFONT, 0, 0), static_cast<LRESULT>(default_font));
    EXPECT_EQ((GetWindowLongW(c, GWL_STYLE) & WS_TABSTOP) != 0, row.tab_stop);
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

// Every name comes from the draws of one stream: the seed the window left (here kSeed), then
// the reseeding from the tick counter that each given name begins with. Under kSeed the
// surnames and martial-arts names are fixed texts; the given name is the one draw that follows
// the click's own reseeding, which the generator's state holds afterwards. So a button that
// draws in another order, reseeds elsewhere or passes the wrong list or sex writes another name.
constexpr std::uint32_t kSeed = 2024;

names::RandomSource& random_source() {
  return app::名字状态().随机源();
}

// The given names 取姓名 draws from for `男女名系数`, joined in its order.
std::vector<std::string_view> joined_given_names(int 男女名系数) {
  std::vector<std::string_view> joined;
  const auto append = [&joined](const auto& list) {
    joined.insert(joined.end(), list.begin(), list.end());
  };
  if (男女名系数 == 1) {
    append(embedded::男单名表);
    append(embedded::男双名表);
  } else {
    append(embedded::女单名表);
    append(embedded::女双名表);
  }
  return joined;
}

// The entry that the generator's latest step drew from `list` (1 + value mod length).
std::string_view latest_draw(const std::vector<std::string_view>& list) {
  const std::uint32_t value = (random_source().state() >> 16) & 0x7FFFu;
  return list[value % list.size()];
}

enum class SurnameSource : std::uint8_t { single, compound, typed };

struct NameButtonCase {
  int button;
  int page;
  int target;
  int 男女名系数;
  SurnameSource surnames;
  bool martial_arts;
  // Under kSeed: the surname (typed: 欧阳), or the whole martial-arts name.
  const char* pinned;
};

constexpr NameButtonCase kNameButtons[] = {
    {id::单姓_男, app::k单姓页, id::单姓生成框, 1, SurnameSource::single, false, "周"},
    {id::单姓_女, app::k单姓页, id::单姓生成框, 2, SurnameSource::single, false, "周"},
    {id::复姓_男, app::k复姓页, id::复姓生成框, 1, SurnameSource::compound, false, "巫马"},
    {id::复姓_女, app::k复姓页, id::复姓生成框, 2, SurnameSource::compound, false, "巫马"},
    {id::指定姓_男, app::k指定姓氏页, id::生成姓名1, 1, SurnameSource::typed, false, "欧阳"},
    {id::指定姓_女, app::k指定姓氏页, id::生成姓名1, 2, SurnameSource::typed, false, "欧阳"},
    {id::武侠_单姓_男, app::k武侠名页, id::武侠名字, 1, SurnameSource::single, true, "周霁川"},
    {id::武侠_单姓_女, app::k武侠名页, id::武侠名字, 2, SurnameSource::single, true, "周莫语"},
    {id::武侠_复姓_男, app::k武侠名页, id::武侠名字, 1, SurnameSource::compound, true, "巫马霁川"},
    {id::武侠_复姓_女, app::k武侠名页, id::武侠名字, 2, SurnameSource::compound, true, "巫马莫语"},
};

TEST_F(MainWindowTest, EachNameButtonWritesItsDrawsIntoItsOwnBoxOnly) {
  const auto wuxia_male = as_set(embedded::武侠男名表);
  const auto wuxia_female = as_set(embedded::武侠女名表);
  const std::array<std::string_view, 1> typed = {"欧阳"};
  app::set_window_text(control(id::指定姓氏), "欧阳");
  for (const NameButtonCase& c : kNameButtons) {
    SCOPED_TRACE(c.button);
    show_page(c.page);
    for (int box : kEditBoxes) app::set_window_text(control(box), "旧");
    random_source().重设种子(kSeed);
    const std::uint32_t offset = random_source().种子偏移();
    click(control(c.button));
    std::string expected = c.pinned;
    const std::uint32_t growth = random_source().种子偏移() - offset;
    if (c.martial_arts) {
      EXPECT_EQ(growth, 0u) << "martial-arts names never reseed";
    } else {
      EXPECT_GE(growth, 100u) << "one reseeding for the given name";
      EXPECT_LE(growth, 355u);
      expected += latest_draw(joined_given_names(c.男女名系数));
    }
    EXPECT_EQ(text(c.target), expected);
    for (int box : kEditBoxes) {
      if (box != c.target) {
        EXPECT_EQ(text(box), "旧");
      }
    }

    // A second click, on the stream the first left, replaces the name with another whole one.
    click(control(c.button));
    const std::string name = text(c.target);
    const auto& given = c.martial_arts ? (c.男女名系数 == 1 ? wuxia_male : wuxia_female)
                                       : given_names(c.男女名系数);
    switch (c.surnames) {
      case SurnameSource::single:
        EXPECT_TRUE(is_name(name, embedded::单姓表, given)) << name;
        break;
      case SurnameSource::compound:
        EXPECT_TRUE(is_name(name, embedded::复姓表, given)) << name;
        break;
      case SurnameSource::typed:
        EXPECT_TRUE(is_name(name, typed, given)) << name;
        break;
    }
    EXPECT_EQ(window.current_page(), c.page);
  }
}

TEST_F(MainWindowTest, SwitchingPagesShowsOnlyThatPageAndKeepsContents) {
  click(control(id::单姓_女));
  const std::string name = text(id::单姓生成框);
  ASSERT_FALSE(name.empty());
  app::set_window_text(control(id::指定姓氏), "欧阳");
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
  struct Case {
    int button;
    bool checked;
    const char* typed;
    const char* pinned;  // after seeding with kSeed
  };
  const Case cases[] = {
      {id::武侠_单姓_男, false, "司徒", "周霁川"},  // unchecked: the text is not read
      {id::武侠_单姓_男, true, "司徒", "司徒凭虚"},
      {id::武侠_复姓_女, true, "司徒", "司徒素娥"},
      {id::武侠_复姓_男, true, "", "凭虚"},  // checked and empty: the given name alone
  };
  show_page(app::k武侠名页);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pinned);
    app::set_window_text(control(id::武侠姓氏), c.typed);
    if (app::checked_state(control(id::选择框1)) != static_cast<int>(c.checked)) {
      click(control(id::选择框1));
    }
    ASSERT_EQ(app::checked_state(control(id::选择框1)), static_cast<int>(c.checked));
    random_source().重设种子(kSeed);
    click(control(c.button));
    EXPECT_EQ(text(id::武侠名字), c.pinned);
    EXPECT_EQ(text(id::武侠姓氏), c.typed);
  }
}

// A typed surname comes back exactly as typed, also where GBK has no such character.
TEST_F(MainWindowTest, TypedSurnameComesBackExactly) {
  const std::wstring typed_cases[] = {L"", L"  李", L"\U00020BB7", L"\U00020BB7x", L"诸葛 ♪"};
  for (const std::wstring& typed : typed_cases) {
    SCOPED_TRACE(text::wide_to_gbk(typed));
    show_page(app::k指定姓氏页);
    SetWindowTextW(control(id::指定姓氏), typed.c_str());
    for (int sex : {1, 2}) {
      click(control(sex == 1 ? id::指定姓_男 : id::指定姓_女));
      const std::wstring name = app::window_text_wide(control(id::生成姓名1));
      ASSERT_TRUE(name.starts_with(typed));
      bool lossless = false;
      const std::string given = text::wide_to_gbk(name.substr(typed.size()), &lossless);
      EXPECT_TRUE(lossless);
      EXPECT_EQ(given_names(sex).count(given), 1u) << given;
    }
    EXPECT_EQ(app::window_text_wide(control(id::指定姓氏)), typed);

    show_page(app::k武侠名页);
    SetWindowTextW(control(id::武侠姓氏), typed.c_str());
    if (app::checked_state(control(id::选择框1)) == 0) click(control(id::选择框1));
    app::名字状态().随机源().重设种子(11);
    click(control(id::武侠_单姓_男));
    EXPECT_EQ(app::window_text_wide(control(id::武侠名字)),
              typed + text::gbk_to_wide(martial_arts_name(11, true, "")));
  }
}

TEST_F(MainWindowTest, EscClosesItWhicheverControlHasTheFocus) {
  show_page(app::k指定姓氏页);
  SetFocus(control(id::指定姓氏));
  shell_test::post_key(control(id::指定姓氏), VK_ESCAPE);
  program.dispatch_pending();
  EXPECT_FALSE(window.is_open());
}

TEST_F(MainWindowTest, EnterDoesNothingAndTabMovesBetweenTabStops) {
  click(control(id::单姓_男));
  const std::string name = text(id::单姓生成框);
  SetFocus(control(id::单姓_男));
  shell_test::post_key(control(id::单姓_男), VK_RETURN);
  PostMessageW(control(id::单姓_男), WM_CHAR, L'\r', 1);
  program.dispatch_pending();
  EXPECT_TRUE(window.is_open());
  EXPECT_EQ(GetFocus(), control(id::单姓_男));
  EXPECT_EQ(text(id::单姓生成框), name);

  std::set<HWND> reached;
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
  SetWindowPos(window.hwnd(), nullptr, 0, 0, 400, 300, SWP_NOMOVE | SWP_NOZORDER);
  for (std::size_t i = 0; i < before.size(); ++i) {
    const RECT after = shell_test::rect_in(control(app::k主窗口控件表[i].id), window.hwnd());
    EXPECT_TRUE(EqualRect(&after, &before[i])) << app::k主窗口控件表[i].name;
  }
}

// The tooltip of the name boxes: the window's own tooltip control, asked for a box's text as the
// control asks when the mouse rests on the box.
HWND name_tooltip(HWND owner) {
  struct Search {
    HWND owner, found;
  } search{owner, nullptr};
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND candidate, LPARAM data) {
        auto& s = *reinterpret_cast<Search*>(data);
        wchar_t class_name[64] = {};
        GetClassNameW(candidate, class_name, 64);
        if (std::wstring(class_name) == TOOLTIPS_CLASSW &&
            GetWindow(candidate, GW_OWNER) == s.owner)
          s.found = candidate;
        return s.found == nullptr ? TRUE : FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::wstring tip_text(HWND owner, HWND box) {
  NMTTDISPINFOW request{};
  request.hdr.hwndFrom = name_tooltip(owner);
  request.hdr.idFrom = reinterpret_cast<UINT_PTR>(box);
  request.hdr.code = TTN_GETDISPINFOW;
  SendMessageW(owner, WM_NOTIFY, request.hdr.idFrom, reinterpret_cast<LPARAM>(&request));
  return request.lpszText != nullptr ? request.lpszText : L"";
}

std::wstring wide(std::u8string_view utf8) {
  return text::to_wide({reinterpret_cast<const char*>(utf8.data()), utf8.size()},
                       text::kUtf8CodePage);
}

std::wstring tip(std::u8string_view pinyin, std::u8string_view traditional) {
  return wide(u8"读音：") + wide(pinyin) + L"\r\n" + wide(u8"繁体：") + wide(traditional);
}

TEST_F(MainWindowTest, NameBoxesShowTheReadingOfWhatTheyHold) {
  const HWND tooltip = name_tooltip(window.hwnd());
  ASSERT_NE(tooltip, nullptr);
  EXPECT_EQ(SendMessageW(tooltip, TTM_GETTOOLCOUNT, 0, 0), 4);
  for (int box : kEditBoxes) EXPECT_EQ(tip_text(window.hwnd(), control(box)), L"") << "empty";

  // A typed surname is read as a surname, and the name is split where the program joined it.
  show_page(app::k指定姓氏页);
  SetWindowTextW(control(id::指定姓氏), L"单");
  click(control(id::指定姓_男));
  const std::wstring name = app::window_text_wide(control(id::生成姓名1));
  const std::wstring shown = tip_text(window.hwnd(), control(id::生成姓名1));
  EXPECT_TRUE(shown.starts_with(wide(u8"读音：Shàn "))) << text::wide_to_gbk(name);

  // The split is where the program joined the name: a typed 欧 stays the surname, also before a
  // given name that begins with 阳.
  SetWindowTextW(control(id::指定姓氏), L"欧");
  click(control(id::指定姓_女));
  EXPECT_TRUE(tip_text(window.hwnd(), control(id::生成姓名1)).starts_with(wide(u8"读音：Ōu ")));

  // A box changed by hand is read as it now stands, or not at all.
  const struct {
    const wchar_t* text;
    std::wstring tip;
  } kEdited[] = {
      {L"欧阳峰", tip(u8"Ōuyáng Fēng", u8"歐陽峰")},
      {L"李  德", tip(u8"Lǐ Dé", u8"李  德")},
      {L"单于长风", tip(u8"Chányú Chángfēng", u8"單于長風")},
      {L"abc", L""},
      {L"\U00020BB7金玲", L""},
  };
  for (const auto& edited : kEdited) {
    SetWindowTextW(control(id::单姓生成框), edited.text);
    EXPECT_EQ(tip_text(window.hwnd(), control(id::单姓生成框)), edited.tip)
        << text::wide_to_gbk(edited.text);
  }
}

// The tooltip draws nothing: with it, the buttons give the names the operations give.
TEST_F(MainWindowTest, TheTooltipTakesNoDraws) {
  show_page(app::k武侠名页);
  app::名字状态().随机源().重设种子(7);
  click(control(id::武侠_单姓_男));
  tip_text(window.hwnd(), control(id::武侠名字));
  click(control(id::武侠_单姓_男));
  const std::string second = text(id::武侠名字);
  martial_arts_name(7, false, {});
  names::NameState& state = app::名字状态();
  EXPECT_EQ(second, names::武侠取名(state.随机源(), state.单姓表(), state.武侠男名表(), false, {}));
}

TEST_F(MainWindowTest, CreatedHandlerFillsTheLists) {
  EXPECT_EQ(app::名字状态().单姓表().读(1), embedded::单姓表[0]);
  EXPECT_EQ(app::名字状态().武侠女名表().读(names::k武侠女名数), embedded::武侠女名表.back());
}

}  // namespace
