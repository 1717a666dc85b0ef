/*
 * A camera that goes away while connected (unplugged, reset, taken by another program) ends
 * the connection: the preview stops, a capture ends with its file complete up to the loss,
 * the driver is disconnected, and the program learns it from the error callback and from
 * WM_DEVICECHANGE, so that it can go back to connecting.
 */
#include "avicap/capture_session.h"
#include "avicap/capture_window.h"

namespace w32::avicap {

std::string lost_device_text(const Device& d) {
  std::string why = d.failure();
  return "The capture device " + (why.empty() ? std::string("has gone") : why) + ".";
}

bool drop_lost_device(CaptureWindow& w, bool tell_error) {
  if (!w.camera || (w.session && w.session->capturing())) return false;
  std::string text;
  {
    std::lock_guard<std::mutex> g(w.camera->mu);
    if (!w.camera->device || !w.camera->device->lost()) return false;
    text = lost_device_text(*w.camera->device);
  }
  if (tell_error) report_error(w, IDS_CAP_DRIVER_ERROR, text);
  disconnect_driver(w);
  w.lost_error = IDS_CAP_DRIVER_ERROR;
  devices_changed();
  return true;
}

}  // namespace w32::avicap
