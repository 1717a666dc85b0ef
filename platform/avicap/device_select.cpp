/*
 * Which capture device a connection reaches: the machine's capture setting, read at each
 * connection.
 *
 * "auto" is the machine's camera: the first V4L2 capture device that opens. Only a machine
 * with no video device at all (since the program started) gets the built-in test camera, so
 * that demonstrations show a live picture anywhere; a camera that is there but busy or
 * failing, or one unplugged, is a failed connection, never a test pattern, and the reason goes
 * to standard error (once, not at every retry).
 *
 * A setting that names a node ("/dev/video0", or a /dev/v4l/by-id link, which stays the same
 * whatever number the camera gets) keeps to the camera first found there: when that camera
 * comes back under another node number after being unplugged, it is found there by its
 * stable name, or by its name and bus.
 */
#include <linux/videodev2.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "avicap/driver.h"
#include "avicap/v4l2/video_node.h"
#include "user/internal.h"
#include "w32/machine.h"

namespace w32::avicap {
namespace {

std::mutex& select_mutex() {
  static std::mutex* m = new std::mutex;
  return *m;
}
DeviceFactory& factory() {
  static DeviceFactory* f = new DeviceFactory;
  return *f;
}
// For each node setting, the camera first connected through it.
std::map<std::string, std::string>& known_cameras() {
  static auto* m = new std::map<std::string, std::string>;
  return *m;
}
std::shared_ptr<NodeDirectory>& directory_slot() {
  static auto* d = new std::shared_ptr<NodeDirectory>;
  return *d;
}
std::string& last_node() {
  static auto* s = new std::string;
  return *s;
}
bool& seen_camera() {
  static bool seen = false;
  return seen;
}
std::string& last_reason() {
  static auto* s = new std::string;
  return *s;
}

void mark_seen(const std::string& connected = {}) {
  std::lock_guard<std::mutex> g(select_mutex());
  seen_camera() = true;
  if (!connected.empty()) last_node() = connected;
}

// A reason in the machine's language: "camera <path> <why>", the why as the camera said it.
std::string camera_reason(const std::string& path, const std::string& why) {
  static const char* const kWhys[][2] = {
      {"is used by another program", "camera %s is used by another program"},
      {"has been unplugged", "camera %s has been unplugged"},
      {"may not be opened (permission denied)", "camera %s may not be opened (permission denied)"},
      {"has not enough USB bandwidth for any of its picture formats",
       "camera %s has not enough USB bandwidth for any of its picture formats"},
      {"is not there", "camera %s is not there"}};
  for (const auto& w : kWhys)
    if (why == w[0]) return w32::text::tr_with(w[1], path);
  // "cannot be used: <detail>", "cannot be opened: <detail>"
  for (const char* lead : {"cannot be used", "cannot be opened"}) {
    const std::string l = lead;
    if (why.rfind(l, 0) == 0)
      return w32::text::tr_with(
                 l == "cannot be used" ? "camera %s cannot be used" : "camera %s cannot be opened",
                 path) +
             why.substr(l.size());
  }
  return w32::text::tr_with("camera %s", path) + " " + why;
}

void tell_once(const std::string& reason) {
  std::lock_guard<std::mutex> g(select_mutex());
  if (reason == last_reason()) return;
  last_reason() = reason;
  if (!reason.empty()) std::fprintf(stderr, "%s\n", reason.c_str());
}

// What a camera is, whatever node it is on: its by-id name, else its card and bus.
std::string identity_of(NodeDirectory& dir, const std::string& node) {
  std::string stable = dir.stable_name(node);
  if (!stable.empty()) return stable;
  auto n = dir.open(node);
  if (!n) return {};
  v4l2_capability cap{};
  if (n->ioctl(VIDIOC_QUERYCAP, &cap) != 0) return {};
  auto text = [](const uint8_t* p, size_t size) {
    return std::string(reinterpret_cast<const char*>(p),
                       strnlen(reinterpret_cast<const char*>(p), size));
  };
  return text(cap.card, sizeof cap.card) + "@" + text(cap.bus_info, sizeof cap.bus_info);
}

struct Attempt {
  std::unique_ptr<Device> device;
  bool present = false;  // a video device is there (whether or not it could be used)
  std::string reason;
};

void remember(const std::string& setting, const std::string& identity, bool replace = false) {
  if (identity.empty()) return;
  std::lock_guard<std::mutex> g(select_mutex());
  std::string& known = known_cameras()[setting];
  if (known.empty() || replace) known = identity;
}

Attempt try_node(NodeDirectory& dir, const std::string& path) {
  Attempt a;
  errno = 0;
  auto node = dir.open(path);
  if (!node) {
    int error = errno;
    a.present = error != ENOENT && error != ENXIO && error != ENODEV;
    if (a.present)
      a.reason = camera_reason(
          path, error == EBUSY ? "is used by another program"
                               : std::string("cannot be opened: ") + std::strerror(error));
    return a;
  }
  std::string why;
  a.device = open_v4l2_device(std::move(node), &why);
  a.present = a.device || !why.empty();
  if (!a.device && !why.empty()) a.reason = camera_reason(path, why);
  return a;
}

std::unique_ptr<Device> open_auto(NodeDirectory& dir, std::string* why) {
  bool present = false;
  std::string reason;
  for (const std::string& path : dir.nodes()) {
    Attempt a = try_node(dir, path);
    if (a.device) {
      mark_seen(path);
      tell_once({});
      return std::move(a.device);
    }
    if (a.present && reason.empty()) reason = a.reason;
    present = present || a.present;
  }
  if (present) mark_seen();
  bool seen;
  {
    std::lock_guard<std::mutex> g(select_mutex());
    seen = seen_camera();
  }
  if (seen) {
    if (reason.empty()) reason = w32::text::tr("no camera is plugged in");
    tell_once(reason);
    if (why) *why = reason;
    return nullptr;
  }
  tell_once({});
  return open_test_camera(true);
}

std::unique_ptr<Device> open_named(NodeDirectory& dir, const std::string& setting,
                                   std::string* why) {
  std::string known;
  {
    std::lock_guard<std::mutex> g(select_mutex());
    known = known_cameras()[setting];
  }
  Attempt a = try_node(dir, setting);
  std::string here = a.device ? identity_of(dir, setting) : std::string();
  if (a.device && (known.empty() || here.empty() || here == known)) {
    remember(setting, here);
    mark_seen(setting);
    tell_once({});
    return std::move(a.device);
  }
  if (!known.empty()) {
    for (const std::string& path : dir.nodes()) {
      if (path == setting || identity_of(dir, path) != known) continue;
      Attempt moved = try_node(dir, path);
      if (moved.device) {
        mark_seen(path);
        tell_once({});
        return std::move(moved.device);
      }
      if (moved.present) a.reason = moved.reason;
    }
  }
  if (a.device) {
    // The first camera is nowhere; the one now at the node is taken, and kept to from now on.
    remember(setting, here, true);
    mark_seen(setting);
    tell_once({});
    return std::move(a.device);
  }
  if (a.reason.empty()) a.reason = camera_reason(setting, "is not there");
  tell_once(a.reason);
  if (why) *why = a.reason;
  return nullptr;
}

}  // namespace

std::vector<CameraChoice> machine_cameras() {
  auto dir = node_directory();
  std::string connected;
  {
    std::lock_guard<std::mutex> g(select_mutex());
    connected = last_node();
  }
  std::vector<CameraChoice> out;
  for (const std::string& path : dir->nodes()) {
    auto node = dir->open(path);
    v4l2_capability cap{};
    if (!node || node->ioctl(VIDIOC_QUERYCAP, &cap) != 0) continue;
    uint32_t caps = (cap.capabilities & V4L2_CAP_DEVICE_CAPS) ? cap.device_caps : cap.capabilities;
    if (!(caps & V4L2_CAP_VIDEO_CAPTURE)) continue;
    CameraChoice c;
    std::string stable = dir->stable_name(path);
    c.setting = stable.empty() ? path : stable;
    c.label = std::string(reinterpret_cast<const char*>(cap.card),
                          strnlen(reinterpret_cast<const char*>(cap.card), sizeof cap.card)) +
              " (" + path + ")";
    c.connected = path == connected || (!stable.empty() && stable == connected);
    out.push_back(std::move(c));
  }
  return out;
}

void set_device_factory(DeviceFactory f) {
  std::lock_guard<std::mutex> g(select_mutex());
  factory() = std::move(f);
}

std::shared_ptr<NodeDirectory> node_directory() {
  std::lock_guard<std::mutex> g(select_mutex());
  return directory_slot() ? directory_slot() : machine_node_directory();
}

void set_node_directory(std::shared_ptr<NodeDirectory> directory) {
  std::lock_guard<std::mutex> g(select_mutex());
  directory_slot() = std::move(directory);
  known_cameras().clear();
  last_reason().clear();
  seen_camera() = false;
  last_node().clear();
  forget_source_choices();
}

std::unique_ptr<Device> open_machine_device(std::string* why) {
  {
    std::lock_guard<std::mutex> g(select_mutex());
    if (factory()) return factory()();
  }
  std::string setting = w32::machine::capture_device();
  std::string lower = setting;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "none") return nullptr;
  if (lower == "testcam") return open_test_camera();
  auto dir = node_directory();
  if (setting.rfind("/dev/", 0) == 0) return open_named(*dir, setting, why);
  if (lower == "auto" || lower.empty()) return open_auto(*dir, why);
  return nullptr;
}

}  // namespace w32::avicap
