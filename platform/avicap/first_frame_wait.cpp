/*
 * The first picture of a stream, painted when the camera has it.
 *
 * A camera starting its stream takes a while before its first picture (a USB camera often a
 * tenth of a second or more), and the preview's next tick may come up to a whole preview
 * interval after it. Until that picture comes, a thread waits on the device for it and wakes
 * the window's thread with a message, which paints it; from then on the preview timer alone
 * paces the preview.
 */
#include <chrono>
#include <condition_variable>
#include <thread>

#include "avicap/capture_window.h"
#include "w32/clock.h"

namespace w32::avicap {

namespace {

// How long one wait on the device holds it: the window's own calls wait no longer.
constexpr uint32_t kWaitSliceMs = 10;

}  // namespace

struct FrameWait {
  FrameWait(HWND hwnd, std::shared_ptr<Camera> camera) {
    thread_ = std::thread([this, hwnd, camera = std::move(camera)] { run(hwnd, *camera); });
  }
  ~FrameWait() {
    {
      std::lock_guard<std::mutex> g(mu_);
      stop_ = true;
    }
    cv_.notify_all();
    thread_.join();
  }

 private:
  void run(HWND hwnd, Camera& camera) {
    for (;;) {
      const auto slice_end =
          std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitSliceMs);
      bool arrived;
      {
        std::lock_guard<std::mutex> g(camera.mu);
        if (stopping()) return;
        if (!camera.device) return;
        arrived = camera.device->lost() ||
                  camera.device->frame(w32::clock::now_ms(), kWaitSliceMs) != nullptr ||
                  camera.device->lost();
      }
      if (arrived) {
        // A lost camera wakes the window too: it lets the driver go at once.
        PostMessageA(hwnd, first_frame_message(), 0, 0);
        return;
      }
      // A device that answers at once without a picture (its stream not started) is asked
      // again after the slice, not in a busy loop.
      std::unique_lock<std::mutex> g(mu_);
      if (cv_.wait_until(g, slice_end, [this] { return stop_; })) return;
    }
  }
  bool stopping() {
    std::lock_guard<std::mutex> g(mu_);
    return stop_;
  }

  std::mutex mu_;
  std::condition_variable cv_;
  bool stop_ = false;
  std::thread thread_;
};

void FrameWaitDeleter::operator()(FrameWait* w) const {
  delete w;
}

void wait_for_first_frame(CaptureWindow& w) {
  if (!w.frame_wait && w.camera) w.frame_wait.reset(new FrameWait(w.hwnd, w.camera));
}

void stop_waiting_for_frame(CaptureWindow& w) {
  w.frame_wait.reset();
}

UINT first_frame_message() {
  static UINT id = RegisterWindowMessageA("W32CaptureFirstFrame");
  return id;
}

}  // namespace w32::avicap
