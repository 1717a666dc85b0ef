/*
 * Shared pieces of the common-control tests; see comctl_test_support.h.
 */
#include "comctl_test_support.h"

namespace comctl_test {

namespace {
// Links the window procedure, a plain function, to the running test's record. While null, messages
// just get default handling.
Received* g_received = nullptr;

LRESULT CALLBACK host_proc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  if (g_received) {
    if (msg == WM_COMMAND) g_received->commands.emplace_back(LOWORD(w), HIWORD(w));
    if (msg == WM_NOTIFY) {
      auto* nm = reinterpret_cast<NMHDR*>(l);
      g_received->notifications.push_back(nm->code);
      g_received->notify_ids.push_back(nm->idFrom);
      if (nm->code == TTN_GETDISPINFOA) {
        auto* di = reinterpret_cast<NMTTDISPINFOA*>(l);
        // Only the pointer is handed over, so `tip_text` must outlive the tooltip's use of it.
        di->lpszText = const_cast<char*>(g_received->tip_text);
        return 0;
      }
      if (nm->code == TBN_HOTITEMCHANGE) return g_received->hot_answer;
      return 0;
    }
  }
  return DefWindowProcA(h, msg, w, l);
}
}  // namespace

void Host::SetUp() {
  g_received = &received_;
  WNDCLASSA wc{};
  wc.lpfnWndProc = host_proc;
  wc.lpszClassName = "ComctlHost";
  wc.hbrBackground = GetSysColorBrush(COLOR_3DFACE);
  RegisterClassA(&wc);
  host_ = CreateWindowExA(0, "ComctlHost", "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 500,
                          300, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(host_);
}

void Host::TearDown() {
  // The window goes first, so messages sent while it is destroyed still reach the record; a test
  // may already have destroyed it.
  if (IsWindow(host_)) DestroyWindow(host_);
  g_received = nullptr;
}

HBITMAP make_bitmap(int w, int h, const std::vector<COLORREF>& pixels) {
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = w;
  // A negative height makes the rows run top-down, so `pixels[0]` is the top left pixel.
  bi.bmiHeader.biHeight = -h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bm = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  auto* px = static_cast<uint32_t*>(bits);
  // A COLORREF keeps red in its low byte and a 32-bit DIB keeps blue there, so the channels are
  // swapped: RGB(255, 0, 0) is stored as 0xFF0000.
  for (size_t i = 0; i < pixels.size(); ++i)
    px[i] = (GetRValue(pixels[i]) << 16) | (GetGValue(pixels[i]) << 8) | GetBValue(pixels[i]);
  GdiFlush();
  return bm;
}

HBITMAP make_strip(int n, int count) {
  // For n = 16 and count = 3 the strip is 48 x 16, and each square covers pixels 4 to 11 of its
  // image. Red stays within a byte up to 12 images (240).
  std::vector<COLORREF> px(static_cast<size_t>(n) * count * n, RGB(255, 0, 255));
  for (int k = 0; k < count; ++k)
    for (int y = n / 4; y < n / 4 + n / 2; ++y)
      for (int x = n / 4; x < n / 4 + n / 2; ++x)
        px[static_cast<size_t>(y) * n * count + k * n + x] = RGB((k + 1) * 20, 0, 0);
  return make_bitmap(n * count, n, px);
}

COLORREF pixel_at(HWND window, int x, int y) {
  // Pending painting is done first, otherwise the pixel could be stale.
  UpdateWindow(window);
  HDC dc = GetDC(window);
  COLORREF c = GetPixel(dc, x, y);
  ReleaseDC(window, dc);
  return c;
}

}  // namespace comctl_test
