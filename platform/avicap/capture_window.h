/*
 * The state of one capture window, shared by its message handlers (on the window's thread) and
 * its capture thread.
 *
 * The connected device sits in a Camera of its own, held by the window and by a running
 * capture, so that a window destroyed or disconnected while its capture thread finishes never
 * pulls the device from under that thread. Callback pointers are atomics: the capture thread
 * reads them for every call and a caller may change them at any time. No lock is held while a
 * caller's callback runs.
 */
#ifndef W32_AVICAP_CAPTURE_WINDOW_H
#define W32_AVICAP_CAPTURE_WINDOW_H

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "avicap/capture_compressor.h"
#include "avicap/driver.h"
#include "w32/avicap.h"

namespace w32::avicap {

class CaptureSession;
struct FrameWait;
struct FrameWaitDeleter {
  void operator()(FrameWait* w) const;
};

struct Camera {
  std::mutex mu;  // every call on the device holds it
  std::unique_ptr<Device> device;
};

struct CaptureWindow {
  HWND hwnd = nullptr;

  std::shared_ptr<Camera> camera;  // null while no driver is connected
  int driver_index = -1;
  // IDS_CAP_DRIVER_ERROR from the device going away until the next connection (the status's
  // dwReturn), so that a program tells a lost camera from a disconnect of its own.
  DWORD lost_error = 0;
  // The device changes seen while the built-in test camera stands in for a missing camera.
  uint64_t stand_in_generation = 0;

  std::atomic<CAPSTATUSCALLBACKA> status_cb{nullptr};
  std::atomic<CAPERRORCALLBACKA> error_cb{nullptr};
  std::atomic<CAPYIELDCALLBACK> yield_cb{nullptr};
  std::atomic<CAPVIDEOCALLBACK> frame_cb{nullptr};
  std::atomic<CAPVIDEOCALLBACK> video_cb{nullptr};
  std::atomic<CAPWAVECALLBACK> wave_cb{nullptr};
  LPARAM user_data = 0;

  // Preview and overlay (window thread only).
  bool preview = false, overlay = false, scale = false;
  UINT preview_ms = 66;
  std::shared_ptr<const Frame> shown;  // the picture the window shows
  std::vector<uint32_t> rgb32;         // YUV pictures converted for drawing
  std::vector<uint8_t> callback_copy;  // the frame callback's copy of the picture
  // Waits on the device for the first picture of its stream while the preview has none.
  std::unique_ptr<FrameWait, FrameWaitDeleter> frame_wait;

  CAPTUREPARMS parms{};
  WAVEFORMATEX audio{};
  std::string capture_file = "C:\\CAPTURE.AVI";
  // What a capture into the file compresses with ("Video Compression"); the format the window
  // reports carries its FOURCC.
  CaptureCompression compression;

  std::shared_ptr<CaptureSession> session;  // the running or last capture

  // Whether the capture file exists, as the status last found it (window thread only): a
  // status is asked for many times a second, a file's existence changes seldom.
  std::string checked_file;
  bool checked_file_exists = false;
  std::chrono::steady_clock::time_point file_checked_at{};
};

// The capture window behind a handle, if it is one.
std::shared_ptr<CaptureWindow> find_capture_window(HWND hwnd);

// Message handlers, each on the window's thread.
LRESULT on_driver_message(CaptureWindow& w, UINT msg, WPARAM wp, LPARAM lp);
LRESULT on_preview_message(CaptureWindow& w, UINT msg, WPARAM wp, LPARAM lp);
LRESULT on_sequence_message(CaptureWindow& w, UINT msg, WPARAM wp, LPARAM lp);
LRESULT on_dialog_message(CaptureWindow& w, UINT msg, WPARAM wp, LPARAM lp);
BOOL save_dib(CaptureWindow& w, const char* path);
BOOL video_compression_dialog(CaptureWindow& w);
// The title of the dialog a WM_CAP_DLG_* message opens, in the machine's language; empty for
// any other message. The dialogs take their captions from here, and programs that look for
// them by title get the same text through capGetDriverDialogTitleA.
std::string driver_dialog_title(UINT dialog_message);

// Preview timer and painting.
void restart_preview_timer(CaptureWindow& w);
void paint_window(CaptureWindow& w, HDC dc);
void on_preview_timer(CaptureWindow& w);
// Asks the device for the preview rate's frame interval (not while a capture runs).
void apply_preview_rate(CaptureWindow& w);
// While previewing: the device's picture now, or, when it has none yet, as soon as it has
// one (first_frame_message wakes the window) rather than at the next tick.
void preview_now(CaptureWindow& w);
void on_first_frame_message(CaptureWindow& w);
// The waiting thread of preview_now: started once per wait, stopped before the device is
// let go or a capture takes it.
void wait_for_first_frame(CaptureWindow& w);
void stop_waiting_for_frame(CaptureWindow& w);
// Registered message posted to a window when its device has a picture (or is lost) after a
// wait.
UINT first_frame_message();

// The capture ending on its own thread, or the window going away.
void on_capture_ended(CaptureWindow& w);
void end_capture_for_teardown(CaptureWindow& w);
// Disconnects the driver (stopping a capture first).
void disconnect_driver(CaptureWindow& w);
// When the window's device has gone and no capture is using it: the driver is disconnected,
// the error callback told (unless a capture already did) and the registered windows told that
// devices changed. True when that happened.
bool drop_lost_device(CaptureWindow& w, bool tell_error);
// When the device is the test camera standing in for a missing camera and a camera has come
// since it was last looked for: the stand-in is let go as a lost device is (without an error:
// nothing failed), so that the program's reconnection takes the camera. True when that happened.
bool drop_replaced_stand_in(CaptureWindow& w);
// The error callback's text for a device that has gone.
std::string lost_device_text(const Device& d);

// Calls the error callback, if one is set, with a text of the platform's form.
void report_error(CaptureWindow& w, int id, const std::string& text);

// The defaults a window starts with.
CAPTUREPARMS default_capture_parms();
WAVEFORMATEX default_audio_format();

// Registered message posted to a window when its capture thread has ended.
UINT capture_ended_message();

}  // namespace w32::avicap

#endif
