/*
 * The record window's part for the recording programs here: a window of its own holding a
 * capture window connected to the test camera, overlay on; the program ends when it cannot
 * connect.
 */
#ifndef BENCH_RECORDING_CAMERA_WINDOW_H
#define BENCH_RECORDING_CAMERA_WINDOW_H

#include <cstdio>
#include <cstdlib>

#include "grabwin/grabwin.h"
#include "w32/user.h"

struct CameraWindow {
  HWND parent = nullptr;
  HWND capture = nullptr;
  CameraWindow() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "BenchRecordWindow";
    RegisterClassA(&wc);
    parent = CreateWindowExA(0, "BenchRecordWindow", "MpegWin", WS_POPUP | WS_VISIBLE, 0, 0, 320,
                             240, nullptr, nullptr, nullptr, nullptr);
    if (VFW_InitializeCaptureWindow(parent, 1, 0, 0, 320, 240, &capture, 0, 30.0) != 1) {
      std::fprintf(stderr, "cannot connect the test camera\n");
      std::exit(1);
    }
    VFW_SetOverlay(capture);
  }
  ~CameraWindow() {
    VFW_DisconnectDriver(capture);
    DestroyWindow(parent);
  }
  CameraWindow(const CameraWindow&) = delete;
  CameraWindow& operator=(const CameraWindow&) = delete;
};

#endif
