/*
 * What the common-control tests share: a top-level window that records the commands and
 * notifications its children send, and pictures to put into image lists.
 */
#ifndef W32_COMCTL_TESTS_SUPPORT_H
#define W32_COMCTL_TESTS_SUPPORT_H

#include <cstdint>
#include <vector>

#include "w32/commctrl.h"
#include "w32test/fresh_machine.h"

namespace comctl_test {

struct Received {
  std::vector<std::pair<int, int>> commands;  // (id, code)
  std::vector<UINT> notifications;            // NMHDR codes
  std::vector<UINT_PTR> notify_ids;           // their idFrom
  const char* tip_text = "tip";               // the answer to TTN_GETDISPINFO
  LRESULT hot_answer = 0;                     // the answer to TBN_HOTITEMCHANGE
};

// A visible top-level window whose procedure records into `received`.
class Host : public w32test::MachineTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  HWND host_ = nullptr;
  Received received_;
};

// A bitmap of w x h pixels (COLORREFs, top row first).
HBITMAP make_bitmap(int w, int h, const std::vector<COLORREF>& pixels);
// A strip of `count` square images of size n: image k has a (k+1)*20 red square of side n/2 in
// its middle on a magenta background.
HBITMAP make_strip(int n, int count);
COLORREF pixel_at(HWND window, int x, int y);

}  // namespace comctl_test

#endif
