/*
 * One capture (WM_CAP_SEQUENCE or WM_CAP_SEQUENCE_NOFILE) on a thread of its own.
 *
 * The thread works through a single timeline: video frame k is due k frame periods after the
 * start, an audio buffer when the sound it holds has been recorded, and whichever is due first
 * is taken next. Every time is on the machine's clock, and frame k is always stamped with its
 * own slot time, so under the virtual clock the frames, their times and the sound are the same
 * whatever the thread scheduling: the capture thread waits for the clock (a test moves it; a
 * lone waiter moves it itself after as much real time, see clock.h) and, when the clock has run
 * ahead, catches up frame by frame without dropping any. With the real clock a frame whose slot
 * has fully passed is dropped, as a camera's would be.
 *
 * Stopping: after a stop request the thread starts no further video callback, delivers the
 * sound recorded so far (to the file and to the wave callback), closes the file and reports
 * the end (status 301). The window thread
 * waits for that while answering messages sent to it (a status callback commonly sends to the
 * window's own thread), but not for ever while the capture thread is inside a caller's
 * callback: a callback that does not return within a moment may be waiting for a lock the
 * caller of the stop holds, and is left to finish on its own.
 */
#ifndef W32_AVICAP_CAPTURE_SESSION_H
#define W32_AVICAP_CAPTURE_SESSION_H

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "avicap/capture_compressor.h"
#include "avicap/capture_window.h"
#include "winmm/internal.h"

namespace w32::avicap {

class CaptureSession {
 public:
  struct Config {
    std::shared_ptr<CaptureWindow> window;
    std::shared_ptr<Camera> camera;
    CAPTUREPARMS parms{};
    std::unique_ptr<winmm::WaveSource> audio_source;  // null: no sound
    WAVEFORMATEX audio{};
    std::unique_ptr<vfw::AviWriter> writer;         // null: streaming only
    std::unique_ptr<CaptureCompressor> compressor;  // null: full frames
    DWORD window_thread = 0;
  };

  explicit CaptureSession(Config config);
  ~CaptureSession();

  void start();
  void request_stop();
  // On the window's thread: waits until the thread has ended, or (when allowed) is inside a
  // caller's callback, answering messages sent to this thread meanwhile.
  void wait(bool return_inside_callback);
  // Joins an ended thread; detaches one still running (it owns what it uses).
  void release_thread();

  bool capturing() const { return capturing_.load(); }
  bool ended() const { return ended_.load(); }
  DWORD frames() const { return frames_.load(); }
  DWORD dropped() const { return dropped_.load(); }
  DWORD wave_samples() const { return wave_samples_.load(); }
  DWORD elapsed_ms() const { return elapsed_ms_.load(); }
  bool with_audio() const { return has_audio_; }

 private:
  void run();
  bool deliver_frame(uint64_t slot, uint64_t slot_ms);
  bool deliver_audio(const uint8_t* data, size_t n);
  bool write_picture(uint64_t slot, const Frame& f, const uint8_t* picture, size_t bytes,
                     bool changed_by_callback);
  void call_status(int id, const std::string& text);
  bool abort_pressed() const;
  // A failure of the file is reported once, however many writes it makes fail.
  void report_write_error(const char* text);
  bool wait_until(uint64_t deadline_ms);  // false when a stop was requested
  std::string progress_text() const;

  Config cfg_;
  HWND hwnd_;
  bool has_audio_;
  std::thread thread_;
  std::mutex mu_;
  std::condition_variable cv_;
  bool stop_ = false;
  std::atomic<bool> capturing_{false}, ended_{false}, in_callback_{false};
  std::atomic<uint64_t> callback_count_{0};
  std::atomic<DWORD> frames_{0}, dropped_{0}, wave_samples_{0}, elapsed_ms_{0};
  std::vector<uint8_t> video_buffer_;
  uint64_t start_ms_ = 0;
  int missing_ = 0;  // frames in a row the device did not deliver
  bool write_failed_ = false;
  bool camera_jpeg_ = false;  // the file takes the camera's own JPEG of each picture
};

}  // namespace w32::avicap

#endif
