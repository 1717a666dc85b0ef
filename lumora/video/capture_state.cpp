/*
 * The program-wide capture values; see capture_state.h.
 */
#include "video/capture_state.h"

#include <cstring>

#include "w32/avicap.h"

// Keeps the one set of capture values that the connection, the size commands and the mouse hook
// share, and moves formats between them and a bitmap header. A size change edits a header with
// PrepareSizeRequest and passes it to TakeAsCurrentFormat only once the driver has accepted it.
HWND g_hCapWnd = nullptr;
CurrentVideoFormat g_curFormat;
PreferredCompression g_prefCompression;
unsigned g_nConnectFailures = 0;
int g_bRestoreSizeStep = 0;

bool CaptureWindowExists() {
  // A window destroyed elsewhere leaves its handle behind, so a non-null value alone proves
  // nothing.
  return g_hCapWnd != nullptr && IsWindow(g_hCapWnd);
}

bool ReadCurrentVideoFormat() {
  // The platform's format block is 44 bytes: the header and room for what follows it.
  unsigned char buffer[44] = {};
  if (!CaptureWindowExists() || !capGetVideoFormat(g_hCapWnd, buffer, sizeof buffer)) return false;
  BITMAPINFOHEADER h;
  static_assert(sizeof h <= sizeof buffer);
  std::memcpy(&h, buffer, sizeof h);
  g_curFormat.width = h.biWidth;
  g_curFormat.height = h.biHeight;
  g_curFormat.bitCount = h.biBitCount;
  g_curFormat.compression = h.biCompression;
  return true;
}

void ResetCaptureState() {
  g_hCapWnd = nullptr;
  g_curFormat = CurrentVideoFormat{};
  g_prefCompression = PreferredCompression{};
  g_nConnectFailures = 0;
  g_bRestoreSizeStep = 0;
}

// Depth and compression keep their old values; the caller settles them.
void PrepareSizeRequest(BITMAPINFOHEADER& h, LONG width, LONG height) {
  h.biSize = sizeof(BITMAPINFOHEADER);
  h.biWidth = width;
  h.biHeight = height;
  h.biPlanes = 1;
  h.biSizeImage = 0;
  h.biClrUsed = 0;
  h.biClrImportant = 0;
}

void TakeAsCurrentFormat(const BITMAPINFOHEADER& h) {
  g_curFormat.width = h.biWidth;
  g_curFormat.height = h.biHeight;
  g_curFormat.bitCount = h.biBitCount;
  g_curFormat.compression = h.biCompression;
}
