/*
 * The scripted fake cameras for a program run as its own process: preloaded into it
 * (LD_PRELOAD), this library puts a fake /dev in place of the machine's before the program
 * starts, holding the camera FAKECAM_CAMERA names at /dev/video0: "hd" (1280 x 720 and
 * 1920 x 1080 only, YUYV at 10 and 5 fps, MJPEG at 30 and 15) or "webcam" (YUYV up to
 * 640 x 480 at 30 fps). Its pictures come at the camera's own pace in real time. With
 * FAKECAM_REPORT=1 it says on standard error, when the program ends (and whenever a benchmark
 * calls fakecam_report), how often its stream and its format were set and how many pictures
 * it made.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "fakecam/fake_camera.h"

namespace {

std::shared_ptr<fakecam::Camera>* g_camera = nullptr;

}  // namespace

extern "C" __attribute__((visibility("default"))) void fakecam_report() {
  const char* report = std::getenv("FAKECAM_REPORT");
  if (!g_camera || !report || std::strcmp(report, "1") != 0) return;
  fakecam::Camera& c = **g_camera;
  std::lock_guard<std::mutex> g(c.mu);
  std::fprintf(stderr, "fake camera: %d STREAMON, %d S_FMT, %d S_PARM, %llu pictures\n",
               c.streamons, c.s_fmt_calls, c.s_parm_calls,
               static_cast<unsigned long long>(c.frames));
}

namespace {

__attribute__((destructor)) void report_at_the_end() {
  fakecam_report();
}

__attribute__((constructor)) void plug_the_fake_camera() {
  const char* which = std::getenv("FAKECAM_CAMERA");
  if (!which || !*which) return;
  std::shared_ptr<fakecam::Camera> camera;
  if (std::strcmp(which, "hd") == 0)
    camera = fakecam::make_hd_camera();
  else if (std::strcmp(which, "webcam") == 0)
    camera = fakecam::make_camera({{V4L2_PIX_FMT_YUYV, {{640, 480}, {320, 240}, {160, 120}}}});
  if (!camera) return;
  camera->paced = true;
  g_camera = new std::shared_ptr<fakecam::Camera>(camera);
  // Lives as long as the process: the program's capture threads may use it to the end.
  static auto* dev =
      new std::shared_ptr<fakecam::Directory>(std::make_shared<fakecam::Directory>());
  (*dev)->plug("/dev/video0", camera, "/dev/v4l/by-id/usb-Fake_HD_Camera-video-index0");
  w32::avicap::set_node_directory(*dev);
}

}  // namespace
