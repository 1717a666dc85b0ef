/*
 * The capture messages of a capture window: capture parameters, the capture file, the audio
 * format, status, and starting and stopping a capture (the capture itself runs in
 * capture_session.cpp).
 */
#include <algorithm>
#include <cstring>
#include <optional>

#include "avicap/capture_session.h"
#include "avicap/capture_window.h"
#include "w32/kernel.h"
#include "w32/machine.h"
#include "w32/wm.h"

namespace w32::avicap {
namespace {

// The session object stays in the window after its capture is over, so its presence alone proves
// nothing. The flag falls as soon as a stop is requested, so false here does not mean that the
// capture thread has ended.
bool is_capturing(const CaptureWindow& w) {
  return w.session && w.session->capturing();
}

// The capture format as the AVI writer takes it; none for a format the file cannot hold.
std::optional<vfw::AviVideo> avi_video_of(const VideoFormat& f) {
  vfw::AviVideo v;
  v.width = f.width;
  v.height = f.height;
  switch (kind_of(f)) {
    case PixelKind::Rgb24:
      v.picture = vfw::AviPicture::Rgb24;
      return v;
    case PixelKind::Rgb555:
      v.picture = vfw::AviPicture::Rgb555;
      return v;
    case PixelKind::I420:
      v.picture = vfw::AviPicture::I420;
      return v;
    case PixelKind::Yv12:
      v.picture = vfw::AviPicture::Yv12;
      return v;
    case PixelKind::Unknown:
      break;
  }
  return std::nullopt;
}

// Waits for a previous capture's thread to finish before another starts.
void settle_previous(CaptureWindow& w) {
  if (!w.session) return;
  // An earlier stop may have returned while the thread was still inside a callback. Passing false
  // waits out that callback too, so release_thread() then joins the thread instead of detaching
  // it.
  w.session->wait(false);
  w.session->release_thread();
}

// Everything that can refuse the capture comes before w.session is replaced, so after a failure
// get_status still reports the previous capture's counters. With fYield set, TRUE means only that
// the capture has started.
BOOL start_capture(CaptureWindow& w, bool to_file) {
  if (!w.camera || is_capturing(w)) return FALSE;
  auto self = find_capture_window(w.hwnd);
  if (!self) return FALSE;
  settle_previous(w);
  stop_waiting_for_frame(w);  // the capture takes the camera's pictures from here
  CaptureSession::Config c;
  c.window = self;
  c.camera = w.camera;
  c.parms = w.parms;
  c.audio = w.audio;
  c.window_thread = GetWindowThreadProcessId(w.hwnd, nullptr);
  VideoFormat format;
  {
    // The capture thread takes the same lock to fetch frames. The format read here is the one both
    // the compressor and the file are set up with.
    std::lock_guard<std::mutex> g(w.camera->mu);
    format = w.camera->device->format();
    w.camera->device->set_frame_interval(w.parms.dwRequestMicroSecPerFrame);
  }
  if (w.parms.fCaptureAudio) {
    c.audio_source = winmm::open_input(winmm::machine_input(), w.audio);
    // Without a sound input the capture goes on with video alone, as it does on the platform.
    if (!c.audio_source) report_error(w, IDS_CAP_WAVE_OPEN_ERROR, "Cannot open the wave input.");
  }
  if (to_file) {
    std::filesystem::path host;
    if (!w32::path::to_host(w.capture_file, host)) {
      report_error(w, IDS_CAP_CANTOPEN, "Cannot open '" + w.capture_file + "' for capture.");
      return FALSE;
    }
    if (w.compression.handler) {
      c.compressor =
          CaptureCompressor::create(w.compression, format, w.parms.dwRequestMicroSecPerFrame);
      if (!c.compressor) {
        report_error(w, IDS_CAP_CANTOPEN,
                     "The compressor chosen cannot compress the current video format.");
        return FALSE;
      }
    }
    if (const auto video = avi_video_of(format))
      c.writer = vfw::AviWriter::create(host, *video, w.parms.dwRequestMicroSecPerFrame,
                                        c.audio_source ? &w.audio : nullptr,
                                        c.compressor ? &c.compressor->coding() : nullptr);
    // Null here stands for either a pixel format that avi_video_of has no kind for or a file the
    // writer could not create; both are reported alike.
    if (!c.writer) {
      report_error(w, IDS_CAP_CANTOPEN, "Cannot open '" + w.capture_file + "' for capture.");
      return FALSE;
    }
  }
  auto session = std::make_shared<CaptureSession>(std::move(c));
  // This must come before start(), which copies the window's session pointer into the thread to
  // keep the session alive while it runs.
  w.session = session;
  session->start();
  if (!w.parms.fYield) {
    // Without yield the call lasts as long as the capture; the window's thread keeps
    // answering its messages (and the abort keys) meanwhile.
    if (!w32::wm::run_modal_loop(w.hwnd, [&] { return session->ended(); })) {
      // The wait may end early if the thread is inside a callback; the thread then finishes by
      // itself, holding its own references.
      session->request_stop();
      session->wait(true);
    }
  }
  return TRUE;
}

BOOL stop_capture(CaptureWindow& w) {
  if (!is_capturing(w)) return FALSE;
  w.session->request_stop();
  w.session->wait(true);
  // A thread still inside a callback is left joinable here, and on_capture_ended or the next
  // settle_previous releases it.
  if (w.session->ended()) w.session->release_thread();
  return TRUE;
}

// The file's existence from memory, looked at again a few times a second (on the host's clock:
// it is about the disk, which the virtual clock does not move) or when the name changes.
bool capture_file_exists(CaptureWindow& w) {
  constexpr auto kRecheck = std::chrono::milliseconds(250);
  auto now = std::chrono::steady_clock::now();
  // Two status requests 100 ms apart share one disk lookup; one that comes 250 ms or more after
  // the last lookup makes a new one.
  if (w.checked_file != w.capture_file || now - w.file_checked_at >= kRecheck) {
    w.checked_file = w.capture_file;
    w.checked_file_exists = GetFileAttributesA(w.capture_file.c_str()) != INVALID_FILE_ATTRIBUTES;
    w.file_checked_at = now;
  }
  return w.checked_file_exists;
}

LRESULT get_status(CaptureWindow& w, WPARAM size, LPARAM out) {
  if (!out || size == 0) return FALSE;
  CAPSTATUS s{};
  if (w.camera) {
    std::lock_guard<std::mutex> g(w.camera->mu);
    VideoFormat f = w.camera->device->format();
    s.uiImageWidth = static_cast<UINT>(f.width);
    s.uiImageHeight = static_cast<UINT>(f.height);
  }
  s.fLiveWindow = w.preview;
  s.fOverlayWindow = w.overlay;
  s.fScale = w.scale;
  s.fAudioHardware = waveInGetNumDevs() > 0;
  s.fCapFileExists = capture_file_exists(w);
  s.dwReturn = w.lost_error;
  // The counters outlive the capture: until another one starts, they describe the last.
  if (w.session) {
    s.dwCurrentVideoFrame = w.session->frames();
    s.dwCurrentVideoFramesDropped = w.session->dropped();
    s.dwCurrentWaveSamples = w.session->wave_samples();
    s.dwCurrentTimeElapsedMS = w.session->elapsed_ms();
    s.fCapturingNow = w.session->capturing();
    // These are the counts asked for in the setup, given only while capturing; audio is 0 when no
    // sound input was opened.
    if (s.fCapturingNow) {
      s.wNumVideoAllocated = w.parms.wNumVideoRequested;
      s.wNumAudioAllocated = w.session->with_audio() ? w.parms.wNumAudioRequested : 0;
    }
  }
  // A caller with a smaller structure gets just its leading bytes, and a larger size never reads
  // past s.
  std::memcpy(reinterpret_cast<void*>(out), &s, std::min<size_t>(size, sizeof s));
  return TRUE;
}

LRESULT set_audio_format(CaptureWindow& w, WPARAM size, LPARAM in) {
  if (!in || size < sizeof(PCMWAVEFORMAT) || is_capturing(w)) return FALSE;
  WAVEFORMATEX f{};
  // A 16-byte PCMWAVEFORMAT has no cbSize, so min(16, 18) copies 16 bytes over the zeroed
  // structure. Clearing cbSize then drops whatever a longer input claimed to have after it.
  std::memcpy(&f, reinterpret_cast<const void*>(in), std::min<size_t>(size, sizeof f));
  f.cbSize = 0;
  if (!winmm::pcm_format_valid(f) || !winmm::input_supports(winmm::machine_input(), f))
    return FALSE;
  w.audio = f;
  return TRUE;
}

}  // namespace

LRESULT on_sequence_message(CaptureWindow& w, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CAP_GET_STATUS:
      return get_status(w, wp, lp);
    case WM_CAP_SEQUENCE:
      return start_capture(w, true);
    case WM_CAP_SEQUENCE_NOFILE:
      return start_capture(w, false);
    case WM_CAP_STOP:
    case WM_CAP_ABORT:
      return stop_capture(w);
    case WM_CAP_SET_SEQUENCE_SETUP: {
      if (!lp || wp == 0 || is_capturing(w)) return FALSE;
      // Starting from the current values lets a short structure change only its leading fields,
      // and a rejected one changes nothing in the window.
      CAPTUREPARMS p = w.parms;
      std::memcpy(&p, reinterpret_cast<const void*>(lp), std::min<size_t>(wp, sizeof p));
      // With a zero period every frame would be due at time 0, so the capture loop would never
      // reach its time limit, and the frame rate is worked out by dividing by this value.
      if (p.dwRequestMicroSecPerFrame == 0) return FALSE;
      w.parms = p;
      return TRUE;
    }
    case WM_CAP_GET_SEQUENCE_SETUP:
      if (!lp || wp == 0) return FALSE;
      std::memcpy(reinterpret_cast<void*>(lp), &w.parms, std::min<size_t>(wp, sizeof w.parms));
      return TRUE;
    case WM_CAP_FILE_SET_CAPTURE_FILEA: {
      const char* name = reinterpret_cast<const char*>(lp);
      std::string full;
      if (!name || !*name || is_capturing(w) || !w32::path::full(name, full)) return FALSE;
      w.capture_file = full;
      return TRUE;
    }
    case WM_CAP_FILE_GET_CAPTURE_FILEA: {
      char* out = reinterpret_cast<char*>(lp);
      if (!out || wp == 0) return FALSE;
      // One byte is kept for the terminator: with wp = 8 and a 20-character path, 7 characters are
      // copied and out[7] ends the string. A cut name still returns TRUE.
      size_t n = std::min(w.capture_file.size(), static_cast<size_t>(wp - 1));
      std::memcpy(out, w.capture_file.data(), n);
      out[n] = '\0';
      return TRUE;
    }
    case WM_CAP_SET_AUDIOFORMAT:
      return set_audio_format(w, wp, lp);
    case WM_CAP_GET_AUDIOFORMAT:
      // Without a buffer the call answers how many bytes the format needs; the same size is
      // returned even when a smaller buffer took only part of it.
      if (!lp || wp == 0) return sizeof(WAVEFORMATEX);
      std::memcpy(reinterpret_cast<void*>(lp), &w.audio, std::min<size_t>(wp, sizeof w.audio));
      return sizeof(WAVEFORMATEX);
  }
  return FALSE;
}

