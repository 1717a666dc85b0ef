/*
 * A V4L2 camera as a capture device.
 *
 * libv4lconvert chooses, for each format the capture window asks for, which of the camera's
 * own formats to set, and converts every frame: the capture window's RGB comes from BGR24
 * (flipped into a bottom-up DIB, and packed to 5-5-5 for 16 bits), I420 from YUV420 and YV12
 * from YVU420. A size is offered only when the camera delivers it exactly; nothing is scaled.
 *
 * Frames are read with mmap streaming when the camera has it, else with read(); either way the
 * newest waiting frame wins, so a slow reader sees the present rather than a backlog.
 */
#include <libv4l-plugin.h>
#include <libv4lconvert.h>
#include <linux/videodev2.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/mman.h>

#include "avicap/driver.h"
#include "avicap/v4l2/video_node.h"

namespace w32::avicap {
namespace {

int xioctl(VideoNode& node, unsigned long request, void* arg) {
  int r;
  do {
    r = node.ioctl(request, arg);
  } while (r < 0 && errno == EINTR);
  return r;
}

void* ops_init(int) {
  return nullptr;
}
void ops_close(void*) {}
int ops_ioctl(void* node, int, unsigned long request, void* arg) {
  return xioctl(*static_cast<VideoNode*>(node), request, arg);
}
ssize_t ops_read(void* node, int, void* buffer, size_t n) {
  return static_cast<VideoNode*>(node)->read(buffer, n);
}
ssize_t ops_write(void*, int, const void*, size_t) {
  errno = EINVAL;
  return -1;
}
const libv4l_dev_ops kNodeOps = {ops_init, ops_close, ops_ioctl, ops_read, ops_write, nullptr,
                                 nullptr,  nullptr,   nullptr,   nullptr,  nullptr,   nullptr};

uint32_t pixel_format_for(PixelKind k) {
  switch (k) {
    case PixelKind::Rgb24:
    case PixelKind::Rgb555:
      return V4L2_PIX_FMT_BGR24;
    case PixelKind::I420:
      return V4L2_PIX_FMT_YUV420;
    case PixelKind::Yv12:
      return V4L2_PIX_FMT_YVU420;
    case PixelKind::Unknown:
      break;
  }
  return 0;
}

// The size table of the capture window's callers, offered from a camera with stepwise sizes.
constexpr FrameSize kCommonSizes[] = {{128, 96},  {160, 120}, {176, 144}, {320, 240},
                                      {352, 288}, {640, 480}, {704, 576}, {800, 600}};

struct MappedBuffer {
  void* address = MAP_FAILED;
  size_t length = 0;
};

class V4l2Camera final : public Device {
 public:
  V4l2Camera(std::unique_ptr<VideoNode> node, v4lconvert_data* conv, bool streaming_io,
             std::string card)
      : node_(std::move(node)), conv_(conv), streaming_io_(streaming_io), card_(std::move(card)) {}

  ~V4l2Camera() override {
    stop_streaming();
    v4lconvert_destroy(conv_);
  }

  bool choose_initial_format() {
    v4l2_format cur{};
    cur.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    std::vector<VideoFormat> tries;
    if (xioctl(*node_, VIDIOC_G_FMT, &cur) == 0)
      tries.push_back(
          {static_cast<int>(cur.fmt.pix.width), static_cast<int>(cur.fmt.pix.height), BI_RGB, 24});
    for (const FrameSize& s : sizes()) tries.push_back({s.width, s.height, BI_RGB, 24});
    for (const VideoFormat& f : tries)
      if (set_format(f)) return true;
    return false;
  }

  std::string name() const override { return card_; }

  std::vector<FrameSize> sizes() const override {
    std::vector<FrameSize> out;
    for (uint32_t pf : {V4L2_PIX_FMT_BGR24, V4L2_PIX_FMT_YUV420}) {
      for (uint32_t i = 0; i < 256; ++i) {
        v4l2_frmsizeenum fs{};
        fs.index = i;
        fs.pixel_format = pf;
        if (v4lconvert_enum_framesizes(conv_, &fs) != 0) break;
        if (fs.type == V4L2_FRMSIZE_TYPE_DISCRETE) {
          out.push_back(
              {static_cast<int>(fs.discrete.width), static_cast<int>(fs.discrete.height)});
          continue;
        }
        const auto& sw = fs.stepwise;
        for (const FrameSize& c : kCommonSizes) {
          auto w = static_cast<uint32_t>(c.width), h = static_cast<uint32_t>(c.height);
          bool fits = w >= sw.min_width && w <= sw.max_width && h >= sw.min_height &&
                      h <= sw.max_height &&
                      (sw.step_width <= 1 || (w - sw.min_width) % sw.step_width == 0) &&
                      (sw.step_height <= 1 || (h - sw.min_height) % sw.step_height == 0);
          if (fits) out.push_back(c);
        }
        break;
      }
    }
    std::sort(out.begin(), out.end(), [](const FrameSize& a, const FrameSize& b) {
      return a.width * a.height != b.width * b.height ? a.width * a.height < b.width * b.height
                                                      : a.width < b.width;
    });
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
  }

