#pragma once
// The tooltip over the main window's name boxes: where the mouse rests on a box that holds a
// name, it shows the name's reading (Hanyu Pinyin) and its traditional form. It reads the box as
// it is when the tip opens, so a name the player changed by hand is read as it now stands.

#include <windows.h>

#include <map>
#include <string>

#include "handles/unique_handle.h"

namespace app {

class NameTooltip {
 public:
  // Makes the tooltip, owned by `owner`, which receives its requests for text.
  explicit NameTooltip(HWND owner);

  // Shows the tip over `box`.
  void attach(HWND box);

  // The name the program wrote into `box`, whose surname is its first `surname_length`
  // UTF-16 units: while the box holds exactly that, its surname ends there.
  void remember(HWND box, std::wstring name, std::size_t surname_length);

  // Answers the tooltip's request for text (WM_NOTIFY); false for any other notification.
  bool on_notify(NMHDR& header);

  // The tip for the text of a name box, or the empty text when it holds no name we can read.
  std::wstring tip_for(HWND box) const;

 private:
  struct Written {
    std::wstring name;
    std::size_t surname_length;
  };

  HWND owner_;
  handles::UniqueWindow tooltip_;
  std::map<HWND, Written> written_;
  std::wstring shown_;  // the text of the open tip, alive while the tooltip reads it
};

}  // namespace app
