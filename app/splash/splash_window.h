#pragma once
// 启动画面: the first window of the program. No frame and no caption; shaped by its picture so
// that only the logo and the strip with the progress bar remain. Its bar counts time only: every
// 15 ms 时钟1 moves it one step, and the step that reaches 100 hides the splash window and opens
// 主窗口 modally; when 主窗口 has been closed the splash window destroys itself, and with it gone
// the program ends.

#include <cstdint>

#include "app/runtime/forms.h"
#include "app/runtime/window.h"
#include "app/splash/controls.h"

namespace app {

namespace 启动画面控件 {
inline constexpr int 时钟2 = 201;
inline constexpr int 时钟1 = 202;
inline constexpr int 透明标签1 = 203;
inline constexpr int 进度条1 = 204;
inline constexpr int 图片框1 = 205;
}  // namespace 启动画面控件

// The form, row by row: kind, name, id, page, left, top, width, height, text, tab stop, parent.
// The order is the stacking order, the first on top. Every control is made by the window itself;
// 时钟2 belongs to 图片框1 and is made after it.
namespace 启动画面窗体表 {
using K = ControlKind;
namespace id = 启动画面控件;
// clang-format off
inline constexpr ControlRow k控件表[] = {
    // 时钟2 repaints the caption 透明标签1, which the bar beneath it paints over as it moves.
    {K::custom, "时钟2",     id::时钟2,     0, 216, 16, 26,  26, "",               false, id::图片框1},
    {K::custom, "时钟1",     id::时钟1,     0, 248, 16, 26,  26, "",               false},
    {K::custom, "透明标签1", id::透明标签1, 0, 103, 78, 80,  11, "数据库加载中...", false},
    {K::custom, "进度条1",   id::进度条1,   0, 45,  78, 191, 11, "",               false},
    {K::custom, "图片框1",   id::图片框1,   0, 0,   0,  289, 89, "",               false},
};
// clang-format on
}  // namespace 启动画面窗体表
inline constexpr auto& k启动画面控件表 = 启动画面窗体表::k控件表;

inline constexpr WindowForm k启动画面窗体{
    .title = "",
    .width = 289,
    .height = 89,
    .frame = Frame::none,
    .controls = k启动画面控件表,
};

// The periods the created handler gives the timers, in milliseconds.
inline constexpr int k时钟1周期 = 15;
inline constexpr int k时钟2周期 = 1;
// The bar's range, and the position at which the splash window hands over to 主窗口.
inline constexpr std::int32_t k进度最小值 = 1;
inline constexpr std::int32_t k进度最大值 = 100;
inline constexpr std::int32_t k交接位置 = 100;

class 启动画面 final : public Window {
 public:
  启动画面();

  // The controls as their handlers see them (the tests read them too).
  const StoredProgressBar& 进度条1() const { return 进度条1_; }
  const FormTimer& 时钟1() const { return 时钟1_; }
  const FormTimer& 时钟2() const { return 时钟2_; }
  const TransparentLabel& 透明标签1() const { return 透明标签1_; }

 private:
  // Shapes the window, skins the program, sets the bar's range and starts the timers.
  void on_created() override;
  HWND create_custom_control(const ControlRow& row, HWND parent) override;
  // The picture, the shape made from it and the caption's font, at the new scale.
  void on_dpi_changed() override;

  // One step of the bar; the step that reaches 100 hands over to 主窗口.
  void 时钟1_周期事件();
  // Has the caption painted again over the bar beneath it.
  void 时钟2_周期事件();

  // Declared in the form's order; 时钟2 last, since its window belongs to 图片框1.
  FormTimer 时钟1_;
  TransparentLabel 透明标签1_;
  StoredProgressBar 进度条1_;
  PictureBox 图片框1_;
  FormTimer 时钟2_;
};

}  // namespace app
