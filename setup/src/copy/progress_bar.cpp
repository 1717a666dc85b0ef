/*
 * The percentage bar; see progress_bar.h.
 */
#include "copy/progress_bar.h"

#include <cstdio>
#include <cstring>

namespace setup {

// Measures and draws the percentage bar. A dialog gets the rectangle once from ProgressBarRect and
// passes it to PaintProgressBar at each repaint; a missing frame control yields an empty
// rectangle, for which nothing is painted.
RECT ProgressBarRect(HWND dialog, int frame_id) {
  RECT r{};
  HWND frame = ::GetDlgItem(dialog, frame_id);
  if (!frame) return r;
  ::GetWindowRect(frame, &r);
  POINT a{r.left, r.top}, b{r.right, r.bottom};
  ::ScreenToClient(dialog, &a);
  ::ScreenToClient(dialog, &b);
  return RECT{a.x + 1, a.y + 1, b.x - 1, b.y - 1};
}

void PaintProgressBar(HDC dc, const RECT& bar, int percent, COLORREF fill) {
  if (bar.right <= bar.left || bar.bottom <= bar.top) return;
  // Read as unsigned, anything beyond 100 (a negative value too) is a full bar.
  unsigned p = static_cast<unsigned>(percent);
  if (p > 100) p = 100;
  HBRUSH grey = ::CreateSolidBrush(RGB(192, 192, 192));
  ::FillRect(dc, &bar, grey);
  ::DeleteObject(grey);
  RECT done = bar;
  // Multiplying before dividing keeps the fraction: a bar from 10 to 210 at 25 percent is filled
  // up to 10 + 200 * 25 / 100 = 60.
  done.right = bar.left + (bar.right - bar.left) * static_cast<LONG>(p) / 100;
  HBRUSH brush = ::CreateSolidBrush(fill);
  ::FillRect(dc, &done, brush);
  ::DeleteObject(brush);
  char text[16];
  std::snprintf(text, sizeof text, "%d%%", static_cast<int>(p));
  // The previous font and pen are kept so they can be put back; stock objects need no deletion.
  HGDIOBJ font = ::SelectObject(dc, ::GetStockObject(SYSTEM_FONT));
  HGDIOBJ pen = ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
  ::SetTextAlign(dc, TA_CENTER);
  ::SetBkColor(dc, RGB(192, 192, 192));
  ::SetBkMode(dc, TRANSPARENT);
  ::TextOutA(dc, (bar.left + bar.right) / 2, bar.top, text, static_cast<int>(std::strlen(text)));
  ::SelectObject(dc, pen);
  ::SelectObject(dc, font);
}

}  // namespace setup