void on_capture_ended(CaptureWindow& w) {
  w.checked_file.clear();  // the capture may have made the file
  // By the time the end message is handled another capture may have taken over w.session;
  // releasing that one while it runs would detach its thread.
  if (w.session && w.session->ended()) w.session->release_thread();
}

// The wait can return with the thread still inside a callback, and release_thread() then detaches
// it. Dropping w.camera is no problem for that thread, because the session holds its own
// references to the camera and the window until run() finishes.
void end_capture_for_teardown(CaptureWindow& w) {
  if (w.session) {
    w.session->request_stop();
    w.session->wait(true);
    w.session->release_thread();
  }
  KillTimer(w.hwnd, 1);
  stop_waiting_for_frame(w);
  w.preview = w.overlay = false;
  w.camera.reset();
  w.shown.reset();
}

// Takes the same steps in the same order as the teardown, but the window lives on: it is left with
// no driver selected and is repainted without the last picture.
void disconnect_driver(CaptureWindow& w) {
  if (w.session) {
    w.session->request_stop();
    w.session->wait(true);
    w.session->release_thread();
  }
  KillTimer(w.hwnd, 1);
  stop_waiting_for_frame(w);
  w.preview = w.overlay = false;
  w.camera.reset();
  w.driver_index = -1;
  w.shown.reset();
  InvalidateRect(w.hwnd, nullptr, TRUE);
}

}  // namespace w32::avicap
