#include "app/windows/name_tooltip.h"

#include <commctrl.h>

#include "app/runtime/window.h"
#include "app/runtime/window_class.h"
#include "names/name_readings.h"
#include "text/gbk.h"

namespace app {
namespace {

// Wide enough for a reading and a traditional form on lines of their own.
constexpr int kMaxTipWidth = 320;

}  // namespace

NameTooltip::NameTooltip(HWND owner)
    : owner_(owner),
      tooltip_(CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                               WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr,
                               instance(), nullptr)) {
  // A missing tip takes nothing from the window: the names are in the boxes all the same.
  if (!tooltip_) return;
  SendMessageW(tooltip_.get(), TTM_SETMAXTIPWIDTH, 0, kMaxTipWidth);
  // The font of every control of the program; it has the tone-marked letters of pinyin.
  SendMessageW(tooltip_.get(), WM_SETFONT,
               reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
}

void NameTooltip::attach(HWND box) {
  if (!tooltip_ || box == nullptr) return;
  TOOLINFOW tool{};
  // The size of the structure that every version of the common controls takes.
  tool.cbSize = TTTOOLINFOW_V2_SIZE;
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = owner_;
  tool.uId = reinterpret_cast<UINT_PTR>(box);
  tool.lpszText = LPSTR_TEXTCALLBACKW;
  SendMessageW(tooltip_.get(), TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void NameTooltip::remember(HWND box, std::wstring name, std::size_t surname_length) {
  written_[box] = {std::move(name), surname_length};
}

std::wstring NameTooltip::tip_for(HWND box) const {
  const std::wstring shown = window_text_wide(box);
  names::NameReading reading;
  bool lossless = true;
  const auto written = written_.find(box);
  if (written != written_.end() && written->second.name == shown) {
    const std::wstring_view name(shown);
    const std::string surname =
        text::wide_to_gbk(name.substr(0, written->second.surname_length), &lossless);
    const std::string given = text::wide_to_gbk(name.substr(written->second.surname_length));
    if (lossless) reading = names::read_name(surname, given);
  } else {
    const std::string name = text::wide_to_gbk(shown, &lossless);
    if (lossless) reading = names::read_whole_name(name);
  }
  if (!reading.pinyin || !reading.traditional) return {};
  return text::gbk_to_wide("读音：") + text::to_wide(*reading.pinyin, text::kUtf8CodePage) +
         L"\r\n" + text::gbk_to_wide("繁体：") + text::gbk_to_wide(*reading.traditional);
}

bool NameTooltip::on_notify(NMHDR& header) {
  if (!tooltip_ || header.hwndFrom != tooltip_.get() || header.code != TTN_GETDISPINFOW) {
    return false;
  }
  // The notification names the box by its window (TTF_IDISHWND). An empty text shows no tip.
  auto& request = reinterpret_cast<NMTTDISPINFOW&>(header);
  shown_ = tip_for(reinterpret_cast<HWND>(header.idFrom));
  request.lpszText = shown_.data();
  request.hinst = nullptr;
  return true;
}

}  // namespace app
