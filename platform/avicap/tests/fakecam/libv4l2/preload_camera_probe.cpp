/*
 * A program run with the preloaded fake camera, for the library's tests; prints what it found
 * and exits 0 when the camera behaved.
 *
 *   preload_camera_probe platform WIDTH HEIGHT   the platform's own camera over libv4l2 (the
 *                                                machine's capture setting names the node)
 *   preload_camera_probe raw NODE                the node through libc only, as a program that
 *                                                passes requests sign-extended through an int
 */
#include <fcntl.h>
#include <linux/videodev2.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "avicap/driver.h"
#include "fakecam/fake_camera.h"

namespace {

int fail(const char* what) {
  std::printf("failed: %s (%s)\n", what, std::strerror(errno));
  return 1;
}

// The mapped library that answers for libv4l2.
std::string mapped_libv4l2() {
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);) {
    const auto at = line.find('/');
    if (at != std::string::npos && line.find("libv4l2.so") != std::string::npos)
      return line.substr(at);
  }
  return "none";
}

// Whether a top-down 0x00RRGGBB picture is the fake camera's, at a grid of points (inside the
// edges, where YUV's rounding and clamping move the colours furthest).
bool is_camera_picture(const std::vector<uint32_t>& rgb, int w, int h) {
  for (int gy = 0; gy < 5; ++gy)
    for (int gx = 0; gx < 5; ++gx) {
      const int x = (w - 1) * (2 * gx + 1) / 10, y = (h - 1) * (2 * gy + 1) / 10;
      uint8_t want[3];
      fakecam::colour_at(x, y, w, h, want);
      const uint32_t p = rgb[static_cast<size_t>(y) * w + x];
      const int got[3] = {int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF)};
      for (int c = 0; c < 3; ++c)
        if (std::abs(got[c] - want[c]) > 20) {
          std::printf("at %d,%d: %d %d %d, want %d %d %d\n", x, y, got[0], got[1], got[2], want[0],
                      want[1], want[2]);
          return false;
        }
    }
  return true;
}

int platform(int width, int height) {
  auto device = w32::avicap::open_machine_device();
  if (!device) return fail("no camera");
  const w32::avicap::VideoFormat format{width, height, BI_RGB, 24};
  if (!device->set_format(format)) return fail("format refused");
  auto frame = device->frame(0, 2000);
  if (!frame) return fail("no frame");
  std::vector<uint32_t> rgb(static_cast<size_t>(width) * height);
  w32::avicap::convert_to_rgb32(frame->format, frame->data.data(), rgb.data());
  std::printf("camera %s\nlibv4l2 %s\n", device->name().c_str(), mapped_libv4l2().c_str());
  if (!is_camera_picture(rgb, width, height)) return fail("not the camera's picture");
  std::printf("frame %dx%d\n", frame->format.width, frame->format.height);
  return 0;
}

// A request as a program holding it in an int passes it on.
unsigned long sign_extended(unsigned long request) {
  return static_cast<unsigned long>(static_cast<long>(static_cast<int>(request)));
}

