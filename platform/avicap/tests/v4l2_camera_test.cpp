/*
 * The V4L2 camera against scripted fake cameras that behave like UVC devices: the picture
 * right in every capture format whatever the camera sends (MJPEG with and without Huffman
 * tables, YUYV, I420 and BGR24 as they are, with the driver's byte sizes left at 0), damaged
 * buffers dropped, every size of the table delivered by scaling, frame intervals following
 * the capture rate, and the USB bandwidth running out at STREAMON.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "avicap/driver.h"
#include "avicap/v4l2/video_node.h"
#include "fakecam/fake_camera.h"

using namespace w32::avicap;

namespace {

using Sizes = std::vector<std::pair<uint32_t, uint32_t>>;
// Scripts a camera in memory, opens it through the driver and checks both ends: the frame that
// comes out, and the shared camera object, which shows the format, size and interval the driver
// put it in. The camera outlives the device, so a test can change its script between frames or
// open it again. Streaming starts with the first frame(), so a lack of bandwidth first shows
// there. Pictures are judged by colour, by mapping a few points of the frame back to the camera's
// own picture.
const Sizes kWebcamSizes = {{1280, 720}, {640, 480}, {320, 240}, {160, 120}};

std::unique_ptr<Device> open_camera(const std::shared_ptr<fakecam::Camera>& c) {
  return open_v4l2_device(fakecam::open_node(c));
}

// The frame's picture against the fake camera's, made from a native width x height picture
// (cropped about its centre to the frame's aspect) at a few points; "" when it matches.
std::string picture_mismatch(const Frame& f, int native_w, int native_h, int tolerance = 16) {
  const int w = f.format.width, h = f.format.height;
  std::vector<uint32_t> rgb(size_t(w) * h);
  convert_to_rgb32(f.format, f.data.data(), rgb.data());
  int crop_w = native_w, crop_h = native_h;
  // Cross-multiplied comparison of the aspects: a camera picture wider than the frame loses width,
  // any other loses height. For 176 x 144 from 320 x 240, 46080 > 42240, so crop_w is 240 * 176 /
  // 144 = 293 and x0 is 13.
  if (int64_t(native_w) * h > int64_t(w) * native_h)
    crop_w = native_h * w / h;
  else
    crop_h = native_w * h / w;
  const int x0 = (native_w - crop_w) / 2, y0 = (native_h - crop_h) / 2;
  for (auto [fx, fy] : std::vector<std::pair<double, double>>{
           {0.1, 0.1}, {0.9, 0.1}, {0.5, 0.5}, {0.1, 0.9}, {0.9, 0.9}}) {
    int x = int(fx * w), y = int(fy * h);
    uint8_t want[3];
    // The half pixel maps the middle of a frame pixel, not its corner, into the crop. In the 176 x
    // 144 example x = 17 gives 17.5 * 293 / 176 = 29, and with x0 the camera's column 42.
    fakecam::colour_at(x0 + int((x + 0.5) * crop_w / w), y0 + int((y + 0.5) * crop_h / h), native_w,
                       native_h, want);
    uint32_t p = rgb[size_t(y) * w + x];
    int got[3] = {int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF)};
    // The first channel out of tolerance is returned as text, so a failing comparison with ""
    // prints the place and both values.
    for (int i = 0; i < 3; ++i)
      if (std::abs(got[i] - want[i]) > tolerance)
        return "at " + std::to_string(x) + "," + std::to_string(y) + " channel " +
               std::to_string(i) + ": " + std::to_string(got[i]) + " instead of " +
               std::to_string(want[i]);
  }
  return {};
}

// The cameras of the test below offer 320 x 240 themselves, so these formats test the conversion
// alone, with no scaling in the way.
const VideoFormat kCaptureFormats[] = {{320, 240, BI_RGB, 24},
                                       {320, 240, BI_RGB, 16},
                                       {320, 240, kFourccI420, 12},
                                       {320, 240, kFourccYV12, 12}};

TEST(V4l2FakeCamera, EveryCameraFormatGivesTheRightPictureInEveryCaptureFormat) {
  struct Case {
    const char* name;
    uint32_t fourcc;
    bool sizes_left_zero, without_huffman, read_io;
  };
  const Case cases[] = {
      {"MJPEG", V4L2_PIX_FMT_MJPEG, false, false, false},
      {"MJPEG without Huffman tables", V4L2_PIX_FMT_MJPEG, false, true, false},
      {"YUYV", V4L2_PIX_FMT_YUYV, false, false, false},
      {"YUYV read()", V4L2_PIX_FMT_YUYV, false, false, true},
      {"I420 as it is", V4L2_PIX_FMT_YUV420, false, false, false},
      {"I420 with byte sizes 0", V4L2_PIX_FMT_YUV420, true, false, false},
      {"BGR24 as it is", V4L2_PIX_FMT_BGR24, false, false, false},
      {"BGR24 with byte sizes 0", V4L2_PIX_FMT_BGR24, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto cam = fakecam::make_camera({{c.fourcc, {{640, 480}, {320, 240}}}});
    cam->sizes_left_zero = c.sizes_left_zero;
    cam->jpeg_without_huffman = c.without_huffman;
    // With mmap off the pictures have to come through read(), which is the driver's other way of
    // taking them.
    cam->mmap = !c.read_io;
    auto dev = open_camera(cam);
    ASSERT_TRUE(dev);
    // The formats are set one after another on the same open device, so each one after the first
    // also tests a change of format on a camera that has already delivered.
    for (const VideoFormat& f : kCaptureFormats) {
      SCOPED_TRACE(f.compression == BI_RGB ? std::to_string(f.bits) : "YUV");
      ASSERT_TRUE(dev->set_format(f));
      auto frame = dev->frame(0, 100);
      ASSERT_TRUE(frame);
      ASSERT_EQ(frame->format, f);
      ASSERT_EQ(frame->data.size(), image_size(f));
      // A 16-bit BI_RGB pixel keeps 5 bits a channel, and dropping the low three bits can cost up
      // to 7, hence the wider tolerance.
      EXPECT_EQ(picture_mismatch(*frame, 320, 240, f.bits == 16 ? 20 : 16), "");
    }
  }
}

TEST(V4l2FakeCamera, DamagedBuffersAreNeverShown) {
  auto cam = fakecam::make_camera({{V4L2_PIX_FMT_YUYV, {{320, 240}}}});
  auto dev = open_camera(cam);
  ASSERT_TRUE(dev);
  ASSERT_TRUE(dev->set_format({320, 240, BI_RGB, 24}));
  // Only one buffer is damaged, so the first call has nothing to show and the second must give a
  // whole picture from the same stream.
  cam->damaged_buffers = 1;
  auto first = dev->frame(0, 100);
  EXPECT_FALSE(first);  // the only picture there was is damaged
  auto next = dev->frame(0, 100);
  ASSERT_TRUE(next);
  EXPECT_EQ(picture_mismatch(*next, 320, 240), "");
  // A damaged buffer costs a picture and must not be taken for the loss of the camera.
  EXPECT_FALSE(dev->lost());
}

TEST(V4l2FakeCamera, EverySizeOfTheTableIsDeliveredOnACameraWithoutIt) {
  for (uint32_t fourcc : {V4L2_PIX_FMT_YUYV, V4L2_PIX_FMT_MJPEG}) {
    SCOPED_TRACE(fourcc);
    auto cam = fakecam::make_camera({{fourcc, kWebcamSizes}});
    auto dev = open_camera(cam);
    ASSERT_TRUE(dev);
    std::vector<FrameSize> native = {{160, 120}, {320, 240}, {640, 480}, {1280, 720}};
    // Reported smallest first, although the camera lists its sizes largest first.
    EXPECT_EQ(dev->native_sizes(), native);
    std::vector<FrameSize> all = {{128, 96},  {160, 120}, {176, 144}, {320, 240},
                                  {352, 288}, {640, 480}, {704, 576}, {1280, 720}};
    EXPECT_EQ(dev->sizes(), all);
    struct Want {
      FrameSize size, from;
    };
    // Each size is made from the smallest camera size that covers it both ways, so that a picture
    // is never enlarged: 352 x 288 does not fit in 320 x 240 and comes from 640 x 480.
    const Want table[] = {{{128, 96}, {160, 120}},  {{176, 144}, {320, 240}},
                          {{352, 288}, {640, 480}}, {{704, 576}, {1280, 720}},
                          {{640, 480}, {640, 480}}, {{160, 120}, {160, 120}}};
    for (const Want& t : table) {
      for (DWORD code : {DWORD(BI_RGB), kFourccI420}) {
        SCOPED_TRACE(std::to_string(t.size.width) + " " + std::to_string(code));
        VideoFormat f{t.size.width, t.size.height, code, code == BI_RGB ? 24 : 12};
        ASSERT_TRUE(dev->supports(f));
        ASSERT_TRUE(dev->set_format(f));
        EXPECT_EQ(dev->format(), f);
        // The camera's own width shows which size was picked; format() above gives only the size
        // that was asked for.
        EXPECT_EQ(cam->width, uint32_t(t.from.width));
        auto frame = dev->frame(0, 100);
        ASSERT_TRUE(frame);
        ASSERT_EQ(frame->data.size(), image_size(f));
        EXPECT_EQ(picture_mismatch(*frame, t.from.width, t.from.height), "");
      }
    }
    // Sizes outside the table are the camera's own or nothing.
    EXPECT_FALSE(dev->supports({400, 300, BI_RGB, 24}));
  }
}

TEST(V4l2FakeCamera, TheCameraRunsAtTheNearestIntervalItOffers) {
  auto cam = fakecam::make_camera({{V4L2_PIX_FMT_YUYV, kWebcamSizes}});
  auto dev = open_camera(cam);
  ASSERT_TRUE(dev);
  ASSERT_TRUE(dev->set_format({320, 240, BI_RGB, 24}));
  // Microseconds, shortest first, with fractions cut off: 1/15 second is 66666 here, while a
  // caller may ask for 66667, so a match cannot depend on equality.
  EXPECT_EQ(dev->frame_intervals(),
            (std::vector<uint32_t>{33333, 40000, 50000, 66666, 100000, 133333, 200000}));
  struct Case {
    uint32_t us;
    v4l2_fract want;
  };
  // 30, 15 and 7 frames a second, as the capture parameters give them.
  for (const Case& c : {Case{33333, {1, 30}}, Case{66667, {1, 15}}, Case{142857, {2, 15}}}) {
    SCOPED_TRACE(c.us);
    // 142857 lies 9524 from 133333 and 57143 from 200000, so 7 frames a second becomes 2/15 of a
    // second, which is 7.5.
    dev->set_frame_interval(c.us);
    ASSERT_TRUE(dev->frame(0, 100));
    EXPECT_EQ(cam->interval.numerator, c.want.numerator);
    EXPECT_EQ(cam->interval.denominator, c.want.denominator);
  }
  // A new format starts the camera at its default rate; the asked one is kept.
  ASSERT_TRUE(dev->set_format({640, 480, BI_RGB, 24}));
  EXPECT_EQ(cam->interval.denominator, 15u);
  // set_format has already brought back the interval asked for earlier, so asking for it again
  // must not lead to another S_PARM.
  int calls = cam->s_parm_calls;
  dev->set_frame_interval(142857);
  EXPECT_EQ(cam->s_parm_calls, calls);  // nothing to change
}

TEST(V4l2FakeCamera, WithoutBandwidthTheCameraFallsBackOrSaysWhy) {
  {
    SCOPED_TRACE("to the compressed format of the same size");
    auto cam = fakecam::make_camera(
        {{V4L2_PIX_FMT_YUYV, kWebcamSizes}, {V4L2_PIX_FMT_MJPEG, kWebcamSizes}});
    // The bytes of one 320 x 240 YUYV picture, 153600. A 640 x 480 one takes 614400, so at that
    // size only the compressed format can stream.
    cam->bandwidth = 320 * 240 * 2;
    auto dev = open_camera(cam);
    ASSERT_TRUE(dev);
    ASSERT_TRUE(dev->set_format({640, 480, BI_RGB, 24}));
    auto f = dev->frame(0, 100);
    ASSERT_TRUE(f);
    EXPECT_EQ(cam->fourcc, uint32_t(V4L2_PIX_FMT_MJPEG));
    EXPECT_EQ(cam->width, 640u);
    EXPECT_EQ(picture_mismatch(*f, 640, 480), "");
  }
  {
    SCOPED_TRACE("to a smaller size, scaled");
    auto cam = fakecam::make_camera({{V4L2_PIX_FMT_YUYV, kWebcamSizes}});
    // The same limit on a camera without MJPEG: the only way left is a smaller YUYV picture.
    cam->bandwidth = 320 * 240 * 2;
    auto dev = open_camera(cam);
    ASSERT_TRUE(dev);
    ASSERT_TRUE(dev->set_format({640, 480, kFourccI420, 12}));
    auto f = dev->frame(0, 100);
    ASSERT_TRUE(f);
    // The caller still gets the size and format it set; only the camera runs smaller, and the
    // picture is scaled up from 320 x 240.
    EXPECT_EQ(f->format, (VideoFormat{640, 480, kFourccI420, 12}));
    EXPECT_EQ(cam->width, 320u);
    EXPECT_EQ(picture_mismatch(*f, 320, 240), "");
  }
  {
    SCOPED_TRACE("nothing streams");
    auto cam = fakecam::make_camera({{V4L2_PIX_FMT_YUYV, kWebcamSizes}});
    // Too little even for the smallest size, whose YUYV picture takes 160 * 120 * 2 = 38400 bytes,
    // so every fallback fails.
    cam->bandwidth = 100;
    // The stream starts with the first frame: there the camera is lost, not a black picture.
    auto dev = open_camera(cam);
    ASSERT_TRUE(dev);
    EXPECT_FALSE(dev->frame(0, 100));
    EXPECT_TRUE(dev->lost());
    EXPECT_EQ(dev->failure(), "has not enough USB bandwidth for any of its picture formats");
    // Opened again it is tried at once, so the connection fails with the reason...
    std::string why;
    EXPECT_FALSE(open_v4l2_device(fakecam::open_node(cam), &why));
    EXPECT_EQ(why, "has not enough USB bandwidth for any of its picture formats");
    // ... until the link has room again.
    cam->bandwidth = UINT64_MAX;
    dev = open_camera(cam);
    ASSERT_TRUE(dev);
    EXPECT_TRUE(dev->frame(0, 100));
  }
}

TEST(V4l2FakeCamera, AnUnpluggedCameraIsLostAndDeliversNothingMore) {
  // Mapped buffers and read() meet the unplugging in different calls, and both have to end in the
  // same state and the same reason.
  for (bool mmap : {true, false}) {
    SCOPED_TRACE(mmap);
    auto cam = fakecam::make_camera({{V4L2_PIX_FMT_YUYV, kWebcamSizes}});
    cam->mmap = mmap;
    auto dev = open_camera(cam);
    ASSERT_TRUE(dev);
    ASSERT_TRUE(dev->frame(0, 100));
    cam->plugged = false;
    EXPECT_FALSE(dev->frame(0, 100));  // not the last picture again
    EXPECT_TRUE(dev->lost());
    EXPECT_EQ(dev->failure(), "has been unplugged");
  }
  auto busy = fakecam::make_camera({{V4L2_PIX_FMT_YUYV, kWebcamSizes}});
  // The error the camera answers with; the opening must return no device and turn the error into
  // words for the user.
  busy->busy = EBUSY;
  std::string why;
  EXPECT_FALSE(open_v4l2_device(fakecam::open_node(busy), &why));
  EXPECT_EQ(why, "is used by another program");
}

TEST(V4l2FakeCamera, ControlsShowInactiveOnesAndOnlyRealMenuEntries) {
  auto cam = fakecam::make_camera({{V4L2_PIX_FMT_YUYV, kWebcamSizes}});
  auto dev = open_camera(cam);
  ASSERT_TRUE(dev);
  auto controls = dev->controls();
  ASSERT_EQ(controls.size(), 4u);
  // Returns a copy. An unknown id fails the test and gives an empty Control, so the checks after
  // it can still run.
  auto find = [&](uint32_t id) {
    for (const Control& c : controls)
      if (c.id == id) return c;
    ADD_FAILURE() << id;
    return Control{};
  };
  EXPECT_TRUE(find(V4L2_CID_WHITE_BALANCE_TEMPERATURE).inactive);
  EXPECT_FALSE(find(V4L2_CID_BRIGHTNESS).inactive);
  Control menu = find(V4L2_CID_POWER_LINE_FREQUENCY);
  EXPECT_EQ(menu.items, (std::vector<std::string>{"Disabled", "50 Hz", "Auto"}));
  // The camera has no entry for value 2, so position and value part ways: "Auto" is the third item
  // but has the value 3. set_control takes the value, not the position.
  EXPECT_EQ(menu.item_values, (std::vector<int32_t>{0, 1, 3}));
  EXPECT_TRUE(dev->set_control(V4L2_CID_POWER_LINE_FREQUENCY, 3));
  EXPECT_EQ(cam->power_line, 3);
  // An inactive control is listed but refuses a new value, and the refusal must not mark the
  // camera as lost.
  EXPECT_FALSE(dev->set_control(V4L2_CID_WHITE_BALANCE_TEMPERATURE, 5000));
  EXPECT_FALSE(dev->lost());
}

}  // namespace

namespace {

TEST(V4l2FakeCamera, TheCamerasFormatIsChosenForTheAskedRate) {
  // asked_us and format go in; fourcc, interval and width are what the camera itself must then be
  // running at.
  struct Case {
    const char* what;
    bool hd;  // the HD-only camera, else a webcam with YUYV at every rate
    uint32_t asked_us;
    VideoFormat format;
    uint32_t fourcc;
    v4l2_fract interval;
    uint32_t width;
  };
  // YUYV is taken while it reaches the asked rate, even where MJPEG would too, as on the webcam.
  // Otherwise MJPEG is taken, and a rate beyond both gets the fastest interval there is.
  const Case cases[] = {
      {"HD at 30 fps: only MJPEG reaches it",
       true,
       33333,
       {1280, 720, BI_RGB, 24},
       V4L2_PIX_FMT_MJPEG,
       {1, 30},
       1280},
      {"HD at 30 fps in I420",
       true,
       33333,
       {1920, 1080, kFourccI420, 12},
       V4L2_PIX_FMT_MJPEG,
       {1, 30},
       1920},
      {"a table size made from MJPEG",
       true,
       33333,
       {352, 288, BI_RGB, 24},
       V4L2_PIX_FMT_MJPEG,
       {1, 30},
       1280},
      {"HD at 10 fps: YUYV reaches it",
       true,
       100000,
       {1280, 720, BI_RGB, 24},
       V4L2_PIX_FMT_YUYV,
       {1, 10},
       1280},
      {"HD at 60 fps: the fastest",
       true,
       16666,
       {1280, 720, BI_RGB, 24},
       V4L2_PIX_FMT_MJPEG,
       {1, 30},
       1280},
      {"a webcam gives 30 fps in YUYV",
       false,
       33333,
       {320, 240, BI_RGB, 24},
       V4L2_PIX_FMT_YUYV,
       {1, 30},
       320},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto cam = c.hd ? fakecam::make_hd_camera()
                    : fakecam::make_camera(
                          {{V4L2_PIX_FMT_YUYV, kWebcamSizes}, {V4L2_PIX_FMT_MJPEG, kWebcamSizes}});
    auto dev = open_camera(cam);
    ASSERT_TRUE(dev);
    // Asked before the format is set, so that set_format already chooses the camera's format for
    // this rate.
    dev->set_frame_interval(c.asked_us);
    ASSERT_TRUE(dev->set_format(c.format));
    auto f = dev->frame(0, 100);
    ASSERT_TRUE(f);
    EXPECT_EQ(cam->fourcc, c.fourcc);
    EXPECT_EQ(cam->width, c.width);
    EXPECT_EQ(cam->interval.denominator, c.interval.denominator);
    // For 352 x 288 from 1280 x 720 the crop is 720 * 352 / 288 = 880 wide and starts at column
    // 200.
    EXPECT_EQ(picture_mismatch(*f, int(cam->width), int(cam->height), 20), "");
  }
  // Asking another rate at the same size changes the camera's format with it.
  auto cam = fakecam::make_hd_camera();
  auto dev = open_camera(cam);
  ASSERT_TRUE(dev);
  dev->set_frame_interval(33333);
  ASSERT_TRUE(dev->set_format({1280, 720, BI_RGB, 24}));
  EXPECT_EQ(cam->fourcc, V4L2_PIX_FMT_MJPEG);
  // 5 frames a second is within YUYV's reach at this size, so the camera leaves MJPEG, while the
  // format the caller set stays as it was.
  dev->set_frame_interval(200000);
  EXPECT_EQ(cam->fourcc, V4L2_PIX_FMT_YUYV);
  EXPECT_EQ(cam->interval.denominator, 5u);
  EXPECT_EQ(dev->format(), (VideoFormat{1280, 720, BI_RGB, 24}));
}

TEST(V4l2FakeCamera, AChosenFormatAndRateAreKeptForThatCamera) {
  auto cam = fakecam::make_hd_camera();
  cam->card = "Fake HD Camera (chosen)";
  auto dev = open_camera(cam);
  ASSERT_TRUE(dev);
  dev->set_frame_interval(33333);
  ASSERT_TRUE(dev->set_format({1280, 720, BI_RGB, 24}));
  std::vector<std::string> modes;
  // Whole division gives the round rates only because the intervals are cut off: 1000000 / 66666
  // is 15, but 1000000 / 66667 would be 14.
  for (const SourceMode& m : dev->source_modes())
    modes.push_back(m.name + " " + std::to_string(1000000 / m.interval_us));
  EXPECT_EQ(modes, (std::vector<std::string>{"YUYV 10", "YUYV 5", "MJPEG 30", "MJPEG 15"}));
  EXPECT_EQ(dev->source_mode(), (SourceMode{V4L2_PIX_FMT_MJPEG, "MJPEG", 33333}));

  // From here the chosen mode overrides the 33333 asked for above: the camera slows to 15 frames a
  // second.
  ASSERT_TRUE(dev->set_source_mode({V4L2_PIX_FMT_MJPEG, "MJPEG", 66666}));
  EXPECT_EQ(cam->interval.denominator, 15u);
  ASSERT_TRUE(dev->set_source_mode({V4L2_PIX_FMT_YUYV, "YUYV", 100000}));
  EXPECT_EQ(cam->fourcc, V4L2_PIX_FMT_YUYV);
  EXPECT_EQ(cam->interval.denominator, 10u);
  // The preview's rate does not undo the choice, nor does another size or opening it again.
  dev->set_frame_interval(33333);
  EXPECT_EQ(cam->fourcc, V4L2_PIX_FMT_YUYV);
  ASSERT_TRUE(dev->set_format({1920, 1080, BI_RGB, 24}));
  EXPECT_EQ(cam->fourcc, V4L2_PIX_FMT_YUYV);
  // Closes the old device before the camera is opened again; a plain assignment would open the new
  // one while the old one still exists.
  dev.reset();
  dev = open_camera(cam);
  ASSERT_TRUE(dev);
  dev->set_frame_interval(33333);
  ASSERT_TRUE(dev->set_format({1280, 720, BI_RGB, 24}));
  EXPECT_EQ(cam->fourcc, V4L2_PIX_FMT_YUYV);
  // A mode the camera does not have is refused; the one in use stays.
  EXPECT_FALSE(dev->set_source_mode({V4L2_PIX_FMT_YUV420, "YU12", 33333}));
  EXPECT_EQ(cam->fourcc, V4L2_PIX_FMT_YUYV);
  // The choice outlives the device, as the second opening shows, so it is dropped here lest it
  // steer later tests in this process.
  forget_source_choices();
}

TEST(V4l2FakeCamera, AJpegCutShortIsDroppedNotShownHalfGrey) {
  auto cam = fakecam::make_camera({{V4L2_PIX_FMT_MJPEG, {{640, 480}, {320, 240}}}});
  auto dev = open_camera(cam);
  ASSERT_TRUE(dev);
  ASSERT_TRUE(dev->set_format({320, 240, BI_RGB, 24}));
  auto good = dev->frame(0, 100);
  ASSERT_TRUE(good);
  // A decoder can still make a picture of a cut JPEG, with the missing part filled in, so the
  // driver has to notice the cut itself. Each of the two costs one call.
  cam->truncated_jpegs = 2;
  EXPECT_FALSE(dev->frame(0, 100));  // no picture for this moment: a dropped frame
  EXPECT_FALSE(dev->frame(0, 100));
  auto next = dev->frame(0, 100);
  ASSERT_TRUE(next);
  // A higher number proves a new picture: the last good one shown again would have kept its
  // number.
  EXPECT_GT(next->number, good->number);
  EXPECT_EQ(picture_mismatch(*next, 320, 240), "");
  EXPECT_FALSE(dev->lost());
}

}  // namespace
