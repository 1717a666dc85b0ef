/*
 * The fake node's descriptors; see preload_node.h.
 */
#include "preload_node.h"

#include <fcntl.h>
#include <linux/videodev2.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/timerfd.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "fakecam/fake_camera.h"

namespace fakecam::preload {
namespace {

// Descriptors are small numbers; a table indexed by them answers "is this the node" for every
// close(2), ioctl(2) and fstat(2) of the program without a lock.
constexpr int kMaxFd = 1 << 16;

// A program may stream on one thread and dequeue on another, as a driver allows.
struct Handle {
  std::unique_ptr<w32::avicap::VideoNode> node;
  // Set by STREAMON and cleared by STREAMOFF once the node has accepted them; while it is set,
  // DQBUF has to wait for the timer.
  std::atomic<bool> streaming = false;
  std::atomic<int> traced_frames = 0;
};

// Indexed by descriptor; null means the number is not the node's. Static storage makes every entry
// null before any constructor runs, so calls made during program start get a right answer.
std::atomic<Handle*> g_handles[kMaxFd];

// Accepts any number, -1 included. The acquire load pairs with the release store in open_node, so
// a thread that sees the pointer also sees the finished Handle.
Handle* handle(int fd) {
  return fd >= 0 && fd < kMaxFd ? g_handles[fd].load(std::memory_order_acquire) : nullptr;
}

const std::string& configured_node() {
  // Read from the environment once, on first use. The string is deliberately not destroyed, so
  // path checks made while the process is exiting still have something to compare with.
  static const std::string* path = [] {
    const char* p = std::getenv("FAKECAM_NODE");
    return new std::string(p && *p ? p : "/dev/video0");
  }();
  return *path;
}

// The formats FAKECAM_FORMATS lists ("YUYV,MJPG" when unset), in that order.
std::vector<Mode> modes() {
  // The sizes the capture window's size table has, and a webcam's usual 640 x 480 first.
  const std::vector<std::pair<uint32_t, uint32_t>> sizes = {
      {640, 480}, {704, 576}, {352, 288}, {320, 240}, {176, 144}, {160, 120}, {128, 96}};
  const char* listed = std::getenv("FAKECAM_FORMATS");
  std::string text = listed && *listed ? listed : "YUYV,MJPG";
  std::vector<Mode> out;
  // Each name is four characters plus one separator, whatever that is: "YUYV,MJPG" is read at 0
  // and 5, and 10 is past the end. Unknown names are skipped; if none is left, the camera offers
  // YUYV.
  for (size_t at = 0; at + 4 <= text.size(); at += 5) {
    const std::string name = text.substr(at, 4);
    if (name == "YUYV") out.push_back({V4L2_PIX_FMT_YUYV, sizes});
    if (name == "MJPG") out.push_back({V4L2_PIX_FMT_MJPEG, sizes});
  }
  if (out.empty()) out.push_back({V4L2_PIX_FMT_YUYV, sizes});
  return out;
}

// One camera for the whole process: handles opened at the same time or one after another share its
// format and interval.
std::shared_ptr<Camera> camera() {
  static std::shared_ptr<Camera>* c = new std::shared_ptr<Camera>(make_camera(modes()));
  return *c;
}

int trace_fd() {
  static const int fd = [] {
    const char* p = std::getenv("FAKECAM_TRACE");
    // Opened once, by system call, so that it does not go through the replaced open. Without
    // FAKECAM_TRACE the result is -1, which turns tracing off.
    return p && *p ? sys_open(p, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644) : -1;
  }();
  return fd;
}

__attribute__((format(printf, 1, 2))) void trace(const char* format, ...) {
  if (trace_fd() < 0) return;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  char line[256];
  int n = std::snprintf(line, sizeof line, "%.3f %d ", now.tv_sec * 1e3 + now.tv_nsec / 1e6,
                        static_cast<int>(getpid()));
  va_list args;
  va_start(args, format);
  // vsnprintf returns the length the text wanted, not what fitted, so n is cut to 254 below. The
  // newline then replaces the terminating zero and still lies inside the 256 bytes.
  n += std::vsnprintf(line + n, sizeof line - static_cast<size_t>(n) - 1, format, args);
  va_end(args);
  n = std::min(n, static_cast<int>(sizeof line) - 2);
  line[n++] = '\n';
  // The whole line goes out in one write on an O_APPEND descriptor, so each line is added at the
  // current end of the file even when several threads or processes trace to it.
  if (::write(trace_fd(), line, static_cast<size_t>(n)) < 0) return;
}

const char* fourcc_text(uint32_t f, char out[5]) {
  // The first character is in the lowest byte.
  for (int i = 0; i < 4; ++i) out[i] = static_cast<char>((f >> (8 * i)) & 0xFF);
  out[4] = 0;
  return out;
}

// Frames become ready one interval after the stream starts, then every interval.
void arm(int fd, bool on) {
  // Left all zero, this disarms the timer.
  itimerspec t{};
  if (on) {
    v4l2_fract interval;
    {
      std::shared_ptr<Camera> c = camera();
      std::lock_guard<std::mutex> g(c->mu);
      interval = c->interval;
    }
    // An interval of 2/15 s becomes 133333333 ns. A zero denominator falls back to 33333333 ns,
    // about 30 frames a second, instead of dividing by zero.
    const int64_t ns = interval.denominator
                           ? int64_t(interval.numerator) * 1000000000 / interval.denominator
                           : 33333333;
    t.it_interval = {static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
    // The first expiry needs a value of its own: a zero it_value would disarm the timer whatever
    // the interval says.
    t.it_value = t.it_interval;
  }
  timerfd_settime(fd, 0, &t, nullptr);
}

// Takes the frame that is ready: false (EAGAIN) when none is yet on a non-blocking node; a
// blocking node waits for it, as a driver's DQBUF does.
bool take_frame(int fd, Handle& h) {
  uint64_t expirations = 0;
  for (;;) {
    // Reading the timer returns the expirations since the last read and resets them, so a program
    // that is three intervals late gets one frame, not three. Whether this blocks follows from the
    // flags the node was opened with. A signal only restarts the read.
    const long got = syscall(SYS_read, fd, &expirations, sizeof expirations);
    if (got == static_cast<long>(sizeof expirations)) break;
    if (errno != EINTR) return false;
  }
  // A tick is not enough: the node must have a picture too, or the caller gets EAGAIN although the
  // interval has passed.
  return h.node->wait_readable(0) > 0 || (errno = EAGAIN, false);
}

int ext_controls(Handle& h, unsigned long request, v4l2_ext_controls* e) {
  // The controls are handled one by one through the node's plain control requests. The first
  // failure stops the loop and puts its index in error_idx; controls set before it keep their new
  // values. TRY only queries the control and does not look at the value.
  for (uint32_t i = 0; i < e->count; ++i) {
    v4l2_ext_control& x = e->controls[i];
    v4l2_control c{x.id, x.value};
    int r;
    if (request == VIDIOC_TRY_EXT_CTRLS) {
      v4l2_queryctrl q{};
      q.id = x.id;
      r = h.node->ioctl(VIDIOC_QUERYCTRL, &q);
    } else {
      r = h.node->ioctl(request == VIDIOC_G_EXT_CTRLS ? VIDIOC_G_CTRL : VIDIOC_S_CTRL, &c);
    }
    if (r != 0) {
      e->error_idx = i;
      return -1;
    }
    if (request == VIDIOC_G_EXT_CTRLS) x.value = c.value;
  }
  return 0;
}

int query_ext_control(Handle& h, v4l2_query_ext_ctrl* q) {
  v4l2_queryctrl c{};
  // The plain query has no compound controls, so that flag is dropped, while
  // V4L2_CTRL_FLAG_NEXT_CTRL stays and still enumerates. The id is copied before *q is cleared
  // below.
  c.id = q->id & ~V4L2_CTRL_FLAG_NEXT_COMPOUND;
  if (h.node->ioctl(VIDIOC_QUERYCTRL, &c) != 0) return -1;
  *q = v4l2_query_ext_ctrl{};
  q->id = c.id;
  q->type = c.type;
  std::memcpy(q->name, c.name, sizeof c.name);
  q->minimum = c.minimum;
  q->maximum = c.maximum;
  q->step = static_cast<uint64_t>(c.step);
  q->default_value = c.default_value;
  q->flags = c.flags;
  q->elem_size = sizeof(int32_t);
  q->elems = 1;
  return 0;
}

// The single input a UVC camera reports.
int input(unsigned long request, void* arg) {
  if (request == VIDIOC_ENUMINPUT) {
    auto* in = static_cast<v4l2_input*>(arg);
    // EINVAL at index 1 is what ends a program's enumeration of inputs.
    if (in->index != 0) return errno = EINVAL, -1;
    *in = v4l2_input{};
    std::snprintf(reinterpret_cast<char*>(in->name), sizeof in->name, "Camera 1");
    in->type = V4L2_INPUT_TYPE_CAMERA;
    return 0;
  }
  if (request == VIDIOC_G_INPUT) {
    *static_cast<int*>(arg) = 0;
    return 0;
  }
  return *static_cast<int*>(arg) == 0 ? 0 : (errno = EINVAL, -1);
}

std::mutex g_maps_mu;
std::vector<void*> g_maps;  // the buffers handed out by node_map, not yet unmapped

}  // namespace

const char* node_path() {
  return configured_node().c_str();
}

bool is_node_path(const char* path) {
  return path && configured_node() == path;
}

bool is_node(int fd) {
  return handle(fd) != nullptr;
}

int open_node(int flags) {
  // A timer descriptor stands in for the device, so the program's own poll or select works on it
  // in the kernel: it turns readable when a frame is due. It stays unarmed, and so unreadable,
  // until STREAMON.
  const int fd = static_cast<int>(syscall(
      SYS_timerfd_create, CLOCK_MONOTONIC,
      TFD_CLOEXEC * ((flags & O_CLOEXEC) != 0) | TFD_NONBLOCK * ((flags & O_NONBLOCK) != 0)));
  if (fd < 0) return -1;
  // A number beyond the table could not be recognised later, so the open fails as if the process
  // had run out of descriptors.
  if (fd >= kMaxFd) {
    sys_close(fd);
    errno = EMFILE;
    return -1;
  }
  auto* h = new Handle{fakecam::open_node(camera())};
  g_handles[fd].store(h, std::memory_order_release);
  trace("open %s fd %d%s", configured_node().c_str(), fd,
        (flags & O_NONBLOCK) ? " non-blocking" : "");
  return fd;
}

int close_node(int fd) {
  // The entry is cleared before the descriptor is closed. Once closed, the number can be handed to
  // another thread's open at once, and clearing it afterwards would wipe out the new owner's
  // entry. The index is not checked here: callers ask is_node first.
  Handle* h = g_handles[fd].exchange(nullptr, std::memory_order_acq_rel);
  if (h) trace("close fd %d", fd);
  delete h;
  return sys_close(fd);
}

int node_ioctl(int fd, unsigned long request, void* arg) {
  Handle* h = handle(fd);
  if (!h) return errno = EBADF, -1;
  // Request codes are 32 bits wide. A program that keeps one in an int passes it sign-extended,
  // VIDIOC_QUERYCAP as 0xFFFFFFFF80685600, which would match no case without this cut.
  request = static_cast<uint32_t>(request);
  switch (request) {
    case VIDIOC_DQBUF:
      // Before STREAMON the timer is unarmed and a blocking read would not return, so the node
      // itself answers the request.
      if (h->streaming && !take_frame(fd, *h)) return -1;
      break;
    case VIDIOC_G_EXT_CTRLS:
    case VIDIOC_S_EXT_CTRLS:
    case VIDIOC_TRY_EXT_CTRLS:
      return ext_controls(*h, request, static_cast<v4l2_ext_controls*>(arg));
    case VIDIOC_QUERY_EXT_CTRL:
      return query_ext_control(*h, static_cast<v4l2_query_ext_ctrl*>(arg));
    case VIDIOC_ENUMINPUT:
    case VIDIOC_G_INPUT:
    case VIDIOC_S_INPUT:
      return input(request, arg);
    default:
      break;
  }
  const int r = h->node->ioctl(request, arg);
  // Tracing and the timer calls below may change errno, so the node's value is kept and put back
  // before returning.
  const int error = errno;
  char f[5];
  switch (request) {
    case VIDIOC_S_FMT: {
      const v4l2_pix_format& p = static_cast<v4l2_format*>(arg)->fmt.pix;
      if (r == 0) trace("S_FMT %s %ux%u", fourcc_text(p.pixelformat, f), p.width, p.height);
      break;
    }
    case VIDIOC_STREAMON:
      if (r == 0) {
        h->streaming = true;
        h->traced_frames = 0;
        arm(fd, true);
        trace("STREAMON");
      }
      break;
    case VIDIOC_STREAMOFF:
      if (r == 0) {
        h->streaming = false;
        arm(fd, false);
        uint64_t drained;
        syscall(SYS_read, fd, &drained, sizeof drained);
        trace("STREAMOFF");
      }
      break;
    case VIDIOC_DQBUF:
      // fetch_add returns the old count, so frames 0, 1 and 2 of each stream are traced and the
      // rest are not; STREAMON starts the count again.
      if (r == 0 && h->traced_frames.fetch_add(1) < 3) {
        trace("DQBUF %u bytes", static_cast<v4l2_buffer*>(arg)->bytesused);
      }
      break;
    default:
      break;
  }
  errno = error;
  return r;
}

ssize_t node_read(int fd, void* buffer, size_t n) {
  Handle* h = handle(fd);
  if (!h) return errno = EBADF, -1;
  // Only a negative result ends the call here; when there is merely no picture yet, the node's
  // read decides what to return.
  if (h->node->wait_readable(0) < 0) return -1;
  return h->node->read(buffer, n);
}

void* node_map(int fd, size_t length, int64_t offset) {
  Handle* h = handle(fd);
  if (!h) return errno = EBADF, MAP_FAILED;
  void* p = h->node->map(length, offset);
  if (p == MAP_FAILED) return errno = EINVAL, MAP_FAILED;
  std::lock_guard<std::mutex> g(g_maps_mu);
  // Remembered so that munmap, which gets no descriptor, can tell these buffers from the program's
  // own mappings. A buffer mapped twice is listed twice.
  g_maps.push_back(p);
  return p;
}

bool node_unmap(void* address) {
  std::lock_guard<std::mutex> g(g_maps_mu);
  auto it = std::find(g_maps.begin(), g_maps.end(), address);
  if (it == g_maps.end()) return false;
  // Removes one entry per call and only forgets the address; the memory is not released here.
  // False tells the caller to pass the address on to the kernel.
  g_maps.erase(it);
  return true;
}

void node_stat(struct stat* st) {
  *st = {};
  // A character device, since programs test S_ISCHR before they accept a path as a camera.
  st->st_mode = S_IFCHR | 0660;
  st->st_rdev = makedev(81, 0);
  st->st_nlink = 1;
  st->st_blksize = 4096;
}

int sys_open(const char* path, int flags, mode_t mode) {
  // These helpers use syscall because libc's own names are replaced in this library and would lead
  // back here. syscall also sets errno and returns -1 on failure, as the replaced functions do.
  return sys_openat(AT_FDCWD, path, flags, mode);
}
int sys_openat(int dir, const char* path, int flags, mode_t mode) {
  return static_cast<int>(syscall(SYS_openat, dir, path, flags, mode));
}
int sys_close(int fd) {
  return static_cast<int>(syscall(SYS_close, fd));
}
int sys_ioctl(int fd, unsigned long request, void* arg) {
  return static_cast<int>(syscall(SYS_ioctl, fd, request, arg));
}
void* sys_mmap(void* address, size_t length, int prot, int flags, int fd, off_t offset) {
  // A failed call's -1 turns into MAP_FAILED through the cast.
  return reinterpret_cast<void*>(syscall(SYS_mmap, address, length, prot, flags, fd, offset));
}
int sys_munmap(void* address, size_t length) {
  return static_cast<int>(syscall(SYS_munmap, address, length));
}

}  // namespace fakecam::preload

// The fake camera's library calls these when cameras come and go in a test's fake /dev; here
// there is one camera for the process's lifetime, and no platform to tell.
namespace w32::avicap {
void devices_changed() {}
void set_node_directory(std::shared_ptr<NodeDirectory>) {}
}  // namespace w32::avicap
