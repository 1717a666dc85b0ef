/*
 * The built-in test camera: a device that draws its picture instead of reading a sensor.
 *
 * It runs at 30 frames per second on the machine's clock: the frame current at a time t is
 * number (t - opened) * 30 / 1000, taken at number * 1000 / 30 ms. Under the virtual clock a
 * test therefore knows exactly which picture any moment shows. The last picture is kept, so the
 * preview and a capture asking for the same moment share one drawing.
 */
#include <algorithm>

#include "avicap/driver.h"
#include "avicap/testcam/test_pattern.h"
#include "w32/clock.h"

namespace w32::avicap {
namespace {

constexpr uint32_t kControlPattern = 1;
constexpr uint32_t kControlSpeed = 2;

const std::vector<FrameSize>& test_sizes() {
  static const std::vector<FrameSize> sizes = {{128, 96},  {160, 120}, {176, 144}, {320, 240},
                                               {352, 288}, {640, 480}, {704, 576}, {800, 600}};
  return sizes;
}

class TestCamera final : public Device {
 public:
  TestCamera() : opened_(w32::clock::now_ms()) {}

  std::string name() const override { return "Test camera"; }
  std::vector<FrameSize> sizes() const override { return test_sizes(); }

  bool supports(const VideoFormat& f) const override {
    if (kind_of(f) == PixelKind::Unknown) return false;
    const auto& s = test_sizes();
    return std::find(s.begin(), s.end(), FrameSize{f.width, f.height}) != s.end();
  }

  VideoFormat format() const override { return format_; }

  bool set_format(const VideoFormat& f) override {
    if (!supports(f)) return false;
    format_ = f;
    cached_.reset();
    return true;
  }

  std::shared_ptr<const Frame> frame(uint64_t now_ms, uint32_t) override {
    uint64_t since = now_ms > opened_ ? now_ms - opened_ : 0;
    uint64_t number = since * testcam::kFramesPerSecond / 1000;
    if (cached_ && cached_->number == number) return cached_;
    auto f = std::make_shared<Frame>();
    f->format = format_;
    f->number = number;
    uint64_t taken = number * 1000 / testcam::kFramesPerSecond;
    f->time_ms = opened_ + taken;
    size_t stride = static_cast<size_t>(format_.width) * 3;
    canvas_.resize(stride * static_cast<size_t>(format_.height));
    testcam::draw_pattern(settings_, number, taken, format_.width, format_.height, canvas_.data(),
                          stride);
    f->data.resize(image_size(format_));
    convert_from_bgr(canvas_.data(), stride, format_, f->data.data());
    cached_ = f;
    return f;
  }

  std::vector<Control> controls() override {
    Control pattern;
    pattern.id = kControlPattern;
    pattern.name = "Pattern";
    pattern.type = Control::Type::Menu;
    pattern.minimum = 0;
    pattern.maximum = testcam::kPatternCount - 1;
    pattern.default_value = testcam::kColourBars;
    pattern.value = settings_.pattern;
    pattern.items = {"Colour bars", "Grey ramp", "Checkerboard"};
    pattern.item_values = {0, 1, 2};
    Control speed;
    speed.id = kControlSpeed;
    speed.name = "Speed";
    speed.minimum = 0;
    speed.maximum = 10;
    speed.default_value = 3;
    speed.value = settings_.speed;
    return {pattern, speed};
  }

  bool set_control(uint32_t id, int32_t value) override {
    if (id == kControlPattern && value >= 0 && value < testcam::kPatternCount) {
      settings_.pattern = value;
    } else if (id == kControlSpeed && value >= 0 && value <= 10) {
      settings_.speed = value;
    } else {
      return false;
    }
    cached_.reset();
    return true;
  }

 private:
  uint64_t opened_;
  VideoFormat format_{320, 240, BI_RGB, 24};
  testcam::PatternSettings settings_;
  std::vector<uint8_t> canvas_;
  std::shared_ptr<const Frame> cached_;
};

}  // namespace

std::unique_ptr<Device> open_test_camera() {
  return std::make_unique<TestCamera>();
}

}  // namespace w32::avicap
