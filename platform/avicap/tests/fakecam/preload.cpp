/*
 * The scripted fake cameras for a program run as its own process: preloaded into it
 * (LD_PRELOAD), this library puts a fake /dev in place of the machine's before the program
 * starts, holding the camera FAKECAM_CAMERA names at /dev/video0: "hd" (1280 x 720 and
 * 1920 x 1080 only, YUYV at 10 and 5 fps, MJPEG at 30 and 15) or "webcam" (YUYV up to
 * 640 x 480 at 30 fps). Its pictures come at the camera's own pace in real time.
 */
#include <cstdlib>
#include <cstring>
#include <memory>

#include "fakecam/fake_camera.h"

namespace {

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
  // Lives as long as the process: the program's capture threads may use it to the end.
  static auto* dev =
      new std::shared_ptr<fakecam::Directory>(std::make_shared<fakecam::Directory>());
  (*dev)->plug("/dev/video0", camera, "/dev/v4l/by-id/usb-Fake_HD_Camera-video-index0");
  w32::avicap::set_node_directory(*dev);
}

}  // namespace
