/*
 * The one small interface between the capture window and a capture device.
 *
 * The window knows formats, frames and controls; it never knows which device is behind them.
 * A device is the built-in test camera or a V4L2 camera (each in its own folder); which one a
 * connection gets is the machine's capture setting, read when the driver connects, so that
 * changing the setting while a program runs is what plugging a camera in or out is.
 */
#ifndef W32_AVICAP_DRIVER_H
#define W32_AVICAP_DRIVER_H

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "avicap/video_format.h"

namespace w32::avicap {

// One picture in the device's current format, laid out as the capture window hands it on:
// RGB as a bottom-up DIB (rows padded to 4 bytes), YUV as planes with no padding.
struct Frame {
  VideoFormat format;
  uint64_t number = 0;   // the device's frame counter since it was opened
  uint64_t time_ms = 0;  // machine-clock time the picture was taken
  std::vector<uint8_t> data;
};

// A device control shown in the "Video Source" dialog.
struct Control {
  enum class Type { Integer, Boolean, Menu };
  uint32_t id = 0;
  std::string name;
  Type type = Type::Integer;
  int32_t minimum = 0, maximum = 0, step = 1, default_value = 0, value = 0;
  std::vector<std::string> items;  // menu entries, minimum..maximum
};

struct FrameSize {
  int width = 0, height = 0;
  bool operator==(const FrameSize&) const = default;
};

class Device {
 public:
  virtual ~Device() = default;
  // What the device calls itself (the "Video Source" dialog shows it).
  virtual std::string name() const = 0;
  // The picture sizes the device offers, smallest first.
  virtual std::vector<FrameSize> sizes() const = 0;
  // Whether set_format would accept the format, without changing anything.
  virtual bool supports(const VideoFormat& format) const = 0;
  virtual VideoFormat format() const = 0;
  // False when the device refuses; the format then stays as it was.
  virtual bool set_format(const VideoFormat& format) = 0;
  // The picture current at now_ms, waiting up to wait_ms for one to arrive. Null when the device
  // delivers nothing (gone, or no frame in time).
  virtual std::shared_ptr<const Frame> frame(uint64_t now_ms, uint32_t wait_ms) = 0;
  virtual std::vector<Control> controls() = 0;
  virtual bool set_control(uint32_t id, int32_t value) = 0;
};

// The device the machine's capture setting names ("auto", "/dev/videoN", "testcam", "none").
// Null when there is none to connect to.
std::unique_ptr<Device> open_machine_device();

// Tests put a device of their own behind the driver (null goes back to the machine's setting).
using DeviceFactory = std::function<std::unique_ptr<Device>()>;
void set_device_factory(DeviceFactory factory);

std::unique_ptr<Device> open_test_camera();

// Driver 0, the WDM bridge, describes itself as the emulated platform version's bridge does.
std::string bridge_description();
std::string bridge_version();
std::unique_ptr<Device> open_v4l2_camera(const std::string& path);

}  // namespace w32::avicap

#endif
