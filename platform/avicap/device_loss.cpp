/*
 * A camera that goes away while connected (unplugged, reset, taken by another program) ends
 * the connection: the preview stops, a capture ends with its file complete up to the loss,
 * the driver is disconnected, and the program learns it from the error callback and from
 * WM_DEVICECHANGE, so that it can go back to connecting. The test camera standing in for a
 * missing camera goes the same way, without an error, once a camera has come.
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

bool drop_replaced_stand_in(CaptureWindow& w) {
  if (!w.camera || (w.session && w.session->capturing())) return false;
  const uint64_t now = device_generation();
  if (now == w.stand_in_generation) return false;
  w.stand_in_generation = now;
  {
    std::lock_guard<std::mutex> g(w.camera->mu);
    if (!w.camera->device || !w.camera->device->stand_in()) return false;
  }
  // Only a camera that opens replaces it; the probe lets it go again for the reconnection.
  auto probe = open_machine_device();
  if (!probe || probe->stand_in()) return false;
  probe.reset();
  disconnect_driver(w);
  w.lost_error = IDS_CAP_DRIVER_ERROR;
  devices_changed();
  return true;
}

}  // namespace w32::avicap
