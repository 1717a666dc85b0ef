/*
 * Painting is clipped to the update area: a window that paints its whole client in response to
 * a partial invalidation changes only the invalidated part.
 */
#include <gtest/gtest.h>

#include "gdi/internal.h"
#include "w32/display.h"
#include "w32/gdi.h"
#include "w32/user.h"
#include "w32/wm.h"
#include "w32test/fresh_machine.h"

namespace {

COLORREF g_colour = RGB(255, 0, 0);

LRESULT CALLBACK FillProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    RECT r;
    GetClientRect(h, &r);
    HBRUSH b = CreateSolidBrush(g_colour);
    FillRect(dc, &r, b);
    DeleteObject(b);
    EndPaint(h, &ps);
    return 0;
  }
  return DefWindowProcA(h, m, w, l);
}

using PaintClipTest = w32test::MachineTest;

TEST_F(PaintClipTest, APartialInvalidationRepaintsOnlyItsArea) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = FillProc;
  wc.lpszClassName = "FillWnd";
  RegisterClassA(&wc);
  HWND h = CreateWindowExA(0, "FillWnd", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr,
                           nullptr, nullptr, nullptr);
  w32::wm::pump();
  g_colour = RGB(0, 0, 255);
  RECT part{10, 10, 20, 20};
  InvalidateRect(h, &part, TRUE);
  w32::wm::pump();
  w32::gdi::Surface s;
  w32::display::compose_window(h, s);
  EXPECT_EQ(s.at(15, 15) & 0xFFFFFF, 0x0000FFu);  // inside the invalidated area
  EXPECT_EQ(s.at(50, 50) & 0xFFFFFF, 0xFF0000u);  // outside it: what was there
  EXPECT_EQ(s.at(9, 15) & 0xFFFFFF, 0xFF0000u);
}

}  // namespace
