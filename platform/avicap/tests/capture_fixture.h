/*
 * The capture tests' fixture: a fresh machine with the test camera and the tone, a visible
 * top-level window to hold capture windows, and a way to let a capture run while the virtual
 * clock moves.
 */
#ifndef AVICAP_TESTS_CAPTURE_FIXTURE_H
#define AVICAP_TESTS_CAPTURE_FIXTURE_H

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "avicap/video_format.h"
#include "w32/avicap.h"
#include "w32/clock.h"
#include "w32/wm.h"
#include "w32test/fresh_machine.h"

namespace avicap_test {

inline LRESULT CALLBACK host_proc(HWND h, UINT m, WPARAM w, LPARAM l) {
  return DefWindowProcA(h, m, w, l);
}

class CaptureTest : public w32test::MachineTest {
 protected:
  void SetUp() override {
    WNDCLASSA wc{};
    wc.lpfnWndProc = host_proc;
    wc.lpszClassName = "CaptureTestHost";
    RegisterClassA(&wc);
    host_ = CreateWindowExA(0, "CaptureTestHost", "Host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                            800, 700, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(host_);
  }
  void TearDown() override {
    if (IsWindow(cap_)) DestroyWindow(cap_);
    DestroyWindow(host_);
  }

  // A visible capture window in the host, connected to driver 0 unless told otherwise.
  HWND make_capture(bool connect = true, int width = 320, int height = 240) {
    cap_ = capCreateCaptureWindowA("cap", WS_CHILD | WS_VISIBLE, 0, 0, width, height, host_, 7);
    EXPECT_TRUE(cap_);
    if (connect) {
      EXPECT_TRUE(capDriverConnect(cap_, 0));
    }
    return cap_;
  }

  bool set_format(int width, int height, DWORD compression, int bits) {
    BITMAPINFOHEADER h{};
    h.biSize = sizeof h;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(bits);
    h.biCompression = compression;
    return capSetVideoFormat(cap_, &h, sizeof h);
  }

  // Moves the virtual clock in small steps, answering this thread's messages, until done()
  // holds; false if it does not within a generous amount of real time.
  static bool run_until(const std::function<bool()>& done, uint64_t step_ms = 10) {
    auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
      if (std::chrono::steady_clock::now() > give_up) return false;
      w32::wm::advance(step_ms);
      w32::wm::wait_message_for(1);
    }
    return true;
  }

  // Runs a program and returns what it printed.
  static std::string run(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
    return out;
  }

  HWND host_ = nullptr;
  HWND cap_ = nullptr;
};

}  // namespace avicap_test

#endif
