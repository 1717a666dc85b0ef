/*
 * The capture thread; see capture_session.h for its timeline and how it stops.
 */
#include "avicap/capture_session.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>

#include "user/internal.h"
#include "w32/clock.h"

namespace w32::avicap {
namespace {

// The platform's default: half a second of sound or 10 KB, whichever is more.
size_t audio_buffer_bytes(const CAPTUREPARMS& p, const WAVEFORMATEX& f) {
  size_t align = std::max<size_t>(f.nBlockAlign, 1);
  size_t n =
      p.dwAudioBufferSize ? p.dwAudioBufferSize : std::max<size_t>(f.nAvgBytesPerSec / 2, 10240);
  n -= n % align;
  return n ? n : align;
}

constexpr int kMissingFramesForLostDevice = 30;
constexpr int kCallbackGraceMs = 200;

}  // namespace

CaptureSession::CaptureSession(Config config)
    : cfg_(std::move(config)), hwnd_(cfg_.window->hwnd), has_audio_(cfg_.audio_source != nullptr) {}

CaptureSession::~CaptureSession() {
  if (thread_.joinable()) {
    if (thread_.get_id() == std::this_thread::get_id())
      thread_.detach();
    else
      thread_.join();
  }
}

void CaptureSession::start() {
  capturing_ = true;
  // The thread keeps the session alive until it has finished with it.
  auto self = cfg_.window->session;
  thread_ = std::thread([this, self] { run(); });
}

void CaptureSession::request_stop() {
  capturing_ = false;
  std::lock_guard<std::mutex> g(mu_);
  stop_ = true;
  cv_.notify_all();
}

void CaptureSession::wait(bool return_inside_callback) {
  using std::chrono::steady_clock;
  uint64_t seen_call = 0;
  steady_clock::time_point inside_since{};
  for (;;) {
    w32::user::process_incoming();
    if (ended_) return;
    if (return_inside_callback && in_callback_) {
      // A callback that does not return soon is taken to wait for something the caller of
      // the stop holds; one that is merely working is waited for.
      uint64_t call = callback_count_.load();
      if (call != seen_call) {
        seen_call = call;
        inside_since = steady_clock::now();
      } else if (steady_clock::now() - inside_since > std::chrono::milliseconds(kCallbackGraceMs)) {
        return;
      }
    }
    w32::user::wait_for_sent_message(2, [&] { return ended_.load(); });
  }
}

void CaptureSession::release_thread() {
  if (!thread_.joinable()) return;
  if (ended_)
    thread_.join();
  else
    thread_.detach();
}

bool CaptureSession::wait_until(uint64_t deadline_ms) {
  std::unique_lock<std::mutex> lk(mu_);
  if (stop_) return false;
  w32::clock::wait_until(lk, cv_, deadline_ms, [&] { return stop_; });
  return !stop_;
}

bool CaptureSession::abort_pressed() const {
  const CAPTUREPARMS& p = cfg_.parms;
  if (p.vKeyAbort && (GetAsyncKeyState(static_cast<int>(p.vKeyAbort & 0xFF)) & 0x8000)) return true;
  if (p.fAbortLeftMouse && (GetAsyncKeyState(VK_LBUTTON) & 0x8000)) return true;
  return p.fAbortRightMouse && (GetAsyncKeyState(VK_RBUTTON) & 0x8000);
}

std::string CaptureSession::progress_text() const {
  char text[128];
  DWORD ms = elapsed_ms_.load();
  std::snprintf(text, sizeof text, "%lu frames (%lu dropped) %lu.%03lu sec.",
                static_cast<unsigned long>(frames_.load()),
                static_cast<unsigned long>(dropped_.load()), static_cast<unsigned long>(ms / 1000),
                static_cast<unsigned long>(ms % 1000));
  return text;
}

void CaptureSession::call_status(int id, const std::string& text) {
  CAPSTATUSCALLBACKA cb = cfg_.window->status_cb.load();
  if (!cb) return;
  in_callback_ = true;
  callback_count_++;
  w32::user::wake_thread(cfg_.window_thread);
  cb(hwnd_, id, text.c_str());
  in_callback_ = false;
}

void CaptureSession::report_write_error(const char* text) {
  if (write_failed_) return;
  write_failed_ = true;
  report_error(*cfg_.window, IDS_CAP_WRITEERROR, text);
}

bool CaptureSession::deliver_frame(uint64_t slot, uint64_t slot_ms) {
  std::shared_ptr<const Frame> f;
  std::string lost;
  CAPVIDEOCALLBACK cb = cfg_.window->video_cb.load();
  {
    std::lock_guard<std::mutex> g(cfg_.camera->mu);
    if (cfg_.camera->device) {
      Device& d = *cfg_.camera->device;
      f = camera_jpeg_ && !cb ? d.camera_jpeg_frame(start_ms_ + slot_ms, 1000)
                              : d.frame(start_ms_ + slot_ms, 1000);
      if (!f && d.lost()) lost = lost_device_text(d);
    }
  }
  if (!lost.empty()) {
    // The camera has gone: the capture ends here, its file complete up to this frame.
    report_error(*cfg_.window, IDS_CAP_DRIVER_ERROR, lost);
    return false;
  }
  if (!f) {
    dropped_++;
    if (++missing_ < kMissingFramesForLostDevice) return true;
    report_error(*cfg_.window, IDS_CAP_DRIVER_ERROR,
                 "The capture device stopped delivering frames.");
    return false;
  }
  missing_ = 0;
  // The frame is shared with the preview and the camera's cache, and the callback owns the
  // buffer it is handed for the call (it may write into it, and the file gets what it leaves),
  // so only a callback costs a copy; the file alone is written from the frame itself.
  const uint8_t* picture = f->data.data();
  size_t bytes = f->data.size();
  bool go_on = true;
  if (cb && capturing_) {
    video_buffer_.resize(bytes);
    std::copy(f->data.begin(), f->data.end(), video_buffer_.begin());
    picture = video_buffer_.data();
    VIDEOHDR vh{};
    vh.lpData = video_buffer_.data();
    vh.dwBufferLength = static_cast<DWORD>(bytes);
    vh.dwBytesUsed = vh.dwBufferLength;
    vh.dwTimeCaptured = static_cast<DWORD>(slot_ms);
    vh.dwFlags = VHDR_DONE | VHDR_KEYFRAME;
    in_callback_ = true;
    callback_count_++;
    w32::user::wake_thread(cfg_.window_thread);
    go_on = cb(hwnd_, &vh) != 0;
    in_callback_ = false;
  }
  if (cfg_.writer && !write_picture(slot, *f, picture, bytes, cb != nullptr)) return false;
  frames_++;
  return go_on;
}

bool CaptureSession::write_picture(uint64_t slot, const Frame& f, const uint8_t* picture,
                                   size_t bytes, bool changed_by_callback) {
  // The capture ends while the file can still be closed with its index. A coded frame is
  // never larger than the picture it codes by much, so the picture's size is the room asked.
  if (!cfg_.writer->has_room(std::max(bytes, f.camera_jpeg.size()) + cfg_.audio.nAvgBytesPerSec)) {
    report_write_error("The disk is full: the capture was ended.");
    return false;
  }
  bool ok;
  if (cfg_.compressor) {
    // The camera's JPEG is the picture only while no callback could have changed the picture.
    static const std::vector<uint8_t> kNone;
    ok = cfg_.compressor->compress(slot, picture, changed_by_callback ? kNone : f.camera_jpeg,
                                   [this](uint64_t at, const uint8_t* data, size_t n, bool key) {
                                     return cfg_.writer->write_video(at, data, n, key);
                                   });
  } else {
    ok = cfg_.writer->write_video(slot, picture, bytes);
  }
  if (!ok) report_write_error("Error writing the capture file.");
  return ok;
}

bool CaptureSession::deliver_audio(const uint8_t* data, size_t n) {
  bool go_on = true;
  CAPWAVECALLBACK cb = cfg_.window->wave_cb.load();
  // Sound is delivered only once recorded, so all of it, up to a stop and after one was
  // asked for, still reaches the callback, as the driver hands back the buffers it holds when
  // a capture stops: a streaming recorder would lose its last second otherwise.
  if (cb) {
    WAVEHDR h{};
    h.lpData = reinterpret_cast<LPSTR>(const_cast<uint8_t*>(data));
    h.dwBufferLength = static_cast<DWORD>(n);
    h.dwBytesRecorded = static_cast<DWORD>(n);
    h.dwFlags = WHDR_DONE | WHDR_PREPARED;
    in_callback_ = true;
    callback_count_++;
    w32::user::wake_thread(cfg_.window_thread);
    go_on = cb(hwnd_, &h) != 0;
    in_callback_ = false;
  }
  if (cfg_.writer && !cfg_.writer->write_audio(data, n)) {
    report_write_error("Error writing the capture file.");
    return false;
  }
  wave_samples_ += static_cast<DWORD>(n / std::max<WORD>(cfg_.audio.nBlockAlign, 1));
  return go_on;
}

void CaptureSession::run() {
  const CAPTUREPARMS& p = cfg_.parms;
  const uint64_t us = p.dwRequestMicroSecPerFrame;
  const bool virtual_clock = w32::clock::is_virtual();
  start_ms_ = w32::clock::now_ms();
  const uint64_t limit_ms = p.fLimitEnabled ? uint64_t(p.wTimeLimit) * 1000 : UINT64_MAX;
  const WAVEFORMATEX& af = cfg_.audio;
  const uint64_t rate = has_audio_ ? af.nAvgBytesPerSec : 1;
  const size_t align = std::max<size_t>(af.nBlockAlign, 1);
  const size_t buffer = has_audio_ ? audio_buffer_bytes(p, af) : 0;
  uint64_t limit_bytes = UINT64_MAX;
  if (has_audio_ && p.fLimitEnabled) limit_bytes = limit_ms * rate / 1000 / align * align;
  const bool paced = has_audio_ && cfg_.audio_source->paced_by_clock();
  const bool live = has_audio_ && !paced;
  std::vector<uint8_t> sound(std::max<size_t>(buffer, 1));
  size_t filled = 0;  // live sound waiting in `sound`
  uint64_t sent = 0;  // sound bytes delivered
  auto recorded_at = [&](uint64_t bytes) { return (bytes * 1000 + rate - 1) / rate; };

  // An MJPG capture of a camera that sends JPEG writes what it sent: its pictures need no
  // decoding while no callback asks for them.
  if (cfg_.writer && cfg_.compressor && cfg_.compressor->takes_camera_jpeg()) {
    std::lock_guard<std::mutex> g(cfg_.camera->mu);
    camera_jpeg_ = cfg_.camera->device && cfg_.camera->device->sends_camera_jpeg();
  }
  call_status(IDS_CAP_BEGIN, "Capture Start");
  uint64_t slot = 0, next_report = 1000;
  bool go_on = true, limit_reached = false;
  while (go_on) {
    uint64_t frame_ms = slot * us / 1000;
    if (frame_ms >= limit_ms) {
      limit_reached = true;
      break;
    }
    uint64_t due = frame_ms;
    size_t sound_next = 0;
    if (paced && sent < limit_bytes) {
      size_t n = static_cast<size_t>(std::min<uint64_t>(buffer, limit_bytes - sent));
      if (recorded_at(sent + n) <= frame_ms) {
        due = recorded_at(sent + n);
        sound_next = n;
      }
    }
    if (live) due = std::min(due, w32::clock::now_ms() - start_ms_ + 20);
    if (!wait_until(start_ms_ + due)) break;
    if (abort_pressed()) break;
    if (CAPYIELDCALLBACK y = cfg_.window->yield_cb.load(); y && !y(hwnd_)) break;
    if (sound_next) {
      cfg_.audio_source->read(sound.data(), sound_next);
      go_on = deliver_audio(sound.data(), sound_next);
      sent += sound_next;
      continue;
    }
    if (live) {
      size_t got = cfg_.audio_source->read(sound.data() + filled, buffer - filled);
      if (got != SIZE_MAX) filled += got;
      if (filled == buffer) {
        go_on = deliver_audio(sound.data(), filled);
        sent += filled;
        filled = 0;
      }
      if (w32::clock::now_ms() - start_ms_ < frame_ms) continue;
    }
    if (!virtual_clock) {
      // A slot that has fully passed is lost, as it would be with a real camera.
      uint64_t now = w32::clock::now_ms() - start_ms_;
      while ((slot + 1) * us / 1000 <= now && ((slot + 1) * us / 1000) < limit_ms) {
        ++slot;
        dropped_++;
      }
      frame_ms = slot * us / 1000;
    }
    if (!go_on) break;
    go_on = deliver_frame(slot, frame_ms);
    ++slot;
    elapsed_ms_ = static_cast<DWORD>(slot * us / 1000);
    if (elapsed_ms_ >= next_report) {
      call_status(IDS_CAP_STAT_VIDEOCURRENT, progress_text());
      next_report += 1000;
    }
  }
  bool stop_requested;
  {
    std::lock_guard<std::mutex> g(mu_);
    stop_requested = stop_;
  }
  // The sound belongs in the file up to where the video ends (the time limit, when that ended
  // the capture), but never beyond what has been recorded once a stop was asked for.
  if (paced) {
    uint64_t until =
        std::min<uint64_t>(limit_bytes, uint64_t(elapsed_ms_.load()) * rate / 1000 / align * align);
    bool wait_for_sound = limit_reached && !stop_requested;
    for (;;) {
      if (!wait_for_sound)
        until = std::min<uint64_t>(
            until, (w32::clock::now_ms() - start_ms_) * rate / 1000 / align * align);
      if (sent >= until) break;
      size_t n = static_cast<size_t>(std::min<uint64_t>(buffer, until - sent));
      if (wait_for_sound && !wait_until(start_ms_ + recorded_at(sent + n))) {
        wait_for_sound = false;
        continue;
      }
      cfg_.audio_source->read(sound.data(), n);
      sent += n;
      if (!deliver_audio(sound.data(), n)) break;
    }
  } else if (live) {
    // What the device recorded since the last read is part of the capture too.
    size_t got = cfg_.audio_source->read(sound.data() + filled, buffer - filled);
    if (got != SIZE_MAX) filled += got;
    if (filled) deliver_audio(sound.data(), filled);
  }
  capturing_ = false;
  if (cfg_.writer && cfg_.compressor &&
      !cfg_.compressor->finish([this](uint64_t at, const uint8_t* data, size_t n, bool key) {
        return cfg_.writer->write_video(at, data, n, key);
      }))
    report_write_error("Error writing the capture file.");
  cfg_.compressor.reset();
  if (cfg_.writer && !cfg_.writer->finish()) report_write_error("Error writing the capture file.");
  cfg_.writer.reset();
  cfg_.audio_source.reset();
  std::string summary = progress_text();
  call_status(IDS_CAP_STAT_VIDEOCURRENT, summary);
  call_status(IDS_CAP_END, summary);
  ended_ = true;
  PostMessageA(hwnd_, capture_ended_message(), 0, 0);
  w32::user::wake_thread(cfg_.window_thread);
  cfg_.camera.reset();
  cfg_.window.reset();
}

}  // namespace w32::avicap