  bool supports(const VideoFormat& f) const override {
    v4l2_format dst{}, src{};
    return negotiate(f, dst, src);
  }

  VideoFormat format() const override { return format_; }

  bool set_format(const VideoFormat& f) override {
    v4l2_format dst{}, src{};
    if (!negotiate(f, dst, src)) return false;
    stop_streaming();
    v4l2_format set = src;
    if (xioctl(*node_, VIDIOC_S_FMT, &set) != 0 || set.fmt.pix.width != src.fmt.pix.width ||
        set.fmt.pix.height != src.fmt.pix.height ||
        set.fmt.pix.pixelformat != src.fmt.pix.pixelformat) {
      if (have_format_) {
        v4l2_format back = src_;
        xioctl(*node_, VIDIOC_S_FMT, &back);
      }
      return false;
    }
    src_ = set;
    dst_ = dst;
    format_ = f;
    have_format_ = true;
    last_.reset();
    return true;
  }

  std::shared_ptr<const Frame> frame(uint64_t now_ms, uint32_t wait_ms) override {
    if (lost_ || !have_format_) return nullptr;
    if (!start_streaming()) return last_;
    size_t bytes = 0;
    if (!read_newest(wait_ms, bytes)) return last_;
    converted_.resize(std::max<size_t>(dst_.fmt.pix.sizeimage, 1));
    int n = v4lconvert_convert(conv_, &src_, &dst_, raw_.data(), static_cast<int>(bytes),
                               converted_.data(), static_cast<int>(converted_.size()));
    if (n < 0) return last_;
    auto f = std::make_shared<Frame>();
    f->format = format_;
    f->number = counter_++;
    f->time_ms = now_ms;
    f->data.resize(image_size(format_));
    PixelKind k = kind_of(format_);
    if (k == PixelKind::Rgb24 || k == PixelKind::Rgb555) {
      convert_from_bgr(converted_.data(), dst_.fmt.pix.bytesperline, format_, f->data.data());
    } else {
      copy_planes(f->data.data());
    }
    last_ = f;
    return f;
  }

  std::vector<Control> controls() override {
    std::vector<Control> out;
    v4l2_queryctrl q{};
    q.id = V4L2_CTRL_FLAG_NEXT_CTRL;
    bool next_works = v4lconvert_vidioc_queryctrl(conv_, &q) == 0;
    if (next_works) {
      for (int guard = 0; guard < 1024; ++guard) {
        add_control(q, out);
        uint32_t id = q.id;
        q = v4l2_queryctrl{};
        q.id = id | V4L2_CTRL_FLAG_NEXT_CTRL;
        if (v4lconvert_vidioc_queryctrl(conv_, &q) != 0) break;
      }
    } else {
      for (uint32_t id = V4L2_CID_BASE; id < V4L2_CID_LASTP1; ++id) {
        q = v4l2_queryctrl{};
        q.id = id;
        if (v4lconvert_vidioc_queryctrl(conv_, &q) == 0) add_control(q, out);
      }
    }
    return out;
  }

  bool set_control(uint32_t id, int32_t value) override {
    v4l2_control c{};
    c.id = id;
    c.value = value;
    return v4lconvert_vidioc_s_ctrl(conv_, &c) == 0;
  }

