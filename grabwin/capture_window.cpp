/*
 * Creating, connecting and showing a capture window, the driver's dialogs, and the callback
 * registrations.
 */
#include <cmath>
#include <cstdint>

#include "grabwin_internal.h"

namespace grabwin {

// Creates a capture window, connects it to a driver and hands over to VFW_SetCaptureParam, then
// switches its display, dialogs and callbacks by sending capture messages. read_caps guards the
// dialogs and the disconnect, so these send nothing further without an initialised driver. No
// state is kept here: the window handle is passed in on each call and tested again between
// messages.
bool read_caps(HWND w, CAPDRIVERCAPS& caps) {
  caps = CAPDRIVERCAPS{};
  return send(w, WM_CAP_DRIVER_GET_CAPS, sizeof caps, &caps) == 1 && caps.fCaptureInitialized;
}

bool read_status(HWND w, CAPSTATUS& status) {
  status = CAPSTATUS{};
  return send(w, WM_CAP_GET_STATUS, sizeof status, &status) == 1;
}

// NaN is tested first because it fails both comparisons and would reach the cast, which is
// undefined for it. 66.67 becomes 66.
DWORD truncate_to_field(double v) {
  if (std::isnan(v) || v <= 0.0) return 0;
  if (v >= 4294967295.0) return 0xFFFFFFFFu;
  return static_cast<DWORD>(v);
}

namespace {

constexpr char kWindowName[] = "320x240 capture window";

enum class Dialog { Source, Format, Display };

// A dialog the driver does not report returns 0 without its message being sent.
int run_dialog(HWND w, Dialog which) {
  if (!exists(w)) return 0;
  CAPDRIVERCAPS caps;
  if (!read_caps(w, caps)) return 0;
  switch (which) {
    case Dialog::Source:
      return caps.fHasDlgVideoSource ? send(w, WM_CAP_DLG_VIDEOSOURCE, 0, nullptr) : 0;
    case Dialog::Format:
      return caps.fHasDlgVideoFormat ? send(w, WM_CAP_DLG_VIDEOFORMAT, 0, nullptr) : 0;
    case Dialog::Display:
      return caps.fHasDlgVideoDisplay ? send(w, WM_CAP_DLG_VIDEODISPLAY, 0, nullptr) : 0;
  }
  return 0;
}

}  // namespace
}  // namespace grabwin

using namespace grabwin;

int VFW_InitializeCaptureWindow(HWND parent, int visible, int x, int y, int width, int height,
                                HWND* captureWindow, int driverIndex, double framesPerSecond) {
  DWORD style = WS_CHILD | (visible ? WS_VISIBLE : 0);
  HWND w = capCreateCaptureWindowA(kWindowName, style, x, y, width, height, parent, 0);
  // The handle is handed out before any check, so after a failed connect the caller still has the
  // window to destroy; a failed creation stores null.
  if (captureWindow) *captureWindow = w;
  if (!exists(w)) return 0;
  if (send(w, WM_CAP_DRIVER_CONNECT, static_cast<WPARAM>(driverIndex), nullptr) != 1) return 0;
  return VFW_SetCaptureParam(w, 1, framesPerSecond);
}

int VFW_DisconnectDriver(HWND w) {
  if (!exists(w)) return 0;
  CAPDRIVERCAPS caps;
  if (!read_caps(w, caps)) return 0;
  return send(w, WM_CAP_DRIVER_DISCONNECT, 0, nullptr);
}

int VFW_DlgVideoSource(HWND w) {
  return run_dialog(w, Dialog::Source);
}
int VFW_DlgVideoFormat(HWND w) {
  return run_dialog(w, Dialog::Format);
}
int VFW_DlgVideoDisplay(HWND w) {
  return run_dialog(w, Dialog::Display);
}

// Preview is turned off before overlay is turned on; only the answer to the overlay message is
// returned.
int VFW_SetOverlay(HWND w) {
  if (!exists(w)) return 0;
  send(w, WM_CAP_SET_PREVIEW, FALSE, nullptr);
  if (!exists(w)) return 0;
  return send(w, WM_CAP_SET_OVERLAY, TRUE, nullptr);
}

int VFW_SetPreview(HWND w, double framesPerSecond) {
  if (!exists(w)) return 0;
  send(w, WM_CAP_SET_OVERLAY, FALSE, nullptr);
  if (!exists(w)) return 0;
  send(w, WM_CAP_SET_PREVIEW, TRUE, nullptr);
  if (!exists(w)) return 0;
  // The service takes an interval in milliseconds, not a rate: 15 frames per second gives 1000 /
  // 15 = 66.
  send(w, WM_CAP_SET_PREVIEWRATE, truncate_to_field(1000.0 / framesPerSecond), nullptr);
  if (!exists(w)) return 0;
  return send(w, WM_CAP_SET_SCALE, FALSE, nullptr);
}

int VFW_SetCallbackOnVideoStream(HWND w, CAPVIDEOCALLBACK callback) {
  if (!exists(w)) return 0;
  return send(w, WM_CAP_SET_CALLBACK_VIDEOSTREAM, 0, reinterpret_cast<const void*>(callback));
}

int VFW_SetCallbackOnWaveStream(HWND w, CAPWAVECALLBACK callback) {
  if (!exists(w)) return 0;
  return send(w, WM_CAP_SET_CALLBACK_WAVESTREAM, 0, reinterpret_cast<const void*>(callback));
}
