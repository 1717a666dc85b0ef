/*
 * Message-box answering for tests; see message_boxes.h.
 */
#include "message_boxes.h"

#include <w32/kernel.h>
#include <w32/user_dialogs.h>

namespace lumora::image::testing {

namespace {
// Reads a message box's text and answers boxes with OK while recording them. A BoxRecorder hands
// the responders a handler that keeps its address, so it must outlive their use of it; each box
// adds one entry to both lists, which therefore share indexes.
constexpr int kIconId = 0x0014;  // the platform's id of a message box's icon
}  // namespace

std::string message_box_text(HWND box) {
  struct Search {
    std::string text;
  } search;
  EnumChildWindows(
      box,
      [](HWND child, LPARAM lp) -> BOOL {
        char name[64] = {};
        GetClassNameA(child, name, sizeof name);
        char text[1024] = {};
        GetWindowTextA(child, text, sizeof text);
        // The icon is a Static control too, but has no text, so the search passes over it.
        if (lstrcmpiA(name, "Static") == 0 && text[0] != '\0') {
          reinterpret_cast<Search*>(lp)->text = text;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.text;
}

BoxRecorder::BoxRecorder(w32test::Responders& responders, const std::string& caption) {
  responders.when(
      "#32770", caption,
      [this](HWND box) {
        texts_.push_back(message_box_text(box));
        icons_.push_back(GetDlgItem(box, kIconId) != nullptr);
        // Clicked last, since OK closes the box and its controls can no longer be read.
        w32test::click_button(box, IDOK);
      },
      0);
}

}  // namespace lumora::image::testing