 private:
  bool negotiate(const VideoFormat& f, v4l2_format& dst, v4l2_format& src) const {
    PixelKind k = kind_of(f);
    if (k == PixelKind::Unknown) return false;
    uint32_t pf = pixel_format_for(k);
    dst = v4l2_format{};
    dst.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    dst.fmt.pix.width = static_cast<uint32_t>(f.width);
    dst.fmt.pix.height = static_cast<uint32_t>(f.height);
    dst.fmt.pix.pixelformat = pf;
    dst.fmt.pix.field = V4L2_FIELD_ANY;
    src = v4l2_format{};
    if (v4lconvert_try_format(conv_, &dst, &src) != 0) return false;
    return dst.fmt.pix.width == static_cast<uint32_t>(f.width) &&
           dst.fmt.pix.height == static_cast<uint32_t>(f.height) && dst.fmt.pix.pixelformat == pf &&
           src.fmt.pix.width == dst.fmt.pix.width && src.fmt.pix.height == dst.fmt.pix.height;
  }

  void add_control(const v4l2_queryctrl& q, std::vector<Control>& out) {
    if (q.flags & (V4L2_CTRL_FLAG_DISABLED | V4L2_CTRL_FLAG_READ_ONLY | V4L2_CTRL_FLAG_INACTIVE))
      return;
    Control c;
    c.id = q.id;
    c.name.assign(reinterpret_cast<const char*>(q.name),
                  strnlen(reinterpret_cast<const char*>(q.name), sizeof q.name));
    c.minimum = q.minimum;
    c.maximum = q.maximum;
    c.step = q.step > 0 ? q.step : 1;
    c.default_value = q.default_value;
    if (q.type == V4L2_CTRL_TYPE_INTEGER) {
      c.type = Control::Type::Integer;
    } else if (q.type == V4L2_CTRL_TYPE_BOOLEAN) {
      c.type = Control::Type::Boolean;
    } else if (q.type == V4L2_CTRL_TYPE_MENU) {
      c.type = Control::Type::Menu;
      for (int32_t i = q.minimum; i <= q.maximum && i - q.minimum < 64; ++i) {
        v4l2_querymenu m{};
        m.id = q.id;
        m.index = static_cast<uint32_t>(i);
        if (xioctl(*node_, VIDIOC_QUERYMENU, &m) == 0)
          c.items.emplace_back(reinterpret_cast<const char*>(m.name));
        else
          c.items.emplace_back(std::to_string(i));
      }
    } else {
      return;
    }
    v4l2_control v{};
    v.id = q.id;
    c.value = v4lconvert_vidioc_g_ctrl(conv_, &v) == 0 ? v.value : q.default_value;
    out.push_back(std::move(c));
  }

  bool start_streaming() {
    raw_.resize(std::max<size_t>(src_.fmt.pix.sizeimage, 1));
    if (!streaming_io_ || streaming_) return true;
    v4l2_requestbuffers req{};
    req.count = 4;
    req.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    req.memory = V4L2_MEMORY_MMAP;
    if (xioctl(*node_, VIDIOC_REQBUFS, &req) != 0 || req.count == 0) return fail_io();
    buffers_.assign(req.count, MappedBuffer{});
    for (uint32_t i = 0; i < req.count; ++i) {
      v4l2_buffer b{};
      b.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
      b.memory = V4L2_MEMORY_MMAP;
      b.index = i;
      if (xioctl(*node_, VIDIOC_QUERYBUF, &b) != 0) return fail_io();
      buffers_[i].length = b.length;
      buffers_[i].address = node_->map(b.length, b.m.offset);
      if (buffers_[i].address == MAP_FAILED) return fail_io();
      if (xioctl(*node_, VIDIOC_QBUF, &b) != 0) return fail_io();
    }
    int type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    if (xioctl(*node_, VIDIOC_STREAMON, &type) != 0) return fail_io();
    streaming_ = true;
    return true;
  }

  bool fail_io() {
    if (errno == ENODEV) lost_ = true;
    release_buffers();
    return false;
  }

  void release_buffers() {
    for (MappedBuffer& b : buffers_)
      if (b.address != MAP_FAILED) node_->unmap(b.address, b.length);
    if (!buffers_.empty()) {
      v4l2_requestbuffers req{};
      req.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
      req.memory = V4L2_MEMORY_MMAP;
      xioctl(*node_, VIDIOC_REQBUFS, &req);
    }
    buffers_.clear();
  }

  void stop_streaming() {
    if (streaming_) {
      int type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
      xioctl(*node_, VIDIOC_STREAMOFF, &type);
      streaming_ = false;
    }
    release_buffers();
  }

