/*
 * Which capture device a connection reaches: the machine's capture setting, read at each
 * connection. "auto" takes the first V4L2 camera that opens and, on a machine without one,
 * the built-in test camera, so that demonstrations show a live picture anywhere.
 */
#include <filesystem>
#include <mutex>
#include <string>

#include "avicap/driver.h"
#include "w32/machine.h"

namespace w32::avicap {
namespace {

std::mutex& factory_mutex() {
  static std::mutex* m = new std::mutex;
  return *m;
}
DeviceFactory& factory() {
  static DeviceFactory* f = new DeviceFactory;
  return *f;
}

}  // namespace

void set_device_factory(DeviceFactory f) {
  std::lock_guard<std::mutex> g(factory_mutex());
  factory() = std::move(f);
}

std::unique_ptr<Device> open_machine_device() {
  {
    std::lock_guard<std::mutex> g(factory_mutex());
    if (factory()) return factory()();
  }
  std::string setting = w32::machine::capture_device();
  for (char& c : setting) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (setting == "none") return nullptr;
  if (setting == "testcam") return open_test_camera();
  if (setting.rfind("/dev/", 0) == 0) return open_v4l2_camera(w32::machine::capture_device());
  if (setting == "auto" || setting.empty()) {
    std::error_code ec;
    for (int i = 0; i < 64; ++i) {
      std::string path = "/dev/video" + std::to_string(i);
      if (!std::filesystem::exists(path, ec)) continue;
      if (auto d = open_v4l2_camera(path)) return d;
    }
    return open_test_camera();
  }
  return nullptr;
}

}  // namespace w32::avicap
