/*
 * Preview and overlay: the capture window shows the device's current picture at the preview
 * rate, at its own size or scaled to the window.
 *
 * Overlay on the platform is the card drawing straight to the screen; here it is drawn like the
 * preview, so either mode shows the same live picture. Pictures are drawn with StretchDIBits,
 * RGB as they come and YUV through a 32-bit picture.
 */
#include <algorithm>

#include "avicap/capture_session.h"
#include "avicap/capture_window.h"
#include "w32/clock.h"
#include "w32/user_draw.h"

namespace w32::avicap {
namespace {

constexpr UINT_PTR kPreviewTimer = 1;

void fill_black(HDC dc, const RECT& r) {
  if (r.left < r.right && r.top < r.bottom)
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

void call_frame_callback(CaptureWindow& w, const Frame& f) {
  CAPVIDEOCALLBACK cb = w.frame_cb.load();
  if (!cb) return;
  // The callback may write into the buffer it is handed, and the frame is shared with the
  // camera's cache and the window's picture: it gets a copy, in a buffer kept for the next.
  std::vector<uint8_t>& copy = w.callback_copy;
  copy.resize(f.data.size());
  std::copy(f.data.begin(), f.data.end(), copy.begin());
  VIDEOHDR vh{};
  vh.lpData = copy.data();
  vh.dwBufferLength = static_cast<DWORD>(copy.size());
  vh.dwBytesUsed = vh.dwBufferLength;
  vh.dwTimeCaptured = static_cast<DWORD>(f.time_ms);
  vh.dwFlags = VHDR_DONE | VHDR_KEYFRAME;
  cb(w.hwnd, &vh);
}

// Takes the device's current picture into the window (and onto the screen when visible).
bool grab(CaptureWindow& w, uint32_t wait_ms) {
  if (!w.camera) return false;
  // The window lets go of its picture while the camera makes the next one: a camera whose
  // last frame nobody else holds then draws into that same buffer, still in the cache, and
  // the picture is read from there.
  const std::weak_ptr<const Frame> before = w.shown;
  const uint64_t before_number = w.shown ? w.shown->number : 0;
  w.shown.reset();
  std::shared_ptr<const Frame> f;
  {
    std::lock_guard<std::mutex> g(w.camera->mu);
    f = w.camera->device->frame(w32::clock::now_ms(), wait_ms);
  }
  if (!f) {
    w.shown = before.lock();
    drop_lost_device(w, true);
    return false;
  }
  const bool same = f == before.lock() && f->number == before_number;
  w.shown = f;
  if (!same) {
    if (IsWindowVisible(w.hwnd)) {
      HDC dc = GetDC(w.hwnd);
      paint_window(w, dc);
      ReleaseDC(w.hwnd, dc);
    }
  }
  call_frame_callback(w, *f);
  return true;
}

}  // namespace

void paint_window(CaptureWindow& w, HDC dc) {
  RECT rc;
  GetClientRect(w.hwnd, &rc);
  if (!w.shown) {
    fill_black(dc, rc);
    return;
  }
  const Frame& f = *w.shown;
  const int fw = f.format.width, fh = f.format.height;
  const int dw = w.scale ? rc.right : fw, dh = w.scale ? rc.bottom : fh;
  BITMAPINFO bi{};
  const void* bits = f.data.data();
  PixelKind k = kind_of(f.format);
  if (k == PixelKind::Rgb24 || k == PixelKind::Rgb555) {
    bi.bmiHeader = to_header(f.format);
  } else {
    w.rgb32.resize(static_cast<size_t>(fw) * fh);
    convert_to_rgb32(f.format, f.data.data(), w.rgb32.data());
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = fw;
    bi.bmiHeader.biHeight = -fh;  // top-down
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    bits = w.rgb32.data();
  }
  StretchDIBits(dc, 0, 0, dw, dh, 0, 0, fw, fh, bits, &bi, DIB_RGB_COLORS, SRCCOPY);
  if (!w.scale) {
    fill_black(dc, RECT{dw, 0, rc.right, rc.bottom});
    fill_black(dc, RECT{0, dh, std::min<LONG>(dw, rc.right), rc.bottom});
  }
}

void restart_preview_timer(CaptureWindow& w) {
  if (w.preview || w.overlay)
    SetTimer(w.hwnd, kPreviewTimer, w.preview_ms, nullptr);
  else
    KillTimer(w.hwnd, kPreviewTimer);
}

void apply_preview_rate(CaptureWindow& w) {
  if (!w.camera || !w.preview_ms || (w.session && w.session->capturing())) return;
  std::lock_guard<std::mutex> g(w.camera->mu);
  w.camera->device->set_frame_interval(w.preview_ms * 1000);
}

void on_preview_timer(CaptureWindow& w) {
  if (!(w.preview || w.overlay) || !w.camera) return;
  if (drop_replaced_stand_in(w)) return;
  if (grab(w, 0)) stop_waiting_for_frame(w);
}

void preview_now(CaptureWindow& w) {
  if (!(w.preview || w.overlay) || !w.camera) return;
  if (grab(w, 0)) {
    stop_waiting_for_frame(w);
    return;
  }
  if (w.camera) wait_for_first_frame(w);  // not when the grab found the camera gone
}

void on_first_frame_message(CaptureWindow& w) {
  stop_waiting_for_frame(w);
  if (!(w.preview || w.overlay) || !w.camera) return;
  if (w.session && w.session->capturing()) return;
  grab(w, 0);
}

LRESULT on_preview_message(CaptureWindow& w, UINT msg, WPARAM wp, LPARAM) {
  switch (msg) {
    case WM_CAP_SET_PREVIEW:
    case WM_CAP_SET_OVERLAY: {
      bool& mode = msg == WM_CAP_SET_PREVIEW ? w.preview : w.overlay;
      bool& other = msg == WM_CAP_SET_PREVIEW ? w.overlay : w.preview;
      if (!wp) {
        mode = false;
        restart_preview_timer(w);
        return TRUE;
      }
      if (!w.camera) return FALSE;
      mode = true;
      other = false;  // one of the two at a time
      restart_preview_timer(w);
      preview_now(w);
      return TRUE;
    }
    case WM_CAP_SET_PREVIEWRATE:
      w.preview_ms = static_cast<UINT>(wp);
      if (w.preview || w.overlay) restart_preview_timer(w);
      apply_preview_rate(w);
      return TRUE;
    case WM_CAP_SET_SCALE:
      w.scale = wp != 0;
      InvalidateRect(w.hwnd, nullptr, TRUE);
      return TRUE;
    case WM_CAP_SET_SCROLL:
      return TRUE;  // pictures larger than the window are cut, not scrolled
    case WM_CAP_GRAB_FRAME:
      if (!w.camera) return FALSE;
      w.preview = w.overlay = false;
      restart_preview_timer(w);
      return grab(w, 1000);
    case WM_CAP_GRAB_FRAME_NOSTOP:
      return w.camera ? grab(w, 1000) : FALSE;
  }
  return FALSE;
}

}  // namespace w32::avicap
