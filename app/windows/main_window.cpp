/*
 * Handles the main window's buttons. on_created reseeds the shared random source and fills the
 * name lists, and on_command maps each clicked button through kNameButtons to one of three ways of
 * making a name, then writes the result into that button's box. Names with a random surname come
 * straight from the generator. Names with a typed surname are made from the box's text converted
 * to GBK, and the box then shows the surname as typed, followed by the generated part. The help
 * button opens a new modal help window instead.
 */
#include "app/windows/main_window.h"

#include <windows.h>

#include "app/name_state.h"
#include "app/windows/help_window.h"
#include "names/naming.h"
#include "names/typed_surname.h"
#include "text/gbk.h"

namespace app {
namespace {

namespace id = 主窗口控件;

enum class Way : std::uint8_t { random_surname, typed_surname, martial_arts };
enum class Surnames : std::uint8_t { none, single, compound };

// What each name button does: its operation, the surname list it draws from, `男女名系数`
// (1 male, 2 female) and the edit box that receives the name.
struct NameButton {
  int button;
  Way way;
  Surnames surnames;
  std::int32_t 男女名系数;
  int target;
};

// One row per name button; a control id that is not listed here does nothing.
constexpr NameButton kNameButtons[] = {
    {id::单姓_男, Way::random_surname, Surnames::single, 1, id::单姓生成框},
    {id::单姓_女, Way::random_surname, Surnames::single, 2, id::单姓生成框},
    {id::复姓_男, Way::random_surname, Surnames::compound, 1, id::复姓生成框},
    {id::复姓_女, Way::random_surname, Surnames::compound, 2, id::复姓生成框},
    {id::指定姓_男, Way::typed_surname, Surnames::none, 1, id::生成姓名1},
    {id::指定姓_女, Way::typed_surname, Surnames::none, 2, id::生成姓名1},
    {id::武侠_单姓_男, Way::martial_arts, Surnames::single, 1, id::武侠名字},
    {id::武侠_单姓_女, Way::martial_arts, Surnames::single, 2, id::武侠名字},
    {id::武侠_复姓_男, Way::martial_arts, Surnames::compound, 1, id::武侠名字},
    {id::武侠_复姓_女, Way::martial_arts, Surnames::compound, 2, id::武侠名字},
};

const names::名表& surname_list(Surnames surnames) {
  names::NameState& state = 名字状态();
  // Any value but compound, none included, draws from the single-surname list.
  return surnames == Surnames::compound ? state.复姓表() : state.单姓表();
}

// The name `make` gives for the surname typed in `box`, as the name box shows it.
template <class Make>
std::wstring name_with_typed_surname(HWND box, const Make& make) {
  std::wstring typed = window_text_wide(box);
  bool lossless = true;
  // When `lossless` is false, no GBK surname is passed at all, rather than one with '?' in it.
  std::string gbk = text::wide_to_gbk(typed, &lossless);
  const names::TypedSurname<std::wstring> surname(
      std::move(typed), lossless ? std::optional(std::move(gbk)) : std::nullopt,
      &text::gbk_to_wide);
  const std::string made = make(surname.joined());
  // The result is the surname as typed, followed by what surname.given takes from the made name,
  // converted back to UTF-16.
  return surname.shown() + text::gbk_to_wide(surname.given(made));
}

}  // namespace

void 主窗口::on_created() {
  names::NameState& state = 名字状态();
  // Each main window, when made, reseeds the shared random source and refills the lists.
  state.随机源().重设种子();
  state.填充名表();
}

void 主窗口::on_command(int control_id, int code) {
  // Only clicks count; other button notifications are ignored.
  if (code != BN_CLICKED) return;
  if (control_id == id::按钮1) {
    // A fresh help window at every opening; whether it opened changes nothing here.
    帮助窗口 help;
    help.open_modal();
    return;
  }
  for (const NameButton& button : kNameButtons) {
    if (button.button != control_id) continue;
    HWND const target = control(button.target);
    // 1 asks for a male name and 2 for a female one; the 武侠 buttons also use it to choose the
    // given-name list.
    const std::int32_t sex = button.男女名系数;
    names::NameState& state = 名字状态();
    names::RandomSource& random = state.随机源();
    switch (button.way) {
      case Way::random_surname:
        set_window_text(target, names::随机姓取名(random, surname_list(button.surnames), sex));
        break;
      case Way::typed_surname: {
        const std::wstring name = name_with_typed_surname(
            control(id::指定姓氏),
            [&](std::string_view 姓氏) { return names::指定姓取名(random, 姓氏, sex); });
        SetWindowTextW(target, name.c_str());
        break;
      }
      case Way::martial_arts: {
        const names::名表& 姓氏表 = surname_list(button.surnames);
        const names::名表& 武侠名表 = sex == 1 ? state.武侠男名表() : state.武侠女名表();
        // The typed surname is read only when the check box asks for it.
        if (checked_state(control(id::选择框1)) == 1) {
          const std::wstring name =
              name_with_typed_surname(control(id::武侠姓氏), [&](std::string_view 姓氏) {
                return names::武侠取名(random, 姓氏表, 武侠名表, true, 姓氏);
              });
          SetWindowTextW(target, name.c_str());
        } else {
          set_window_text(target, names::武侠取名(random, 姓氏表, 武侠名表, false, {}));
        }
        break;
      }
    }
    return;
  }
}

}  // namespace app
