/*
 * The capture parameters of the recording path and the guarded start and stop of a capture
 * without a file.
 */
#include "grabwin_internal.h"

using namespace grabwin;

// Sets the capture parameters by reading the service's record, overwriting the fields named here
// and sending it back. Start and stop both read the driver capabilities and then the status, and
// send their message only when fCapturingNow is clear for a start or set for a stop.
int VFW_SetCaptureParam(HWND w, int captureAudio, double framesPerSecond) {
  if (!exists(w)) return 0;
  CAPTUREPARMS p{};
  if (send(w, WM_CAP_GET_SEQUENCE_SETUP, sizeof p, &p) != 1) return 0;
  // 29.97 frames per second gives 33366 microseconds; a rate of 0 divides to infinity and
  // saturates at 0xFFFFFFFF.
  p.dwRequestMicroSecPerFrame = truncate_to_field(1000000.0 / framesPerSecond);
  p.fCaptureAudio = captureAudio;
  p.fYield = 1;
  p.wPercentDropForError = 0;
  p.vKeyAbort = 0;
  p.fAbortLeftMouse = 0;
  p.fAbortRightMouse = 0;
  p.fLimitEnabled = 0;
  p.AVStreamMaster = AVSTREAMMASTER_AUDIO;
  if (!exists(w)) return 0;
  return send(w, WM_CAP_SET_SEQUENCE_SETUP, sizeof p, &p);
}

int VFW_CaptureSequenceNoFile(HWND w) {
  if (!exists(w)) return 0;
  CAPDRIVERCAPS caps;
  CAPSTATUS status;
  if (!read_caps(w, caps) || !read_status(w, status) || status.fCapturingNow) return 0;
  return send(w, WM_CAP_SEQUENCE_NOFILE, 0, nullptr);
}

int VFW_CaptureStop(HWND w) {
  if (!exists(w)) return 0;
  CAPDRIVERCAPS caps;
  CAPSTATUS status;
  if (!read_caps(w, caps) || !read_status(w, status) || !status.fCapturingNow) return 0;
  return send(w, WM_CAP_STOP, 0, nullptr);
}
