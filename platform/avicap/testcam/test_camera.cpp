/*
 * The built-in test camera: a device that draws its picture instead of reading a sensor.
 *
 * It runs at 30 frames per second on the machine's clock: the frame current at a time t is
 * number (t - opened) * 30 / 1000, taken at number * 1000 / 30 ms. Under the virtual clock a
 * test therefore knows exactly which picture any moment shows. The last picture is kept, so the
 * preview and a capture asking for the same moment share one drawing.
 *
 * Pictures are drawn into a few buffers that are used again once nobody holds their frame, so
 * a live camera allocates and clears nothing per frame; a 24-bit picture is drawn bottom-up
 * straight into the DIB it is handed out as. A buffer that still shows an earlier frame of the
 * same pattern only has its squares and caption redrawn.
 */
#include <algorithm>
#include <atomic>

#include "avicap/driver.h"
#include "avicap/testcam/test_pattern.h"
#include "w32/clock.h"

namespace w32::avicap {
namespace {

constexpr uint32_t kControlPattern = 1;
constexpr uint32_t kControlSpeed = 2;

const std::vector<FrameSize>& test_sizes() {
  static const std::vector<FrameSize> sizes = {{128, 96},  {160, 120}, {176, 144},
                                               {320, 240}, {352, 288}, {640, 480},
                                               {704, 576}, {800, 600}, {1280, 720}};
  return sizes;
}

class TestCamera final : public Device {
 public:
  explicit TestCamera(bool stand_in) : opened_(w32::clock::now_ms()), stand_in_(stand_in) {}

  bool stand_in() const override { return stand_in_; }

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
    changed();
    return true;
  }

  std::shared_ptr<const Frame> frame(uint64_t now_ms, uint32_t) override {
    uint64_t since = now_ms > opened_ ? now_ms - opened_ : 0;
    uint64_t number = since * testcam::kFramesPerSecond / 1000;
    if (cached_ && cached_->number == number) return cached_;
    Slot& slot = free_slot();
    std::shared_ptr<Frame> f = slot.frame;
    uint64_t taken = number * 1000 / testcam::kFramesPerSecond;
    const int w = format_.width, h = format_.height;
    if (kind_of(format_) == PixelKind::Rgb24) {
      ptrdiff_t stride = static_cast<ptrdiff_t>(dib_stride(w, 24));
      draw(slot.generation, f->number, number, taken,
           f->data.data() + stride * static_cast<ptrdiff_t>(h - 1), -stride);
      slot.generation = generation_;
    } else {
      size_t stride = static_cast<size_t>(w) * 3;
      canvas_.resize(stride * static_cast<size_t>(h));
      draw(canvas_generation_, canvas_number_, number, taken, canvas_.data(),
           static_cast<ptrdiff_t>(stride));
      canvas_generation_ = generation_;
      canvas_number_ = number;
      if (slot.generation == generation_) {
        // The buffer holds frame f->number converted: only the squares and caption differ.
        for (RECT r : {testcam::moving_square(settings_, f->number, w, h),
                       testcam::moving_square(settings_, number, w, h), testcam::caption_box(w, h)})
          convert_from_bgr(canvas_.data(), stride, format_, f->data.data(), r);
      } else {
        convert_from_bgr(canvas_.data(), stride, format_, f->data.data());
      }
      slot.generation = generation_;
    }
    f->number = number;
    f->time_ms = opened_ + taken;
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
    changed();
    return true;
  }

 private:
  static constexpr size_t kPoolSize = 4;

  // A buffer and the pattern it shows: generation_ as it was when the buffer was drawn (0:
  // nothing drawn yet), its frame's number being the frame it shows.
  struct Slot {
    std::shared_ptr<Frame> frame;
    uint64_t generation = 0;
  };

  // A new pattern (settings or format): nothing drawn so far shows it.
  void changed() {
    cached_.reset();
    ++generation_;
  }

  // Draws frame `number` into a picture that shows frame `shown` of pattern `drawn`.
  void draw(uint64_t drawn, uint64_t shown, uint64_t number, uint64_t taken, uint8_t* top,
            ptrdiff_t stride) {
    const int w = format_.width, h = format_.height;
    if (drawn != generation_) {
      testcam::draw_pattern(settings_, number, taken, w, h, top, stride);
      return;
    }
    if (background_generation_ != generation_) {
      background_.resize(static_cast<size_t>(w) * 3 * static_cast<size_t>(h));
      testcam::draw_background(settings_, w, h, background_.data(), static_cast<ptrdiff_t>(w) * 3);
      background_generation_ = generation_;
    }
    testcam::update_pattern(settings_, shown, number, taken, w, h, background_.data(), top, stride);
  }

  // A buffer of the current format that nobody else holds. Its bytes outside the picture (a
  // DIB's row padding) are zero.
  Slot& free_slot() {
    // The last frame, when only the cache still holds it, is replaced now: its buffer is the
    // one most recently drawn and read.
    for (auto& slot : pool_) {
      if (slot.frame == cached_ && slot.frame.use_count() == 2) {
        cached_.reset();
        std::atomic_thread_fence(std::memory_order_acquire);
        if (slot.frame->format != format_) slot = Slot{fresh_buffer()};
        return slot;
      }
    }
    for (auto& slot : pool_) {
      // Only this camera hands its frames out, under the device lock, so a count of one (the
      // pool's own) cannot rise behind our back; the fence orders the last holder's reads
      // before our drawing.
      if (slot.frame.use_count() == 1) {
        std::atomic_thread_fence(std::memory_order_acquire);
        if (slot.frame->format != format_) slot = Slot{fresh_buffer()};
        return slot;
      }
    }
    if (pool_.size() < kPoolSize) {
      pool_.push_back(Slot{fresh_buffer()});
      return pool_.back();
    }
    // Every buffer is held: a frame of its own, drawn whole.
    spare_ = Slot{fresh_buffer()};
    return spare_;
  }

  std::shared_ptr<Frame> fresh_buffer() const {
    auto f = std::make_shared<Frame>();
    f->format = format_;
    f->data.assign(image_size(format_), 0);
    return f;
  }

  uint64_t opened_;
  VideoFormat format_{320, 240, BI_RGB, 24};
  testcam::PatternSettings settings_;
  uint64_t generation_ = 1;
  std::vector<uint8_t> canvas_;  // top-down BGR picture of the YUV and 16-bit formats
  uint64_t canvas_generation_ = 0, canvas_number_ = 0;
  std::vector<uint8_t> background_;  // the current pattern's background, top-down BGR
  uint64_t background_generation_ = 0;
  std::shared_ptr<const Frame> cached_;
  std::vector<Slot> pool_;
  Slot spare_;
  bool stand_in_;
};

}  // namespace

std::unique_ptr<Device> open_test_camera(bool stand_in) {
  return std::make_unique<TestCamera>(stand_in);
}

}  // namespace w32::avicap
