/*
 * The V4L2 camera against a fake device node: format negotiation through libv4lconvert (which
 * of the camera's formats serves each capture format, exact sizes only), converted frames in
 * the capture layouts, controls, and devices that cannot capture.
 */
#include <gtest/gtest.h>
#include <linux/videodev2.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "avicap/driver.h"
#include "avicap/v4l2/video_node.h"

using namespace w32::avicap;

namespace {

// A camera that speaks YUYV only, at three sizes, read with read(). Its picture is a vertical
// grey ramp: dark at the top, light at the bottom, so a flip shows.
class FakeNode final : public VideoNode {
 public:
  // Kept outside the node because the device takes the node over. Tests change it and read it
  // while the device is open, so it is declared before the device and outlives it.
  struct State {
    // Without V4L2_CAP_STREAMING the device has only read() to get frames with.
    uint32_t caps = V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_READWRITE;
    uint32_t width = 640, height = 480;
    int brightness = 128, contrast = 32;
    int set_format_calls = 0;
    uint32_t last_set_pixelformat = 0;
    // Makes S_FMT fail with EBUSY while TRY_FMT goes on answering.
    bool refuse_set = false;
  };
  explicit FakeNode(State* s) : s_(s) {}

  // Answers as the system call does: 0, or -1 with errno set. Only S_FMT and S_CTRL change the
  // state.
  int ioctl(unsigned long request, void* arg) override {
    switch (request) {
      case VIDIOC_QUERYCAP: {
        auto* c = static_cast<v4l2_capability*>(arg);
        *c = v4l2_capability{};
        std::strcpy(reinterpret_cast<char*>(c->driver), "fake");
        std::strcpy(reinterpret_cast<char*>(c->card), "Fake Camera");
        std::strcpy(reinterpret_cast<char*>(c->bus_info), "platform:fake");
        c->version = 0x050A00;
        // V4L2_CAP_DEVICE_CAPS marks device_caps as valid; both fields carry the same bits, so a
        // reader of either sees the same node.
        c->capabilities = s_->caps | V4L2_CAP_DEVICE_CAPS;
        c->device_caps = s_->caps;
        return 0;
      }
      case VIDIOC_ENUM_FMT: {
        auto* f = static_cast<v4l2_fmtdesc*>(arg);
        // EINVAL past the last index is how a V4L2 enumeration ends, so the caller finds exactly
        // one format.
        if (f->index != 0 || f->type != V4L2_BUF_TYPE_VIDEO_CAPTURE) return fail(EINVAL);
        f->pixelformat = V4L2_PIX_FMT_YUYV;
        std::strcpy(reinterpret_cast<char*>(f->description), "YUYV 4:2:2");
        f->flags = 0;
        return 0;
      }
      case VIDIOC_ENUM_FRAMESIZES: {
        auto* fs = static_cast<v4l2_frmsizeenum*>(arg);
        // The index check also keeps the read of kSizes within its three entries.
        if (fs->pixel_format != V4L2_PIX_FMT_YUYV || fs->index >= 3) return fail(EINVAL);
        fs->type = V4L2_FRMSIZE_TYPE_DISCRETE;
        fs->discrete = kSizes[fs->index];
        return 0;
      }
      case VIDIOC_G_FMT: {
        auto* f = static_cast<v4l2_format*>(arg);
        fill(f, s_->width, s_->height);
        return 0;
      }
      case VIDIOC_TRY_FMT:
      case VIDIOC_S_FMT: {
        auto* f = static_cast<v4l2_format*>(arg);
        if (f->type != V4L2_BUF_TYPE_VIDEO_CAPTURE) return fail(EINVAL);
        // Like a driver: the nearest size it has, always YUYV.
        v4l2_frmsize_discrete best = kSizes[0];
        // kSizes runs from the largest down, so the first entry that fits inside the request is
        // the largest that does: 352x288 gives 320x240. A request smaller than 160x120 fits none
        // and keeps 640x480.
        for (const auto& s : kSizes)
          if (s.width <= f->fmt.pix.width && s.height <= f->fmt.pix.height) {
            best = s;
            break;
          }
        if (request == VIDIOC_S_FMT) {
          // Refused before anything is stored, so a failed S_FMT leaves the size and the counter
          // as they were.
          if (s_->refuse_set) return fail(EBUSY);
          ++s_->set_format_calls;
          // Taken before fill() overwrites the request with YUYV, so the tests see what was really
          // asked.
          s_->last_set_pixelformat = f->fmt.pix.pixelformat;
          s_->width = best.width;
          s_->height = best.height;
        }
        // Filled from best and not from the state, which TRY_FMT leaves alone.
        fill(f, best.width, best.height);
        return 0;
      }
      case VIDIOC_QUERYCTRL: {
        auto* q = static_cast<v4l2_queryctrl*>(arg);
        // Copied out because *q is cleared before the answer is written.
        uint32_t id = q->id;
        // With this flag the caller asks for the first control after the given id. Starting from 0
        // it gets brightness, then contrast, and then EINVAL, which ends the walk.
        if (id & V4L2_CTRL_FLAG_NEXT_CTRL) {
          id &= ~V4L2_CTRL_FLAG_NEXT_CTRL;
          id = id < V4L2_CID_BRIGHTNESS ? V4L2_CID_BRIGHTNESS
               : id < V4L2_CID_CONTRAST ? V4L2_CID_CONTRAST
                                        : 0;
          if (!id) return fail(EINVAL);
        }
        if (id != V4L2_CID_BRIGHTNESS && id != V4L2_CID_CONTRAST) return fail(EINVAL);
        *q = v4l2_queryctrl{};
        q->id = id;
        q->type = V4L2_CTRL_TYPE_INTEGER;
        std::strcpy(reinterpret_cast<char*>(q->name),
                    id == V4L2_CID_BRIGHTNESS ? "Brightness" : "Contrast");
        q->minimum = 0;
        q->maximum = 255;
        q->step = 1;
        q->default_value = id == V4L2_CID_BRIGHTNESS ? 128 : 32;
        return 0;
      }
      case VIDIOC_G_CTRL:
      case VIDIOC_S_CTRL: {
        auto* c = static_cast<v4l2_control*>(arg);
        int* v = c->id == V4L2_CID_BRIGHTNESS ? &s_->brightness
                 : c->id == V4L2_CID_CONTRAST ? &s_->contrast
                                              : nullptr;
        if (!v) return fail(EINVAL);
        if (request == VIDIOC_G_CTRL) {
          c->value = *v;
        } else {
          // The same range QUERYCTRL reports; a value outside it is refused and the old one stays.
          if (c->value < 0 || c->value > 255) return fail(ERANGE);
          *v = c->value;
        }
        return 0;
      }
      default:
        // The errno V4L2 gives for a request the driver does not have; buffer and frame-interval
        // requests end here.
        return fail(ENOTTY);
    }
  }

