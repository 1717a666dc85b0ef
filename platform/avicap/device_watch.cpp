/*
 * Device arrival and removal: windows registered with RegisterDeviceNotificationA are posted
 * WM_DEVICECHANGE (DBT_DEVNODES_CHANGED) when a video device node appears in or leaves /dev
 * (watched with inotify from the first registration on), and when a capture window finds its
 * camera gone, so that a program can reconnect as soon as the camera is back rather than at
 * its next poll.
 */
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "avicap/driver.h"
#include "w32/avicap.h"
#include "w32/kernel.h"
#include "w32/user.h"

namespace w32::avicap {
namespace {

struct Registrations {
  std::mutex mu;
  std::set<HWND> windows;
  std::set<std::string> watched;  // folders with a watching thread
};
Registrations& registrations() {
  static auto* r = new Registrations;
  return *r;
}

void watch(int fd) {
  alignas(inotify_event) char buf[4096];
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, -1) <= 0) continue;
    ssize_t n = ::read(fd, buf, sizeof buf);
    bool video = false;
    for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= n;) {
      auto* e = reinterpret_cast<const inotify_event*>(buf + at);
      if (e->len && std::strncmp(e->name, "video", 5) == 0) video = true;
      at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
    }
    if (video) devices_changed();
  }
}

// With the lock held.
void start_watching(Registrations& r, const std::string& folder) {
  if (r.watched.count(folder)) return;
  // The watch is in place before this returns; only the reading is left to the thread.
  int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd < 0) return;
  if (inotify_add_watch(fd, folder.c_str(), IN_CREATE | IN_DELETE | IN_ATTRIB) < 0) {
    ::close(fd);
    return;
  }
  r.watched.insert(folder);
  std::thread(watch, fd).detach();
}

}  // namespace

void watch_device_folder(const std::string& folder) {
  auto& r = registrations();
  std::lock_guard<std::mutex> g(r.mu);
  start_watching(r, folder);
}

namespace {
std::atomic<uint64_t>& generation() {
  static std::atomic<uint64_t> g{0};
  return g;
}
}  // namespace

uint64_t device_generation() {
  return generation().load();
}

void devices_changed() {
  generation()++;
  std::lock_guard<std::mutex> g(registrations().mu);
  for (HWND h : registrations().windows)
    if (IsWindow(h)) PostMessageA(h, WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 0);
}

}  // namespace w32::avicap

HDEVNOTIFY RegisterDeviceNotificationA(HANDLE recipient, LPVOID, DWORD flags) {
  auto hwnd = static_cast<HWND>(recipient);
  if ((flags & 1) != DEVICE_NOTIFY_WINDOW_HANDLE || !IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto& r = w32::avicap::registrations();
  std::lock_guard<std::mutex> g(r.mu);
  r.windows.insert(hwnd);
  w32::avicap::start_watching(r, "/dev");
  return hwnd;
}

BOOL UnregisterDeviceNotification(HDEVNOTIFY handle) {
  auto& r = w32::avicap::registrations();
  std::lock_guard<std::mutex> g(r.mu);
  return r.windows.erase(static_cast<HWND>(handle)) ? TRUE : FALSE;
}
