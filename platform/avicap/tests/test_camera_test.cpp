/*
 * The test camera: which picture a moment shows, what the picture holds, and the formats,
 * sizes and controls it offers.
 */
#include <gtest/gtest.h>

#include <vector>

#include "avicap/driver.h"
#include "avicap/testcam/test_pattern.h"
#include "w32/clock.h"
#include "w32test/fresh_machine.h"

using namespace w32::avicap;

namespace {

class TestCameraTest : public w32test::MachineTest {};

uint32_t pixel(const std::vector<uint32_t>& rgb, int width, int x, int y) {
  return rgb[static_cast<size_t>(y) * width + x];
}

TEST_F(TestCameraTest, FramesFollowTheClockAtThirtyPerSecond) {
  auto cam = open_test_camera();
  uint64_t t0 = w32::clock::now_ms();
  auto a = cam->frame(t0, 0);
  auto b = cam->frame(t0 + 33, 0);
  auto c = cam->frame(t0 + 34, 0);
  auto d = cam->frame(t0 + 1000, 0);
  EXPECT_EQ(a->number, 0u);
  EXPECT_EQ(b, a);  // the same moment's picture is drawn once
  EXPECT_EQ(c->number, 1u);
  EXPECT_EQ(c->time_ms, t0 + 33);
  EXPECT_EQ(d->number, 30u);
  EXPECT_EQ(d->time_ms, t0 + 1000);
}

TEST_F(TestCameraTest, PictureHasBarsMovingSquareAndCaption) {
  auto cam = open_test_camera();
  ASSERT_TRUE(cam->set_format({320, 240, BI_RGB, 24}));
  uint64_t t0 = w32::clock::now_ms();
  auto f0 = cam->frame(t0, 0);
  auto f5 = cam->frame(t0 + 5 * 1000 / 30 + 1, 0);
  std::vector<uint32_t> p0(320 * 240), p5(320 * 240);
  convert_to_rgb32(f0->format, f0->data.data(), p0.data());
  convert_to_rgb32(f5->format, f5->data.data(), p5.data());
  // The seven bars at two thirds of the height, left to right.
  const uint32_t bars[7] = {0xBFBFBF, 0xBFBF00, 0x00BFBF, 0x00BF00, 0xBF00BF, 0xBF0000, 0x0000BF};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(pixel(p0, 320, i * 320 / 7 + 20, 170), bars[i]) << i;
  EXPECT_EQ(pixel(p0, 320, 0, 230), 0x000000u);    // the ramp starts black
  EXPECT_EQ(pixel(p0, 320, 319, 230), 0xFFFFFFu);  // and ends white
  // The square moved between frame 0 and frame 5, by 5 x speed x (width / 160) pixels.
  testcam::PatternSettings s;
  RECT r0 = testcam::moving_square(s, 0, 320, 240), r5 = testcam::moving_square(s, 5, 320, 240);
  EXPECT_EQ(r5.left - r0.left, 5 * 3 * 2);
  EXPECT_EQ(pixel(p0, 320, r0.left + 2, r0.top + 2), 0xFF8000u);
  EXPECT_EQ(pixel(p5, 320, r5.left + 2, r5.top + 2), 0xFF8000u);
  EXPECT_NE(pixel(p5, 320, r0.left + 2, r0.top + 2), 0xFF8000u);
  // The caption box is black with white digits, and the digits differ between the frames.
  RECT box = testcam::caption_box(320, 240);
  EXPECT_EQ(pixel(p0, 320, box.left, box.top), 0u);
  int white0 = 0, differ = 0;
  for (int y = box.top; y < box.bottom; ++y)
    for (int x = box.left; x < box.right; ++x) {
      white0 += pixel(p0, 320, x, y) == 0xFFFFFF;
      differ += pixel(p0, 320, x, y) != pixel(p5, 320, x, y);
    }
  EXPECT_GT(white0, 50);
  EXPECT_GT(differ, 10);
}

TEST_F(TestCameraTest, EveryFormatShowsTheSamePicture) {
  auto cam = open_test_camera();
  std::vector<uint32_t> want;
  for (VideoFormat f :
       {VideoFormat{176, 144, BI_RGB, 24}, VideoFormat{176, 144, BI_RGB, 16},
        VideoFormat{176, 144, kFourccI420, 12}, VideoFormat{176, 144, kFourccYV12, 12}}) {
    ASSERT_TRUE(cam->set_format(f));
    auto fr = cam->frame(w32::clock::now_ms(), 0);
    ASSERT_EQ(fr->data.size(), image_size(f));
    std::vector<uint32_t> got(176 * 144);
    convert_to_rgb32(f, fr->data.data(), got.data());
    if (want.empty()) {
      want = got;
      continue;
    }
    // Centre of the blue bar, away from edges where 4:2:0 chroma blends neighbours.
    uint32_t g = pixel(got, 176, 165, 80), w = pixel(want, 176, 165, 80);
    for (int s = 0; s < 24; s += 8) EXPECT_NEAR(int((g >> s) & 255), int((w >> s) & 255), 8);
  }
}

TEST_F(TestCameraTest, EveryFrameOfALongRunIsThePatternDrawnAfresh) {
  // The camera draws into buffers it uses again and redraws only what moved; whatever frames
  // are held meanwhile, and across a change of the pattern, each frame must be the whole
  // pattern of its moment.
  for (VideoFormat f :
       {VideoFormat{352, 288, BI_RGB, 24}, VideoFormat{176, 144, kFourccI420, 12}}) {
    SCOPED_TRACE(f.compression);
    const uint64_t opened = w32::clock::now_ms();
    auto cam = open_test_camera();
    ASSERT_TRUE(cam->set_format(f));
    testcam::PatternSettings s;
    std::vector<std::shared_ptr<const Frame>> held;
    uint64_t n = 0;
    for (uint64_t step : {0u, 1u, 1u, 2u, 7u, 1u, 40u, 1u, 3u, 1u, 1u, 1u, 90u, 1u}) {
      n += step;
      if (n == 53) {
        ASSERT_TRUE(cam->set_control(2, 7));  // speed
        s.speed = 7;
      }
      auto fr = cam->frame(opened + n * 1000 / 30 + 1, 0);
      ASSERT_EQ(fr->number, n);
      std::vector<uint8_t> bgr(static_cast<size_t>(f.width) * f.height * 3);
      testcam::draw_pattern(s, n, n * 1000 / 30, f.width, f.height, bgr.data(), f.width * 3);
      std::vector<uint8_t> want(image_size(f));
      convert_from_bgr(bgr.data(), static_cast<size_t>(f.width) * 3, f, want.data());
      ASSERT_EQ(fr->data, want) << "frame " << n;
      if (n % 3 == 0) held.push_back(fr);  // some frames stay in use, as a capture's would
      if (held.size() > 3) held.erase(held.begin());
    }
  }
}

TEST_F(TestCameraTest, OffersTheSizeTableAndAnHdSizeAndRefusesOthers) {
  auto cam = open_test_camera();
  std::vector<FrameSize> want = {{128, 96},  {160, 120}, {176, 144}, {320, 240}, {352, 288},
                                 {640, 480}, {704, 576}, {800, 600}, {1280, 720}};
  EXPECT_EQ(cam->sizes(), want);
  VideoFormat before = cam->format();
  for (VideoFormat bad : {VideoFormat{300, 200, BI_RGB, 24}, VideoFormat{320, 240, BI_RGB, 32},
                          VideoFormat{320, 240, MAKEFOURCC('R', '8', '8', '8'), 24}}) {
    EXPECT_FALSE(cam->supports(bad));
    EXPECT_FALSE(cam->set_format(bad));
  }
  EXPECT_EQ(cam->format(), before);
  EXPECT_TRUE(cam->set_format({800, 600, kFourccI420, 12}));
  EXPECT_TRUE(cam->set_format({1280, 720, BI_RGB, 24}));
  auto f = cam->frame(0, 0);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->data.size(), 1280u * 720 * 3);
}

TEST_F(TestCameraTest, ControlsChangeThePicture) {
  auto cam = open_test_camera();
  auto controls = cam->controls();
  ASSERT_EQ(controls.size(), 2u);
  EXPECT_EQ(controls[0].name, "Pattern");
  EXPECT_EQ(controls[0].items.size(), 3u);
  EXPECT_EQ(controls[1].name, "Speed");
  EXPECT_FALSE(cam->set_control(controls[1].id, 11));
  uint64_t t = w32::clock::now_ms();
  auto bars = cam->frame(t, 0);
  ASSERT_TRUE(cam->set_control(controls[0].id, testcam::kGreyRamp));
  auto ramp = cam->frame(t, 0);
  EXPECT_NE(bars->data, ramp->data);
  EXPECT_EQ(cam->controls()[0].value, testcam::kGreyRamp);
}

}  // namespace
