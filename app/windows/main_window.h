#pragma once
// 主窗口: the window the player works in. A tab control with four pages (single surname,
// compound surname, typed surname, martial-arts names), one edit box per page that receives the
// names, and the help button along the bottom.

#include <string_view>

#include "app/runtime/forms.h"
#include "app/runtime/window.h"

namespace app {

namespace 主窗口控件 {
inline constexpr int 按钮1 = 101;
inline constexpr int 标签4 = 102;
inline constexpr int 标签3 = 103;
inline constexpr int 武侠名字 = 104;
inline constexpr int 武侠_复姓_女 = 105;
inline constexpr int 武侠_复姓_男 = 106;
inline constexpr int 武侠_单姓_女 = 107;
inline constexpr int 武侠_单姓_男 = 108;
inline constexpr int 武侠姓氏 = 109;
inline constexpr int 标签2 = 110;
inline constexpr int 标签1 = 111;
inline constexpr int 生成姓名1 = 112;
inline constexpr int 指定姓_女 = 113;
inline constexpr int 指定姓_男 = 114;
inline constexpr int 指定姓氏 = 115;
inline constexpr int 复姓_男 = 116;
inline constexpr int 单姓_女 = 117;
inline constexpr int 复姓_女 = 118;
inline constexpr int 复姓生成框 = 119;
inline constexpr int 单姓_男 = 120;
inline constexpr int 单姓生成框 = 121;
inline constexpr int 选择 = 122;
inline constexpr int 选择框1 = 123;
}  // namespace 主窗口控件

// The pages of 选择, in tab order.
inline constexpr int k单姓页 = 1;
inline constexpr int k复姓页 = 2;
inline constexpr int k指定姓氏页 = 3;
inline constexpr int k武侠名页 = 4;
inline constexpr std::string_view k主窗口页名[] = {"单姓", "复姓", "指定姓氏", "武侠名"};

// The form, row by row: kind, name, id, page, left, top, width, height, text, tab stop. The order
// is the stacking order, the first on top.
namespace 主窗口窗体表 {
using K = ControlKind;
namespace id = 主窗口控件;
// clang-format off
inline constexpr ControlRow k控件表[] = {
    {K::push_button, "按钮1",        id::按钮1,        0,           -12, 174, 233, 18,  "帮助与版权声明",                 true},
    {K::label,       "标签4",        id::标签4,        k武侠名页,   8,   72,  48,  24,  "生成名字",                       false},
    {K::label,       "标签3",        id::标签3,        k武侠名页,   8,   32,  48,  24,  "指定姓氏",                       false},
    {K::edit_box,    "武侠名字",     id::武侠名字,     k武侠名页,   72,  72,  112, 24,  "",                               true},
    {K::push_button, "武侠_复姓_女", id::武侠_复姓_女, k武侠名页,   112, 136, 64,  24,  "复姓  女",                       true},
    {K::push_button, "武侠_复姓_男", id::武侠_复姓_男, k武侠名页,   24,  136, 64,  24,  "复姓  男",                       true},
    {K::push_button, "武侠_单姓_女", id::武侠_单姓_女, k武侠名页,   112, 104, 64,  24,  "单姓  女",                       true},
    {K::push_button, "武侠_单姓_男", id::武侠_单姓_男, k武侠名页,   24,  104, 64,  24,  "单姓  男",                       true},
    {K::edit_box,    "武侠姓氏",     id::武侠姓氏,     k武侠名页,   72,  32,  112, 24,  "",                               true},
    {K::label,       "标签2",        id::标签2,        k指定姓氏页, 16,  72,  56,  24,  "生成姓名",                       false},
    {K::label,       "标签1",        id::标签1,        k指定姓氏页, 16,  40,  56,  24,  "输入姓氏",                       false},
    {K::edit_box,    "生成姓名1",    id::生成姓名1,    k指定姓氏页, 80,  72,  112, 24,  "",                               true},
    {K::push_button, "指定姓_女",    id::指定姓_女,    k指定姓氏页, 112, 112, 72,  24,  "女",                             true},
    {K::push_button, "指定姓_男",    id::指定姓_男,    k指定姓氏页, 24,  112, 72,  24,  "男",                             true},
    {K::edit_box,    "指定姓氏",     id::指定姓氏,     k指定姓氏页, 80,  40,  112, 24,  "",                               true},
    {K::push_button, "复姓_男",      id::复姓_男,      k复姓页,     48,  96,  40,  24,  "男",                             true},
    {K::push_button, "单姓_女",      id::单姓_女,      k单姓页,     120, 96,  40,  24,  "女",                             true},
    {K::push_button, "复姓_女",      id::复姓_女,      k复姓页,     120, 96,  40,  24,  "女",                             true},
    {K::edit_box,    "复姓生成框",   id::复姓生成框,   k复姓页,     48,  48,  112, 24,  "",                               true},
    {K::push_button, "单姓_男",      id::单姓_男,      k单姓页,     48,  96,  40,  24,  "男",                             true},
    {K::edit_box,    "单姓生成框",   id::单姓生成框,   k单姓页,     48,  48,  112, 24,  "",                               true},
    {K::tab_control, "选择",         id::选择,         0,           0,   0,   352, 216, "",                               false},
    {K::check_box,   "选择框1",      id::选择框1,      k武侠名页,   8,   53,  200, 24,  "没有指定姓氏请不要选中这个选项", true},
};
// clang-format on
}  // namespace 主窗口窗体表
inline constexpr auto& k主窗口控件表 = 主窗口窗体表::k控件表;

inline constexpr WindowForm k主窗口窗体{
    .title = "柳汀墨阙自动取名程序",
    .width = 222,
    .height = 229,
    .frame = Frame::sizeable,
    .controls = k主窗口控件表,
    .pages = k主窗口页名,
};

class 主窗口 final : public Window {
 public:
  主窗口() : Window(k主窗口窗体) {}

 private:
  // Reseeds the random source and fills the name lists.
  void on_created() override;
  // The ten name buttons and the help button.
  void on_command(int id, int code) override;
};

}  // namespace app
