/*
 * Looking at the X screen; see screen_probe.h.
 */
#include "screen_probe.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdlib>

namespace bench {
namespace {

// Every fourth pixel of every fourth row: a picture of a few thousand pixels is hundreds of
// points, and a look costs little beside the server's copy.
constexpr int kStep = 4;
// The fake camera's fixed blue, and how far a camera's YUV round trip may move it.
constexpr int kBlue = 96;
constexpr int kSlack = 24;

bool camera_colour(unsigned long p) {
  const int r = static_cast<int>((p >> 16) & 0xFF), g = static_cast<int>((p >> 8) & 0xFF),
            b = static_cast<int>(p & 0xFF);
  if (std::abs(b - kBlue) > kSlack) return false;
  // A grey of the same blue is a window's face, not the picture.
  return std::abs(r - b) > kSlack || std::abs(g - b) > kSlack;
}

}  // namespace

struct ScreenProbe::State {
  Display* display = nullptr;
  XImage* image = nullptr;
  XShmSegmentInfo shm{};
  int width = 0, height = 0;
};

ScreenProbe::ScreenProbe(const std::string& display) : s_(std::make_unique<State>()) {
  s_->display = XOpenDisplay(display.c_str());
  if (!s_->display || !XShmQueryExtension(s_->display)) return;
  const int screen = DefaultScreen(s_->display);
  s_->width = DisplayWidth(s_->display, screen);
  s_->height = DisplayHeight(s_->display, screen);
  s_->image = XShmCreateImage(s_->display, DefaultVisual(s_->display, screen),
                              static_cast<unsigned>(DefaultDepth(s_->display, screen)), ZPixmap,
                              nullptr, &s_->shm, static_cast<unsigned>(s_->width),
                              static_cast<unsigned>(s_->height));
  if (!s_->image) return;
  s_->shm.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(s_->image->bytes_per_line) * s_->height,
                         IPC_CREAT | 0600);
  if (s_->shm.shmid < 0) return;
  s_->shm.shmaddr = s_->image->data = static_cast<char*>(shmat(s_->shm.shmid, nullptr, 0));
  s_->shm.readOnly = False;
  XShmAttach(s_->display, &s_->shm);
  XSync(s_->display, False);
  shmctl(s_->shm.shmid, IPC_RMID, nullptr);  // gone once both sides have let go
}

ScreenProbe::~ScreenProbe() {
  if (s_->image && s_->shm.shmaddr) {
    XShmDetach(s_->display, &s_->shm);
    shmdt(s_->shm.shmaddr);
  }
  if (s_->image) {
    s_->image->data = nullptr;
    XDestroyImage(s_->image);
  }
  if (s_->display) XCloseDisplay(s_->display);
}

bool ScreenProbe::ok() const {
  return s_->image && s_->shm.shmaddr;
}

ScreenLook ScreenProbe::look() {
  ScreenLook out;
  if (!ok() ||
      !XShmGetImage(s_->display, DefaultRootWindow(s_->display), s_->image, 0, 0, AllPlanes))
    return out;
  for (int y = 0; y < s_->height; y += kStep) {
    const auto* row = reinterpret_cast<const uint32_t*>(
        s_->image->data + static_cast<long>(y) * s_->image->bytes_per_line);
    for (int x = 0; x < s_->width; x += kStep) {
      const uint32_t p = row[x] & 0xFFFFFF;
      out.drawn += p != 0;
      out.picture += camera_colour(p);
    }
  }
  return out;
}

}  // namespace bench
