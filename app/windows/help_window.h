#pragma once
// 帮助窗口: where the name data comes from, how the program is used, and its version. It has no
// buttons and no handlers; 主窗口's help button opens a fresh one, modally, at every click.

#include <string_view>

#include "app/runtime/forms.h"
#include "app/runtime/window.h"
#include "names/name_tables.h"

#ifndef LTN_VERSION
#define LTN_VERSION "1.0.0"
#endif

namespace app {

namespace 帮助窗口控件 {
inline constexpr int 标签3 = 201;
inline constexpr int 标签1 = 202;
inline constexpr int 标签2 = 203;
}  // namespace 帮助窗口控件

// 187 bytes of GBK: five lines with CR LF between them; the first starts with two spaces.
inline constexpr std::string_view k数据来源说明 =
    "  姓氏数据库来源于百家姓，记录444个单姓和66个复姓。\r\n"
    "武侠起名功能，名字数据库来源于云岫录武侠名数据库。\r\n"
    "其他起名功能全部调用系统字库数据。\r\n"
    "版面简洁清晰，点击男、女取名按钮即可，\r\n"
    "以上。";

// How to use it and what it does not do. Its lower right lies under 标签3, so the lines there
// stay short.
// The number written just before `what` in `text`, or -1 when there is none.
constexpr long long number_before(std::string_view text, std::string_view what) {
  std::size_t at = text.find(what);
  if (at == std::string_view::npos || at == 0) return -1;
  long long value = 0;
  long long scale = 1;
  bool any = false;
  for (; at > 0 && text[at - 1] >= '0' && text[at - 1] <= '9'; --at, scale *= 10, any = true) {
    value += (text[at - 1] - '0') * scale;
  }
  return any ? value : -1;
}
// The text states the lists' lengths; they must be the program's.
static_assert(number_before(k数据来源说明, "个单姓") == names::k单姓数);
static_assert(number_before(k数据来源说明, "个复姓") == names::k复姓数);

inline constexpr std::string_view k使用说明 =
    "用法：选好页签，点击男或女，名字即出现在框中，\r\n"
    "复制到游戏里即可。指定姓氏时先输入姓氏。\r\n"
    "本程序离线运行，不联网，也不保存任何内容。";

inline constexpr std::string_view k版本说明 = "版本 " LTN_VERSION "\r\n柳汀墨阙玩家取名用";

// The form, row by row: kind, name, id, page, left, top, width, height, text, tab stop. The order
// is the stacking order, the first on top.
namespace 帮助窗口窗体表 {
using K = ControlKind;
namespace id = 帮助窗口控件;
// clang-format off
inline constexpr ControlRow k控件表[] = {
    {K::wrapped_label, "标签3", id::标签3, 0, 176, 136, 208, 40, k版本说明,     false},
    {K::wrapped_label, "标签1", id::标签1, 0,   8,  81, 288, 96, k使用说明,     false},
    {K::wrapped_label, "标签2", id::标签2, 0,   8,   8, 304, 96, k数据来源说明, false},
};
// clang-format on
}  // namespace 帮助窗口窗体表
inline constexpr auto& k帮助窗口控件表 = 帮助窗口窗体表::k控件表;

inline constexpr WindowForm k帮助窗口窗体{
    .title = "帮助与版权声明",
    .width = 314,
    .height = 206,
    .frame = Frame::fixed,
    .controls = k帮助窗口控件表,
};

class 帮助窗口 final : public Window {
 public:
  帮助窗口() : Window(k帮助窗口窗体) {}
};

}  // namespace app
