/*
 * A real V4L2 device node, reached through libv4l2.
 *
 * The node is opened non-blocking so that a camera that stops delivering never hangs the
 * capture window; libv4l2's own format emulation is disabled because the camera converts
 * through libv4lconvert itself, the same way for a real and a fake device.
 *
 * An unplugged camera (or one reset on its bus) wakes poll with POLLERR or POLLHUP and no
 * picture; that is reported as ENODEV, the same as the ioctls of a removed device report it.
 */
#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "avicap/v4l2/v4l_library.h"
#include "avicap/v4l2/video_node.h"

namespace w32::avicap {
namespace {

class Libv4l2Node final : public VideoNode {
 public:
  Libv4l2Node(const v4l::Libv4l2& lib, int fd) : lib_(lib), fd_(fd) {}
  ~Libv4l2Node() override { lib_.v4l2_close(fd_); }

  int ioctl(unsigned long request, void* arg) override {
    return lib_.v4l2_ioctl(fd_, request, arg);
  }
  ssize_t read(void* buffer, size_t n) override { return lib_.v4l2_read(fd_, buffer, n); }
  void* map(size_t length, int64_t offset) override {
    return lib_.v4l2_mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, offset);
  }
  void unmap(void* address, size_t length) override { lib_.v4l2_munmap(address, length); }
  int wait_readable(int timeout_ms) override {
    pollfd p{fd_, POLLIN, 0};
    int r = ::poll(&p, 1, timeout_ms);
    if (r > 0 && (p.revents & (POLLERR | POLLHUP | POLLNVAL)) && !(p.revents & POLLIN)) {
      errno = (p.revents & POLLNVAL) ? EBADF : ENODEV;
      return -1;
    }
    return r;
  }
  int fd() const override { return fd_; }

 private:
  const v4l::Libv4l2& lib_;
  int fd_;
};

}  // namespace

std::unique_ptr<VideoNode> open_libv4l2_node(const std::string& path) {
  int raw = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (raw < 0) return nullptr;
  const v4l::Libv4l2* lib = v4l::libv4l2();
  int fd = lib ? lib->v4l2_fd_open(raw, V4L2_DISABLE_CONVERSION) : -1;
  if (fd < 0) {
    // The node is there but cannot be used without libv4l2: the error says which is missing.
    const int error = lib ? errno : ELIBACC;
    ::close(raw);
    errno = error;
    return nullptr;
  }
  return std::make_unique<Libv4l2Node>(*lib, fd);
}

namespace {

class MachineNodes final : public NodeDirectory {
 public:
  std::vector<std::string> nodes() override {
    std::vector<std::string> out;
    std::error_code ec;
    for (int i = 0; i < 64; ++i) {
      std::string path = "/dev/video" + std::to_string(i);
      if (std::filesystem::exists(path, ec)) out.push_back(path);
    }
    return out;
  }
  std::unique_ptr<VideoNode> open(const std::string& path) override {
    return open_libv4l2_node(path);
  }
  std::string stable_name(const std::string& node) override {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path target = fs::weakly_canonical(node, ec);
    if (ec) return {};
    for (const char* folder : {"/dev/v4l/by-id"}) {
      for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code ec2;
        if (fs::weakly_canonical(it->path(), ec2) == target && !ec2) return it->path().string();
      }
      ec.clear();
    }
    return {};
  }
};

}  // namespace

std::shared_ptr<NodeDirectory> machine_node_directory() {
  static auto* machine = new std::shared_ptr<NodeDirectory>(std::make_shared<MachineNodes>());
  return *machine;
}

}  // namespace w32::avicap