  ssize_t read(void* buffer, size_t n) override {
    size_t size = size_t(s_->width) * s_->height * 2;
    // A whole frame or an error, never part of one: at 640x480 that takes 614400 bytes.
    if (n < size) return fail(EINVAL);
    auto* p = static_cast<uint8_t*>(buffer);
    for (uint32_t y = 0; y < s_->height; ++y) {
      // Dividing by height - 1 makes the ramp reach both ends of video range: 16 in the top row,
      // and 16 + 239 * 219 / 239 = 235 in the last of 240 rows. The smallest height is 120, so the
      // divisor is never 0.
      uint8_t luma = static_cast<uint8_t>(16 + y * 219 / (s_->height - 1));
      // YUYV packs two pixels in four bytes, Y U Y V, so x goes in twos. Chroma of 128 is neutral
      // and leaves the picture grey.
      for (uint32_t x = 0; x < s_->width; x += 2) {
        uint8_t* q = p + (size_t(y) * s_->width + x) * 2;
        q[0] = luma;
        q[1] = 128;
        q[2] = luma;
        q[3] = 128;
      }
    }
    return static_cast<ssize_t>(size);
  }
  // The value of MAP_FAILED: this node has no buffers to map.
  void* map(size_t, int64_t) override { return reinterpret_cast<void*>(-1); }
  void unmap(void*, size_t) override {}
  // A frame is always ready, so no test waits.
  int wait_readable(int) override { return 1; }
  int fd() const override { return -1; }

