/*
 * The status callback; see capture_status.h.
 */
#include "capture/capture_status.h"

#include <atomic>
#include <cstring>
#include <mutex>

#include "shell/resource_ids.h"
#include "video/capture_state.h"

namespace {

// Callbacks registered on the capture window turn its reports into messages for one frame window.
// A status is sent to the frame as it arrives, while an error is only stored under a lock, to be
// taken when the frame handles the capture's end.
std::atomic<HWND> g_hReportTo{nullptr};
std::mutex g_errorLock;
std::string g_lastError;

LRESULT CALLBACK CaptureErrorCallback(HWND hWnd, int nID, LPCSTR lpsz) {
  if (hWnd != g_hCapWnd || nID == 0 || !lpsz) return 1;
  std::lock_guard<std::mutex> g(g_errorLock);
  g_lastError = lpsz;
  return 1;
}

// Accepts every frame and does nothing else.
LRESULT CALLBACK AcceptFrame(HWND, LPVIDEOHDR) {
  return 1;
}

}  // namespace

std::string CutStatusText(const char* text) {
  if (!text) return " ";
  const char* close = std::strchr(text, ')');
  if (!close) return " ";
  // The added 1 keeps the bracket: "ab) cd" has it at offset 2, so n is 3 and the result "ab)".
  size_t n = static_cast<size_t>(close - text) + 1;
  if (n > 255) n = 255;
  return std::string(text, n);
}

LRESULT CALLBACK CaptureStatusCallback(HWND hWnd, int nID, LPCSTR lpsz) {
  if (hWnd != g_hCapWnd) return 0;
  HWND frame = g_hReportTo.load();
  if (!frame) return 1;
  if (nID == IDS_CAP_BEGIN || nID == IDS_CAP_END)
    ::SendMessageA(frame, WM_CAPTURE_EVENT, static_cast<WPARAM>(nID), 0);
  // The frame gets a pointer into this local string, which holds because SendMessageA returns only
  // after the message is handled.
  const std::string cut = CutStatusText(lpsz);
  ::SendMessageA(frame, WM_SHOW_STATUS, 0, reinterpret_cast<LPARAM>(cut.c_str()));
  return 1;
}

void InstallCaptureCallbacks(HWND hFrame) {
  g_hReportTo = hFrame;
  {
    std::lock_guard<std::mutex> g(g_errorLock);
    g_lastError.clear();
  }
  capSetCallbackOnError(g_hCapWnd, CaptureErrorCallback);
  capSetCallbackOnStatus(g_hCapWnd, CaptureStatusCallback);
  capSetCallbackOnVideoStream(g_hCapWnd, AcceptFrame);
}

std::string TakeCaptureError() {
  std::lock_guard<std::mutex> g(g_errorLock);
  std::string e;
  // Swapping empties the store, so an error is handed out once.
  e.swap(g_lastError);
  return e;
}
