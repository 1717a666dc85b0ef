/*
 * The driver messages of a capture window: connecting and disconnecting the driver, its name,
 * version and capabilities, and the video format.
 */
#include <algorithm>
#include <cstring>

#include "avicap/capture_session.h"
#include "avicap/capture_window.h"

namespace w32::avicap {
namespace {

// Answers each driver message from the window's state; those that need a camera return FALSE or 0
// without one. Connecting wraps a newly opened device in a Camera, and the format messages then
// reach it under that camera's mutex. Replies are cut to the buffer size passed in wParam, which
// copy_text needs to be at least 1; its callers check that.
void copy_text(const std::string& s, WPARAM size, LPARAM out) {
  char* p = reinterpret_cast<char*>(out);
  // One byte is kept for the terminator: a size of 5 and a text of 6 characters copy 4 characters
  // and the zero.
  size_t n = std::min(s.size(), static_cast<size_t>(size - 1));
  std::memcpy(p, s.data(), n);
  p[n] = '\0';
}

bool is_capturing(const CaptureWindow& w) {
  return w.session && w.session->capturing();
}

}  // namespace

LRESULT on_driver_message(CaptureWindow& w, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CAP_DRIVER_CONNECT: {
      if (wp != 0) return FALSE;  // the bridge is the only driver
      if (w.camera) disconnect_driver(w);
      std::string why;
      auto device = open_machine_device(&why);
      if (!device) {
        // Why the camera cannot be used, for a program to show where its user looks.
        if (!why.empty()) report_error(w, IDS_CAP_DRIVER_ERROR, why);
        return FALSE;
      }
      const bool stand_in = device->stand_in();
      w.camera = std::make_shared<Camera>();
      w.camera->device = std::move(device);
      w.driver_index = 0;
      w.lost_error = 0;
      w.shown.reset();
      w.stand_in_generation = device_generation();
      // A camera plugged in later replaces the stand-in: its arrival must be seen.
      if (stand_in) watch_device_folder("/dev");
      apply_preview_rate(w);
      return TRUE;
    }
    case WM_CAP_DRIVER_DISCONNECT:
      if (!w.camera) return FALSE;
      disconnect_driver(w);
      return TRUE;
    case WM_CAP_DRIVER_GET_NAMEA:
      if (!w.camera || !lp || wp == 0) return FALSE;
      copy_text(bridge_description(), wp, lp);
      return TRUE;
    case WM_CAP_DRIVER_GET_VERSIONA:
      if (!w.camera || !lp || wp == 0) return FALSE;
      copy_text(bridge_version(), wp, lp);
      return TRUE;
    case WM_CAP_DRIVER_GET_CAPS: {
      if (!w.camera || !lp || wp == 0) return FALSE;
      CAPDRIVERCAPS c{};
      c.wDeviceIndex = static_cast<UINT>(w.driver_index);
      c.fHasOverlay = TRUE;  // overlay is drawn like the preview
      c.fHasDlgVideoSource = TRUE;
      c.fHasDlgVideoFormat = TRUE;
      c.fHasDlgVideoDisplay = TRUE;
      c.fCaptureInitialized = TRUE;
      c.hVideoIn = 1;
      c.hVideoExtIn = 2;
      std::memcpy(reinterpret_cast<void*>(lp), &c, std::min<size_t>(wp, sizeof c));
      return TRUE;
    }
    case WM_CAP_GET_VIDEOFORMAT: {
      if (!w.camera) return 0;
      BITMAPINFOHEADER h;
      {
        std::lock_guard<std::mutex> g(w.camera->mu);
        h = to_header(w.camera->device->format());
      }
      if (w.compression.handler) h.biCompression = w.compression.handler;
      if (!lp || wp == 0) return sizeof h;
      std::memcpy(reinterpret_cast<void*>(lp), &h, std::min<size_t>(wp, sizeof h));
      return sizeof h;
    }
    case WM_CAP_SET_VIDEOFORMAT: {
      if (!w.camera || !lp || wp < sizeof(BITMAPINFOHEADER) || is_capturing(w)) return FALSE;
      BITMAPINFOHEADER h;
      std::memcpy(&h, reinterpret_cast<const void*>(lp), sizeof h);
      if (h.biSize < sizeof h || h.biPlanes > 1) return FALSE;
      // A compressor's FOURCC keeps the camera's picture format and compresses captures with
      // it; a picture format asks for uncompressed pictures again.
      const vfw::Compressor* coded =
          h.biCompression != BI_RGB ? vfw::find_compressor(h.biCompression) : nullptr;
      bool ok, changed;
      {
        std::lock_guard<std::mutex> g(w.camera->mu);
        const VideoFormat before = w.camera->device->format();
        VideoFormat want = from_header(h);
        if (coded) {
          want.compression = before.compression;
          want.bits = before.bits;
          ok = vfw::takes_size(*coded, want.width, want.height) &&
               w.camera->device->set_format(want);
        } else {
          ok = w.camera->device->set_format(want);
        }
        changed = !(w.camera->device->format() == before);
      }
      if (ok) {
        if (coded) {
          if (coded->handler != w.compression.handler) w.compression = {coded->handler, {}};
        } else {
          w.compression = {};
        }
      }
      // The same picture format asked again keeps the picture on the screen.
      if (ok && changed) {
        w.shown.reset();
        InvalidateRect(w.hwnd, nullptr, TRUE);
        preview_now(w);  // the new format's first picture as soon as the camera has it
      }
      return ok;
    }
  }
  return FALSE;
}

}  // namespace w32::avicap