 private:
  // Largest first: the search in S_FMT depends on this order.
  static constexpr v4l2_frmsize_discrete kSizes[3] = {{640, 480}, {320, 240}, {160, 120}};
  static int fail(int e) {
    errno = e;
    return -1;
  }
  static void fill(v4l2_format* f, uint32_t w, uint32_t h) {
    f->type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    // Cleared first, so nothing the caller left in the structure comes back as the driver's
    // answer.
    f->fmt.pix = v4l2_pix_format{};
    f->fmt.pix.width = w;
    f->fmt.pix.height = h;
    f->fmt.pix.pixelformat = V4L2_PIX_FMT_YUYV;
    f->fmt.pix.field = V4L2_FIELD_NONE;
    f->fmt.pix.bytesperline = w * 2;
    f->fmt.pix.sizeimage = w * h * 2;
    f->fmt.pix.colorspace = V4L2_COLORSPACE_SRGB;
  }
  State* s_;
};

// The device owns the node but not the state, which must live at least as long as the device.
std::unique_ptr<Device> open_fake(FakeNode::State* s) {
  return open_v4l2_device(std::make_unique<FakeNode>(s));
}

TEST(V4l2Camera, OffersTheCameraSizesInEveryFormat) {
  FakeNode::State s;
  auto cam = open_fake(&s);
  ASSERT_TRUE(cam);
  EXPECT_EQ(cam->name(), "Fake Camera");
  std::vector<FrameSize> want = {{160, 120}, {320, 240}, {640, 480}};
  EXPECT_EQ(cam->native_sizes(), want);
  // The capture window's size table is offered besides, scaled.
  std::vector<FrameSize> all = {{128, 96},  {160, 120}, {176, 144}, {320, 240},
                                {352, 288}, {640, 480}, {704, 576}};
  // 704x576 is offered although it is larger than anything the camera has, so scaling goes upwards
  // too.
  EXPECT_EQ(cam->sizes(), all);
  // The camera's current size at 24-bit RGB is where it starts.
  EXPECT_EQ(cam->format(), (VideoFormat{640, 480, BI_RGB, 24}));
  for (DWORD code : {DWORD(BI_RGB), kFourccI420, kFourccYV12}) {
    int bits = code == BI_RGB ? 24 : 12;
    EXPECT_TRUE(cam->supports({320, 240, code, bits})) << code;
    // A size of the table the camera lacks is scaled; another one is refused.
    EXPECT_TRUE(cam->supports({352, 288, code, bits})) << code;
    EXPECT_FALSE(cam->supports({400, 300, code, bits})) << code;
  }
  EXPECT_TRUE(cam->supports({160, 120, BI_RGB, 16}));
  EXPECT_FALSE(cam->supports({320, 240, MAKEFOURCC('R', '8', '8', '8'), 24}));
}

TEST(V4l2Camera, SetsTheCamerasOwnFormatAndConvertsFrames) {
  FakeNode::State s;
  auto cam = open_fake(&s);
  ASSERT_TRUE(cam);
  // Counted from here because opening may already have set a format.
  int calls = s.set_format_calls;
  ASSERT_TRUE(cam->set_format({320, 240, kFourccI420, 12}));
  EXPECT_EQ(s.set_format_calls, calls + 1);
  // The camera is asked for the YUYV it speaks and not for I420; the conversion is the device's
  // work.
  EXPECT_EQ(s.last_set_pixelformat, uint32_t(V4L2_PIX_FMT_YUYV));
  EXPECT_EQ(s.width, 320u);
  auto f = cam->frame(0, 100);
  ASSERT_TRUE(f);
  ASSERT_EQ(f->data.size(), 320u * 240 * 3 / 2);
  EXPECT_EQ(f->data[0], 16);           // top-left luma: the dark end of the ramp
  EXPECT_EQ(f->data[320 * 239], 235);  // bottom-left: the light end
  EXPECT_EQ(f->data[320 * 240], 128);  // neutral chroma
  // Chroma planes hold a quarter of the pixels each, so the second starts at 76800 + 19200 =
  // 96000, which is 320 * 240 * 5 / 4.
  EXPECT_EQ(f->data[320 * 240 * 5 / 4], 128);

  ASSERT_TRUE(cam->set_format({160, 120, BI_RGB, 24}));
  f = cam->frame(0, 100);
  ASSERT_TRUE(f);
  // A row of 160 pixels takes 480 bytes, already a multiple of four, so the DIB rows have no
  // padding and row 119 starts at 480 * 119.
  ASSERT_EQ(f->data.size(), 160u * 120 * 3);
  // A bottom-up DIB: the first row in memory is the picture's bottom, the light one.
  EXPECT_GT(f->data[0], 200);
  EXPECT_LT(f->data[160 * 3 * 119], 30);

  ASSERT_TRUE(cam->set_format({160, 120, BI_RGB, 16}));
  f = cam->frame(0, 100);
  ASSERT_TRUE(f);
  // Each 16-bit pixel is stored low byte first; row 119, the last in memory, is the picture's top.
  unsigned bottom = f->data[0] | (f->data[1] << 8),
           top = f->data[160 * 2 * 119] | (f->data[160 * 2 * 119 + 1] << 8);
  // The low five bits are blue, from 0 to 31; in a grey picture one channel is enough to tell
  // light from dark.
  EXPECT_GT(bottom & 0x1F, 24u);
  EXPECT_LT(top & 0x1F, 4u);
}

TEST(V4l2Camera, RefusedFormatLeavesTheOldOne) {
  FakeNode::State s;
  auto cam = open_fake(&s);
  ASSERT_TRUE(cam);
  ASSERT_TRUE(cam->set_format({320, 240, BI_RGB, 24}));
  // Set only after 320x240 has been accepted, so there is an old format to fall back on.
  s.refuse_set = true;
  EXPECT_FALSE(cam->set_format({160, 120, BI_RGB, 24}));
  EXPECT_EQ(cam->format(), (VideoFormat{320, 240, BI_RGB, 24}));
  // A scaled size is refused as well: 352x288 needs the camera at 640x480, and that S_FMT fails
  // too.
  EXPECT_FALSE(cam->set_format({352, 288, BI_RGB, 24}));
}

TEST(V4l2Camera, ControlsAreTheCamerasOwn) {
  FakeNode::State s;
  auto cam = open_fake(&s);
  ASSERT_TRUE(cam);
  auto controls = cam->controls();
  // At least two, as only the first two are checked and others may follow them.
  ASSERT_GE(controls.size(), 2u);
  EXPECT_EQ(controls[0].name, "Brightness");
  EXPECT_EQ(controls[0].value, 128);
  EXPECT_EQ(controls[1].name, "Contrast");
  EXPECT_TRUE(cam->set_control(V4L2_CID_BRIGHTNESS, 200));
  EXPECT_EQ(s.brightness, 200);
  // Above the maximum of 255, so the node answers ERANGE and the device passes the refusal on.
  EXPECT_FALSE(cam->set_control(V4L2_CID_BRIGHTNESS, 300));
}

TEST(V4l2Camera, NodesThatCannotCaptureAreNotCameras) {
  // The first node streams but has no capture; the second captures but offers neither read() nor
  // streaming.
  for (uint32_t caps : {uint32_t(V4L2_CAP_VIDEO_OUTPUT | V4L2_CAP_STREAMING),
                        uint32_t(V4L2_CAP_VIDEO_CAPTURE)}) {  // no way to read frames
    FakeNode::State s;
    s.caps = caps;
    EXPECT_FALSE(open_fake(&s)) << caps;
  }
  // A path that cannot be opened gives no device either, just as an unsuitable node does.
  EXPECT_FALSE(open_v4l2_camera("/nonexistent/video0"));
}

}  // namespace
