/*
 * A real V4L2 device node, reached through libv4l2.
 *
 * The node is opened non-blocking so that a camera that stops delivering never hangs the
 * capture window; libv4l2's own format emulation is disabled because the camera converts
 * through libv4lconvert itself, the same way for a real and a fake device.
 */
#include <fcntl.h>
#include <libv4l2.h>
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>

#include "avicap/v4l2/video_node.h"

namespace w32::avicap {
namespace {

class Libv4l2Node final : public VideoNode {
 public:
  explicit Libv4l2Node(int fd) : fd_(fd) {}
  ~Libv4l2Node() override { v4l2_close(fd_); }

  int ioctl(unsigned long request, void* arg) override { return v4l2_ioctl(fd_, request, arg); }
  ssize_t read(void* buffer, size_t n) override { return v4l2_read(fd_, buffer, n); }
  void* map(size_t length, int64_t offset) override {
    return v4l2_mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, offset);
  }
  void unmap(void* address, size_t length) override { v4l2_munmap(address, length); }
  int wait_readable(int timeout_ms) override {
    pollfd p{fd_, POLLIN, 0};
    int r = ::poll(&p, 1, timeout_ms);
    if (r > 0 && (p.revents & (POLLERR | POLLHUP | POLLNVAL)) && !(p.revents & POLLIN)) return -1;
    return r;
  }
  int fd() const override { return fd_; }

 private:
  int fd_;
};

}  // namespace

std::unique_ptr<VideoNode> open_libv4l2_node(const std::string& path) {
  int raw = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (raw < 0) return nullptr;
  int fd = v4l2_fd_open(raw, V4L2_DISABLE_CONVERSION);
  if (fd < 0) {
    ::close(raw);
    return nullptr;
  }
  return std::make_unique<Libv4l2Node>(fd);
}

}  // namespace w32::avicap
