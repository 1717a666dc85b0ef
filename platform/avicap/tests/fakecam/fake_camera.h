/*
 * Scripted fake cameras behind the V4L2 camera's own node interface, behaving as UVC and
 * other V4L2 devices do: formats (MJPEG, with or without Huffman tables, YUYV, and I420 or
 * BGR24 sent as they are), discrete sizes only with the driver picking the nearest, frame
 * intervals and S_PARM, mmap streaming or read(), controls with inactive ones and menus with
 * holes; and the failures: unplugging mid-stream, EBUSY, ENOSPC at STREAMON, buffers flagged
 * as damaged, MJPEG frames cut short. A camera plugged in again comes back at its power-on
 * format, as a real one does. A camera warming up has no picture until the test says so. A
 * paced camera makes a picture only once per frame interval of
 * real time (for the programs' own tests, which run on the real clock).
 *
 * The picture is the same for every format: red grows from left to right, green from top to
 * bottom, blue is fixed, so a flip, a crop or a wrong layout shows in a few pixels.
 */
#ifndef AVICAP_TESTS_FAKECAM_FAKE_CAMERA_H
#define AVICAP_TESTS_FAKECAM_FAKE_CAMERA_H

#include <linux/videodev2.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "avicap/v4l2/video_node.h"
#include "w32/user.h"

namespace fakecam {

constexpr uint8_t kBlue = 96;
// The picture's colour at a point of a width x height picture, as R, G, B.
void colour_at(int x, int y, int width, int height, uint8_t rgb[3]);

// Whether a window shows a fake camera's picture (scaled to it): the camera's colour at its
// middle, not the black of a capture window without a picture. (In a file of its own, so the
// fake camera alone needs nothing of the platform's display.)
bool shows_picture(HWND window);

struct Mode {
  uint32_t fourcc;
  std::vector<std::pair<uint32_t, uint32_t>> sizes;
  // The frame intervals of this format, fastest first (empty: the camera's list).
  std::vector<v4l2_fract> intervals = {};
};

struct Camera {
  std::mutex mu;
  // What it is.
  std::string card = "Fake UVC Camera";
  std::string bus = "usb-0000:00:14.0-1";
  std::vector<Mode> modes;
  std::vector<v4l2_fract> intervals = {{1, 30}, {1, 25}, {1, 20}, {1, 15},
                                       {1, 10}, {2, 15}, {1, 5}};
  bool mmap = true;
  bool sizes_left_zero = false;  // the driver reports bytesperline and sizeimage as 0
  bool jpeg_without_huffman = false;
  // What it does now.
  uint32_t fourcc = 0, width = 0, height = 0;
  v4l2_fract interval{1, 30};
  bool plugged = true;
  int busy = 0;                     // an errno S_FMT, REQBUFS and STREAMON fail with
  uint64_t bandwidth = UINT64_MAX;  // uncompressed bytes a frame the USB link carries
  int damaged_buffers = 0;          // the next ones come flagged V4L2_BUF_FLAG_ERROR
  int truncated_jpegs = 0;          // the next MJPEG pictures end halfway (no end marker)
  bool paced = false;
  // Warming up: a started stream has no picture yet (until the test clears it), as a camera
  // whose first picture takes a while after STREAMON.
  bool warming_up = false;
  // Controls: brightness, automatic white balance, its temperature (inactive while the
  // automatic one is on) and a power-line menu whose entry 2 does not exist.
  int brightness = 128, auto_white = 1, temperature = 4600, power_line = 1;
  bool brightness_locked = false;  // setting it fails with EINVAL
  // What was asked of it.
  int s_fmt_calls = 0, s_parm_calls = 0, streamons = 0;
  uint64_t frames = 0;
};

// The JPEG a camera sends for a picture of that size (with or without Huffman tables).
const std::vector<uint8_t>& jpeg_picture(uint32_t width, uint32_t height, bool huffman_tables);

// A camera with those formats, set to the first format's first size.
std::shared_ptr<Camera> make_camera(std::vector<Mode> modes);
// A camera with only 1280 x 720 and 1920 x 1080: YUYV at 10 and 5 fps, MJPEG at 30 and 15,
// coming up in YUYV 1280 x 720 (as HD webcams do).
std::shared_ptr<Camera> make_hd_camera();

// A node opened on a camera (as open(2) on its /dev/videoN).
std::unique_ptr<w32::avicap::VideoNode> open_node(std::shared_ptr<Camera> camera);

// The machine's /dev as the V4L2 camera sees it: cameras plugged in at nodes, with by-id names.
class Directory final : public w32::avicap::NodeDirectory {
 public:
  // Puts a camera at a node; its by-id name stays with the camera wherever it is plugged.
  void plug(const std::string& node, std::shared_ptr<Camera> camera, std::string by_id = {});
  // Takes the camera at the node away, as pulling its cable does (open handles fail ENODEV).
  void unplug(const std::string& node);
  // Makes opening the node fail with an errno (0: opens again).
  void fail_open(const std::string& node, int error);

  std::vector<std::string> nodes() override;
  std::unique_ptr<w32::avicap::VideoNode> open(const std::string& path) override;
  std::string stable_name(const std::string& node) override;

 private:
  struct Entry {
    std::shared_ptr<Camera> camera;
    std::string by_id;
    int open_error = 0;
  };
  std::mutex mu_;
  std::map<std::string, Entry> nodes_;
};

// Installs a fake /dev for the test's lifetime.
class ScopedDirectory {
 public:
  ScopedDirectory();
  ~ScopedDirectory();
  Directory& operator*() { return *dir_; }
  Directory* operator->() { return dir_.get(); }

 private:
  std::shared_ptr<Directory> dir_;
};

}  // namespace fakecam

#endif
