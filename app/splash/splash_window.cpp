#include "app/splash/splash_window.h"

#include "app/picture/shape_window.h"
#include "app/windows/main_window.h"
#include "data/embedded_binary.h"
#include "skin/skinning.h"

namespace app {

启动画面::启动画面()
    : Window(k启动画面窗体),
      时钟1_([this] { 时钟1_周期事件(); }),
      时钟2_([this] { 时钟2_周期事件(); }) {}

HWND 启动画面::create_custom_control(const ControlRow& row, HWND parent) {
  namespace id = 启动画面控件;
  switch (row.id) {
    case id::时钟2:
      return 时钟2_.create(parent, row);  // parent: 图片框1, made before it
    case id::时钟1:
      return 时钟1_.create(parent, row);
    case id::透明标签1:
      return 透明标签1_.create(parent, row, dpi());
    case id::进度条1:
      return 进度条1_.create(parent, row);
    case id::图片框1:
      return 图片框1_.create(parent, row, embedded::启动画面图片, dpi());
    default:
      return nullptr;
  }
}

void 启动画面::on_created() {
  按图片设外形(hwnd(), embedded::启动画面图片, kShapeKeyWhite, dpi());  // result not looked at
  skin::载入皮肤(9);
  skin::开启Aero特效();
  进度条1_.set_maximum(k进度最大值);
  进度条1_.set_minimum(k进度最小值);
  时钟1_.set_period(k时钟1周期);
  时钟2_.set_period(k时钟2周期);
}

void 启动画面::on_dpi_changed() {
  透明标签1_.set_dpi(dpi());
  图片框1_.set_dpi(dpi());
  按图片设外形(hwnd(), embedded::启动画面图片, kShapeKeyWhite, dpi());
}

void 启动画面::时钟1_周期事件() {
  // The sum is formed as a double and truncated toward zero, as the bar's property takes it.
  进度条1_.set_position(static_cast<std::int64_t>(static_cast<double>(进度条1_.position()) + 1.0));
  // Later ticks, also those that arrive while 主窗口 is open, read 101 and more: the hand-over
  // happens once.
  if (进度条1_.position() != k交接位置) return;
  ShowWindow(hwnd(), SW_HIDE);
  主窗口 main_window;
  main_window.open_modal();  // returns once 主窗口 has been closed; the result does not matter
  close_deferred();
}

void 启动画面::时钟2_周期事件() {
  if (HWND const label = 透明标签1_.window()) InvalidateRect(label, nullptr, TRUE);
}

}  // namespace app