// One frame of a 640 x 480 stream in the format, from S_FMT to STREAMOFF and unmapping, as a
// program without libv4l2 takes it; false (having said why) when a step fails.
bool stream_frame(int fd, uint32_t fourcc, std::vector<uint8_t>& frame) {
  v4l2_format f{};
  f.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  f.fmt.pix.width = 640;
  f.fmt.pix.height = 480;
  f.fmt.pix.pixelformat = fourcc;
  f.fmt.pix.field = V4L2_FIELD_NONE;
  if (ioctl(fd, sign_extended(VIDIOC_S_FMT), &f) != 0 || f.fmt.pix.pixelformat != fourcc)
    return fail("S_FMT"), false;
  v4l2_requestbuffers rb{};
  rb.count = 2;
  rb.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  rb.memory = V4L2_MEMORY_MMAP;
  if (ioctl(fd, sign_extended(VIDIOC_REQBUFS), &rb) != 0 || rb.count != 2)
    return fail("REQBUFS"), false;
  void* maps[2];
  size_t lengths[2];
  for (uint32_t i = 0; i < 2; ++i) {
    v4l2_buffer b{};
    b.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    b.memory = V4L2_MEMORY_MMAP;
    b.index = i;
    if (ioctl(fd, sign_extended(VIDIOC_QUERYBUF), &b) != 0) return fail("QUERYBUF"), false;
    lengths[i] = b.length;
    maps[i] = mmap(nullptr, b.length, PROT_READ | PROT_WRITE, MAP_SHARED, fd, b.m.offset);
    if (maps[i] == MAP_FAILED) return fail("mmap"), false;
    if (ioctl(fd, sign_extended(VIDIOC_QBUF), &b) != 0) return fail("QBUF"), false;
  }
  int type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  if (ioctl(fd, sign_extended(VIDIOC_STREAMON), &type) != 0) return fail("STREAMON"), false;
  v4l2_buffer b{};
  b.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  b.memory = V4L2_MEMORY_MMAP;
  // As from a camera, the first frame comes a frame's time after the stream starts.
  if (ioctl(fd, sign_extended(VIDIOC_DQBUF), &b) == 0 || errno != EAGAIN)
    return fail("a frame before its time"), false;
  pollfd p{fd, POLLIN, 0};
  if (poll(&p, 1, 2000) != 1 || !(p.revents & POLLIN)) return fail("poll"), false;
  if (ioctl(fd, sign_extended(VIDIOC_DQBUF), &b) != 0) return fail("DQBUF"), false;
  const auto* data = static_cast<const uint8_t*>(maps[b.index]);
  frame.assign(data, data + b.bytesused);
  if (ioctl(fd, sign_extended(VIDIOC_STREAMOFF), &type) != 0) return fail("STREAMOFF"), false;
  for (int i = 0; i < 2; ++i)
    if (munmap(maps[i], lengths[i]) != 0) return fail("munmap"), false;
  rb.count = 0;
  if (ioctl(fd, sign_extended(VIDIOC_REQBUFS), &rb) != 0) return fail("REQBUFS 0"), false;
  return true;
}

// The sampling factors of a baseline JPEG's components (0x21: twice across, once down).
std::vector<int> jpeg_sampling(const std::vector<uint8_t>& j) {
  for (size_t at = 2; at + 4 <= j.size() && j[at] == 0xFF;) {
    const size_t len = (size_t(j[at + 2]) << 8) | j[at + 3];
    if (j[at + 1] == 0xC0 && at + 10 <= j.size()) {
      std::vector<int> out;
      for (size_t c = 0; c < j[at + 9] && at + 12 + c * 3 < j.size(); ++c)
        out.push_back(j[at + 11 + c * 3]);
      return out;
    }
    at += 2 + len;
  }
  return {};
}

int raw(const char* node) {
  struct stat st {};
  if (stat(node, &st) != 0 || !S_ISCHR(st.st_mode)) return fail("stat");
  const int fd = open(node, O_RDWR | O_NONBLOCK);
  if (fd < 0) return fail("open");
  v4l2_capability cap{};
  if (ioctl(fd, sign_extended(VIDIOC_QUERYCAP), &cap) != 0) return fail("QUERYCAP");
  std::vector<uint8_t> frame;
  if (!stream_frame(fd, V4L2_PIX_FMT_YUYV, frame)) return 1;
  if (frame.size() != 640 * 480 * 2) return fail("YUYV frame size");
  // Luma rises with red and green: the corner opposite the darkest is the brightest.
  const int dark = frame[0], bright = frame[(479 * 640 + 638) * 2];
  std::printf("luma %d .. %d\n", dark, bright);
  if (bright < dark + 100) return fail("not the camera's picture");
  if (!stream_frame(fd, V4L2_PIX_FMT_MJPEG, frame)) return 1;
  const std::vector<int> sampling = jpeg_sampling(frame);
  std::printf("MJPEG sampling");
  for (int s : sampling) std::printf(" %02x", s);
  std::printf("\n");
  if (sampling != std::vector<int>{0x21, 0x11, 0x11}) return fail("MJPEG is not 4:2:2");
  if (close(fd) != 0) return fail("close");
  std::printf("raw ok\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "platform" && argc == 4) return platform(std::atoi(argv[2]), std::atoi(argv[3]));
  if (mode == "raw" && argc == 3) return raw(argv[2]);
  std::fprintf(stderr, "usage: preload_camera_probe platform W H | raw NODE\n");
  return 2;
}
