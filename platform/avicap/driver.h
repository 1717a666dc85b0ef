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
#include "w32/test_seam.h"

namespace w32::avicap {

// One picture in the device's current format, laid out as the capture window hands it on:
// RGB as a bottom-up DIB (rows padded to 4 bytes), YUV as planes with no padding.
struct Frame {
  VideoFormat format;
  uint64_t number = 0;   // the device's frame counter since it was opened
  uint64_t time_ms = 0;  // machine-clock time the picture was taken
  std::vector<uint8_t> data;
  // The camera's own JPEG of the picture, in the frames of camera_jpeg_frame() alone (an MJPG
  // capture writes it as it came); empty otherwise, as the decoded picture is all others use.
  std::vector<uint8_t> camera_jpeg;
};

// A device control shown in the "Video Source" dialog.
struct Control {
  enum class Type { Integer, Boolean, Menu };
  uint32_t id = 0;
  std::string name;
  Type type = Type::Integer;
  int32_t minimum = 0, maximum = 0, step = 1, default_value = 0, value = 0;
  // Shown but not changeable now (a white balance temperature while the automatic one is on).
  bool inactive = false;
  // Menu entries the device accepts, and the value of each.
  std::vector<std::string> items;
  std::vector<int32_t> item_values;
};

struct FrameSize {
  int width = 0, height = 0;
  bool operator==(const FrameSize&) const = default;
};

// One way a camera makes a picture size itself: one of its own formats (uncompressed or
// MJPEG) at one of the rates it offers in it.
struct SourceMode {
  uint32_t fourcc = 0;       // the camera's own (V4L2) format
  std::string name;          // "MJPEG", "YUYV"
  uint32_t interval_us = 0;  // the time between two pictures
  bool operator==(const SourceMode& o) const {
    return fourcc == o.fourcc && interval_us == o.interval_us;
  }
};

class Device {
 public:
  virtual ~Device() = default;
  // What the device calls itself (the "Video Source" dialog shows it).
  virtual std::string name() const = 0;
  // The picture sizes the device offers, smallest first.
  virtual std::vector<FrameSize> sizes() const = 0;
  // Of those, the ones the device makes itself; the others are scaled from one of these.
  virtual std::vector<FrameSize> native_sizes() const { return sizes(); }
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
  // True once the device has gone (unplugged, reset, taken by another program): it delivers
  // nothing more and the connection is over. failure() then says why, in words.
  virtual bool lost() const { return false; }
  virtual std::string failure() const { return {}; }
  // The time between two pictures the device is asked for (the nearest it offers is taken),
  // and the ones it offers at its current size, shortest first; both in microseconds.
  virtual void set_frame_interval(uint32_t) {}
  // Whether the camera sends its pictures as JPEG at the format's size, and the current one as
  // that JPEG alone (camera_jpeg set, data empty; null as frame() is): a capture that writes
  // the camera's JPEG needs no decoded picture, and decoding every frame would cost it most of
  // its time. Such a frame goes to the capture alone, never to the preview or a callback.
  virtual bool sends_camera_jpeg() const { return false; }
  virtual std::shared_ptr<const Frame> camera_jpeg_frame(uint64_t, uint32_t) { return nullptr; }
  virtual std::vector<uint32_t> frame_intervals() const { return {}; }
  // The camera's own formats and rates for the size the current format is made from, and the
  // one in use. Without a choice the device takes, for the rate asked, the uncompressed format
  // when it reaches that rate, else the compressed one that does; a mode chosen here is kept
  // for this camera from then on (also at other sizes, where it has that format).
  virtual std::vector<SourceMode> source_modes() const { return {}; }
  virtual SourceMode source_mode() const { return {}; }
  virtual bool set_source_mode(const SourceMode&) { return false; }
  // The built-in test camera standing in for a camera the machine does not have (yet): a
  // camera that appears replaces it.
  virtual bool stand_in() const { return false; }
};

// The device the machine's capture setting names ("auto", "/dev/videoN", a /dev/v4l/by-id
// link, "testcam", "none"). Null when there is none to connect to; a camera that is there but
// cannot be used says why on standard error, once until the reason changes, and in *why (the
// same text, in the machine's language) at every attempt.
W32_TEST_SEAM std::unique_ptr<Device> open_machine_device(std::string* why = nullptr);

// Counts the changes of the machine's video devices (devices_changed()).
uint64_t device_generation();

// The cameras of the machine, for choosing one: what the capture setting becomes when it is
// chosen (its by-id link when it has one), and what the user reads. `connected` marks the one
// the last connection reached.
struct CameraChoice {
  std::string setting, label;
  bool connected = false;
};
std::vector<CameraChoice> machine_cameras();

// Tests put a device of their own behind the driver (null goes back to the machine's setting).
using DeviceFactory = std::function<std::unique_ptr<Device>()>;
W32_TEST_SEAM void set_device_factory(DeviceFactory factory);

// stand_in: the test camera in place of a camera the machine does not have.
W32_TEST_SEAM std::unique_ptr<Device> open_test_camera(bool stand_in = false);

// Driver 0, the WDM bridge, describes itself as the emulated platform version's bridge does.
std::string bridge_description();
std::string bridge_version();
std::unique_ptr<Device> open_v4l2_camera(const std::string& path);

// Tells the windows registered for device changes that cameras came or went.
W32_TEST_SEAM void devices_changed();
// Watches a folder for video nodes coming and going (/dev from the first registration on;
// tests watch a folder of their own).
void watch_device_folder(const std::string& folder);

}  // namespace w32::avicap

#endif