  bool read_newest(uint32_t wait_ms, size_t& bytes) {
    int ready = node_->wait_readable(static_cast<int>(wait_ms));
    if (ready < 0) lost_ = errno == ENODEV || errno == EBADF || lost_;
    if (ready <= 0) return false;
    bool got = false;
    if (streaming_io_) {
      v4l2_buffer newest{};
      for (;;) {
        v4l2_buffer b{};
        b.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        b.memory = V4L2_MEMORY_MMAP;
        if (xioctl(*node_, VIDIOC_DQBUF, &b) != 0) {
          if (errno == ENODEV) lost_ = true;
          break;
        }
        if (got) xioctl(*node_, VIDIOC_QBUF, &newest);
        newest = b;
        got = b.index < buffers_.size();
      }
      if (!got) return false;
      bytes = std::min<size_t>(newest.bytesused, buffers_[newest.index].length);
      raw_.resize(std::max(raw_.size(), bytes));
      std::memcpy(raw_.data(), buffers_[newest.index].address, bytes);
      xioctl(*node_, VIDIOC_QBUF, &newest);
      return bytes > 0;
    }
    for (int guard = 0; guard < 16; ++guard) {
      spare_.resize(raw_.size());
      ssize_t n = node_->read(spare_.data(), spare_.size());
      if (n <= 0) {
        if (n < 0 && errno == ENODEV) lost_ = true;
        break;
      }
      std::swap(raw_, spare_);
      bytes = static_cast<size_t>(n);
      got = true;
      if (node_->wait_readable(0) <= 0) break;
    }
    return got;
  }

  // Planar YUV out of libv4lconvert, whose rows may be padded, into the unpadded planes.
  void copy_planes(uint8_t* out) const {
    const int w = format_.width, h = format_.height;
    const size_t bpl = std::max<size_t>(dst_.fmt.pix.bytesperline, static_cast<size_t>(w));
    const uint8_t* s = converted_.data();
    for (int y = 0; y < h; ++y)
      std::memcpy(out + static_cast<size_t>(y) * w, s + static_cast<size_t>(y) * bpl,
                  static_cast<size_t>(w));
    const size_t cbpl = bpl / 2;
    const uint8_t* cs = s + bpl * static_cast<size_t>(h);
    uint8_t* co = out + static_cast<size_t>(w) * h;
    for (int plane = 0; plane < 2; ++plane)
      for (int y = 0; y < h / 2; ++y)
        std::memcpy(co + (static_cast<size_t>(plane) * (h / 2) + y) * (w / 2),
                    cs + (static_cast<size_t>(plane) * (h / 2) + y) * cbpl,
                    static_cast<size_t>(w / 2));
  }

  std::unique_ptr<VideoNode> node_;
  v4lconvert_data* conv_;
  bool streaming_io_;
  std::string card_;
  VideoFormat format_;
  v4l2_format src_{}, dst_{};
  bool have_format_ = false;
  bool streaming_ = false;
  bool lost_ = false;
  std::vector<MappedBuffer> buffers_;
  std::vector<uint8_t> raw_, spare_, converted_;
  std::shared_ptr<const Frame> last_;
  uint64_t counter_ = 0;
};

}  // namespace

std::unique_ptr<Device> open_v4l2_device(std::unique_ptr<VideoNode> node) {
  if (!node) return nullptr;
  v4l2_capability cap{};
  if (xioctl(*node, VIDIOC_QUERYCAP, &cap) != 0) return nullptr;
  uint32_t caps = (cap.capabilities & V4L2_CAP_DEVICE_CAPS) ? cap.device_caps : cap.capabilities;
  if (!(caps & V4L2_CAP_VIDEO_CAPTURE)) return nullptr;
  bool streaming = (caps & V4L2_CAP_STREAMING) != 0;
  if (!streaming && !(caps & V4L2_CAP_READWRITE)) return nullptr;
  v4lconvert_data* conv = v4lconvert_create_with_dev_ops(node->fd(), node.get(), &kNodeOps);
  if (!conv) return nullptr;
  std::string card(reinterpret_cast<const char*>(cap.card),
                   strnlen(reinterpret_cast<const char*>(cap.card), sizeof cap.card));
  auto camera = std::make_unique<V4l2Camera>(std::move(node), conv, streaming, card);
  if (!camera->choose_initial_format()) return nullptr;
  return camera;
}

std::unique_ptr<Device> open_v4l2_camera(const std::string& path) {
  return open_v4l2_device(open_libv4l2_node(path));
}

}  // namespace w32::avicap
