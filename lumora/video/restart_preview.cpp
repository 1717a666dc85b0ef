/*
 * Restart preview; see restart_preview.h.
 */
#include "video/restart_preview.h"

#include "video/capture_state.h"
#include "w32/avicap.h"
#include "w32/kernel.h"

int RestartPreview() {
  // A capture that was really stopped needs a moment to let go of the driver. The wait is on
  // the machine's clock and blocks the user-interface thread, as the stop itself does.
  if (CaptureWindowExists() && capCaptureStop(g_hCapWnd)) ::Sleep(700);
  capSetCallbackOnStatus(g_hCapWnd, nullptr);
  capSetCallbackOnVideoStream(g_hCapWnd, nullptr);
  capPreviewRate(g_hCapWnd, 33);
  capPreview(g_hCapWnd, TRUE);
  if (CaptureWindowExists()) ::ShowWindow(g_hCapWnd, SW_SHOW);
  return 1;
}
