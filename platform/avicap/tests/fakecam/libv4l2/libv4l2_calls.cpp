/*
 * libv4l2's calls, on the fake node and, for any other descriptor, straight to the kernel (no
 * format emulation: a program that wants conversion gets it from libv4lconvert).
 */
#include <fcntl.h>
#include <libv4l2.h>
#include <linux/videodev2.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>

#include "preload_node.h"

using namespace fakecam::preload;

namespace {

int io(int fd, unsigned long request, void* arg) {
  return is_node(fd) ? node_ioctl(fd, request, arg) : sys_ioctl(fd, request, arg);
}

// libv4l2 scales a control's range to 0 .. 65535.
bool range(int fd, int cid, v4l2_queryctrl& q) {
  q = v4l2_queryctrl{};
  q.id = static_cast<uint32_t>(cid);
  // A failed query keeps the errno of the ioctl. A control that exists but is disabled or grabbed
  // is refused with EINVAL, so both callers can simply return -1.
  if (io(fd, VIDIOC_QUERYCTRL, &q) != 0) return false;
  if (q.flags & (V4L2_CTRL_FLAG_DISABLED | V4L2_CTRL_FLAG_GRABBED)) return errno = EINVAL, false;
  return true;
}

}  // namespace

extern "C" {

int v4l2_open(const char* file, int oflag, ...) {
  mode_t mode = 0;
  if (oflag & (O_CREAT | O_TMPFILE)) {
    va_list ap;
    va_start(ap, oflag);
    mode = va_arg(ap, mode_t);
    va_end(ap);
  }
  return is_node_path(file) ? open_node(oflag) : sys_open(file, oflag, mode);
}

// No registration is needed: the other calls look the descriptor up themselves, so one opened
// elsewhere works as it is.
int v4l2_fd_open(int fd, int) {
  return fd;
}

int v4l2_close(int fd) {
  return is_node(fd) ? close_node(fd) : sys_close(fd);
}

int v4l2_dup(int fd) {
  return is_node(fd) ? fd : dup(fd);
}

int v4l2_ioctl(int fd, unsigned long request, ...) {
  va_list ap;
  va_start(ap, request);
  void* arg = va_arg(ap, void*);
  va_end(ap);
  return io(fd, request, arg);
}

ssize_t v4l2_read(int fd, void* buffer, size_t n) {
  return is_node(fd) ? node_read(fd, buffer, n) : read(fd, buffer, n);
}

ssize_t v4l2_write(int fd, const void* buffer, size_t n) {
  if (is_node(fd)) return errno = EINVAL, -1;
  return write(fd, buffer, n);
}

void* v4l2_mmap(void* start, size_t length, int prot, int flags, int fd, int64_t offset) {
  return is_node(fd) ? node_map(fd, length, offset)
                     : sys_mmap(start, length, prot, flags, fd, static_cast<off_t>(offset));
}

int v4l2_munmap(void* start, size_t length) {
  // The address alone tells whose mapping it is, so the node's list is asked first and the kernel
  // only gets addresses not found there.
  return node_unmap(start) ? 0 : sys_munmap(start, length);
}

int v4l2_set_control(int fd, int cid, int value) {
  v4l2_queryctrl q;
  if (!range(fd, cid, q)) return -1;
  v4l2_control c{q.id, 0};
  if (q.type == V4L2_CTRL_TYPE_BOOLEAN) {
    c.value = value ? 1 : 0;
  } else {
    // The span is 64-bit so that the product with 65535 cannot overflow. Adding 32767 rounds to
    // the nearest step: with a range of 0 to 255, 32768 gives (32768 * 255 + 32767) / 65535 = 128.
    const int64_t span = int64_t(q.maximum) - q.minimum;
    c.value =
        static_cast<int32_t>(q.minimum + (std::clamp(value, 0, 65535) * span + 32767) / 65535);
  }
  return io(fd, VIDIOC_S_CTRL, &c);
}

int v4l2_get_control(int fd, int cid) {
  v4l2_queryctrl q;
  if (!range(fd, cid, q)) return -1;
  v4l2_control c{q.id, 0};
  if (io(fd, VIDIOC_G_CTRL, &c) != 0) return -1;
  const int64_t span = int64_t(q.maximum) - q.minimum;
  // The inverse of the scaling in v4l2_set_control, again rounded: 128 in a range of 0 to 255
  // gives (128 * 65535 + 127) / 255 = 32896. A control with a single possible value has span 0 and
  // reads as 0 instead of dividing by it.
  return span > 0 ? static_cast<int>((int64_t(c.value - q.minimum) * 65535 + span / 2) / span) : 0;
}

}  // extern "C"
