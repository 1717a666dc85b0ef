/*
 * A V4L2 camera as a capture device.
 *
 * libv4lconvert chooses, for each format the capture window asks for, which of the camera's
 * own formats to set, and converts every frame: the capture window's RGB comes from BGR24
 * (flipped into a bottom-up DIB, and packed to 5-5-5 for 16 bits), I420 from YUV420 and YV12
 * from YVU420. Every size of the capture window's size table is offered: one the camera lacks
 * is made from the nearest larger size it has (else its largest), cropped to the aspect and
 * scaled, so the format read back is always the one delivered.
 *
 * The camera's own format is chosen for the rate: at the size a format is made from, the first
 * uncompressed format that reaches the asked frame interval, else the first compressed one that
 * does, else the fastest (an HD webcam gives 30 fps at 1280 x 720 in MJPEG only). A format and
 * rate the user chose in the "Video Format" dialog is kept for that camera (by name and bus)
 * while the program runs.
 *
 * Frames come through a FrameStream (mmap streaming or read(), the newest first, damaged
 * buffers dropped); frames shorter than their format, and JPEG pictures that end before their
 * end marker, are dropped too: they would show grey where the picture is missing.
 *
 * The stream starts at the first frame asked for, once the program has settled the format and
 * rate: starting a USB camera's stream costs it a bandwidth negotiation, and one started for
 * a format the program replaces at once would be stopped again unseen. A format that the
 * camera already makes (only the conversion or the scaling differs) and a rate it already has
 * leave the stream running.
 *
 * A camera that is unplugged or reset (ENODEV, EIO, poll's POLLERR/POLLHUP), or taken by
 * another program, is lost: it delivers nothing more, and failure() says why. When the USB
 * link has no bandwidth left for the chosen format (ENOSPC at STREAMON), a compressed format
 * of the same size is tried, then smaller sizes scaled up. A camera whose stream could not
 * start (none of its formats fits the link, or another program took it in between) is
 * remembered (by name and bus) and, until it streams again, tried at once when it is opened,
 * so that its connection fails with the reason rather than being lost at every first frame.
 */
#include <libv4l-plugin.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <set>

#include "avicap/v4l2/frame_scaler.h"
#include "avicap/v4l2/frame_stream.h"
#include "avicap/v4l2/v4l2_io.h"
#include "avicap/v4l2/v4l_library.h"

namespace w32::avicap {
namespace {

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

// The size table of the capture window's callers: each is offered on every camera.
constexpr FrameSize kTableSizes[] = {{128, 96},  {160, 120}, {176, 144}, {320, 240},
                                     {352, 288}, {640, 480}, {704, 576}};
// Offered from a camera with stepwise sizes when they fit its steps.
constexpr FrameSize kCommonSizes[] = {{128, 96},  {160, 120}, {176, 144}, {320, 240},
                                      {352, 288}, {640, 480}, {704, 576}, {800, 600}};

// Sizes above the table a program may keep across cameras (chosen on one that has them): made
// from another camera's nearest size as the table's sizes are.
constexpr FrameSize kLargeSizes[] = {{800, 600},  {1024, 768},  {1280, 720},
                                     {1280, 960}, {1280, 1024}, {1920, 1080}};

bool is_compressed_source(uint32_t pf) {
  return pf == V4L2_PIX_FMT_MJPEG || pf == V4L2_PIX_FMT_JPEG;
}

// The camera formats chosen between by rate; others are left to libv4lconvert's own choice.
bool is_known_source(uint32_t pf) {
  switch (pf) {
    case V4L2_PIX_FMT_MJPEG:
    case V4L2_PIX_FMT_JPEG:
    case V4L2_PIX_FMT_YUYV:
    case V4L2_PIX_FMT_YVYU:
    case V4L2_PIX_FMT_UYVY:
    case V4L2_PIX_FMT_YUV420:
    case V4L2_PIX_FMT_YVU420:
    case V4L2_PIX_FMT_BGR24:
    case V4L2_PIX_FMT_RGB24:
      return true;
    default:
      return false;
  }
}

std::string source_name(uint32_t pf) {
  if (pf == V4L2_PIX_FMT_MJPEG) return "MJPEG";
  std::string s;
  for (int i = 0; i < 4; ++i) {
    char ch = static_cast<char>((pf >> (8 * i)) & 0xFF);
    if (ch != ' ' && ch != '\0') s += ch;
  }
  return s;
}

// Whether a JPEG picture is whole: after its start marker, it ends with the end-of-image
// marker (a camera may pad the buffer with zeros after it).
bool jpeg_whole(const uint8_t* p, size_t n) {
  if (n < 4 || p[0] != 0xFF || p[1] != 0xD8) return false;
  while (n > 2 && p[n - 1] == 0) --n;
  return p[n - 2] == 0xFF && p[n - 1] == 0xD9;
}

// The format and rate chosen for each camera, by its name and bus, while the program runs.
std::mutex& chosen_mutex() {
  static auto* m = new std::mutex;
  return *m;
}
std::map<std::string, SourceMode>& chosen_modes() {
  static auto* m = new std::map<std::string, SourceMode>;
  return *m;
}
// The cameras (by name and bus) whose last stream could not start.
std::set<std::string>& unstreamable_cameras() {
  static auto* s = new std::set<std::string>;
  return *s;
}
bool was_unstreamable(const std::string& identity) {
  std::lock_guard<std::mutex> g(chosen_mutex());
  return unstreamable_cameras().count(identity) != 0;
}
void note_streamable(const std::string& identity, bool streams) {
  std::lock_guard<std::mutex> g(chosen_mutex());
  if (streams)
    unstreamable_cameras().erase(identity);
  else
    unstreamable_cameras().insert(identity);
}

bool smaller(const FrameSize& a, const FrameSize& b) {
  return a.width * a.height != b.width * b.height ? a.width * a.height < b.width * b.height
                                                  : a.width < b.width;
}

void sort_sizes(std::vector<FrameSize>& v) {
  std::sort(v.begin(), v.end(), smaller);
  v.erase(std::unique(v.begin(), v.end()), v.end());
}

std::string reason_of(int error) {
  switch (error) {
    case EBUSY:
      return "is used by another program";
    case ENOSPC:
      return "has not enough USB bandwidth for any of its picture formats";
    case EACCES:
    case EPERM:
      return "may not be opened (permission denied)";
    default:
      if (device_gone(error)) return "has been unplugged";
      return std::string("cannot be used: ") + std::strerror(error);
  }
}

// How a format is made: the camera's own format (src) and what libv4lconvert turns it into
// (dst); when dst's size is not the format's, the picture is scaled from dst's BGR24.
struct Plan {
  v4l2_format src{}, dst{};
};

class V4l2Camera final : public Device {
 public:
  V4l2Camera(std::unique_ptr<VideoNode> node, v4lconvert_data* conv, bool streaming_io,
             std::string card, std::string identity)
      : node_(std::move(node)),
        conv_(conv),
        card_(std::move(card)),
        identity_(std::move(identity)),
        stream_(*node_, streaming_io) {
    std::lock_guard<std::mutex> g(chosen_mutex());
    auto it = chosen_modes().find(identity_);
    if (it != chosen_modes().end()) chosen_ = it->second;
  }

  ~V4l2Camera() override {
    stop_streaming();
    v4l::convert().v4lconvert_destroy(conv_);
  }

  // The camera's current size when it has one in RGB, else the first size that works; false
  // (errno set) when none does.
  bool choose_initial_format() {
    v4l2_format cur{};
    cur.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    std::vector<VideoFormat> tries;
    if (xioctl(*node_, VIDIOC_G_FMT, &cur) == 0)
      tries.push_back(
          {static_cast<int>(cur.fmt.pix.width), static_cast<int>(cur.fmt.pix.height), BI_RGB, 24});
    for (const FrameSize& s : native_sizes()) tries.push_back({s.width, s.height, BI_RGB, 24});
    int error = EINVAL;
    for (const VideoFormat& f : tries) {
      errno = 0;
      if (set_format(f)) return true;
      if (errno) error = errno;
      if (error == EBUSY || device_gone(error)) break;
    }
    errno = error;
    return false;
  }

  // Whether the camera streams at all (with mmap streaming, STREAMON is where a camera that
  // another program streams from, or one without USB bandwidth, fails); false sets failure().
  bool streams() { return start_streaming() && !lost_; }
  const std::string& identity() const { return identity_; }

  std::string name() const override { return card_; }

  std::vector<FrameSize> native_sizes() const override {
    std::vector<FrameSize> out;
    for (uint32_t pf : {V4L2_PIX_FMT_BGR24, V4L2_PIX_FMT_YUV420}) {
      for (uint32_t i = 0; i < 256; ++i) {
        v4l2_frmsizeenum fs{};
        fs.index = i;
        fs.pixel_format = pf;
        if (v4l::convert().v4lconvert_enum_framesizes(conv_, &fs) != 0) break;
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
    sort_sizes(out);
    return out;
  }

  std::vector<FrameSize> sizes() const override {
    std::vector<FrameSize> out = native_sizes();
    if (!out.empty()) out.insert(out.end(), std::begin(kTableSizes), std::end(kTableSizes));
    sort_sizes(out);
    return out;
  }

  bool supports(const VideoFormat& f) const override {
    Plan p;
    return plan(f, p);
  }

  VideoFormat format() const override { return format_; }

  bool set_format(const VideoFormat& f) override {
    Plan p;
    if (!plan(f, p)) {
      errno = EINVAL;
      return false;
    }
    if (!have_format_ || !same_source(p.src.fmt.pix, src_.fmt.pix)) {
      stop_streaming();
      if (!apply(p)) {
        int error = errno;
        if (have_format_) apply(plan_);
        errno = error;
        return false;
      }
    } else {
      // The camera goes on as it is; only what its pictures are made into changes.
      dst_ = p.dst;
      complete_sizes(dst_.fmt.pix);
      apply_interval();  // a rate chosen for this format
    }
    plan_ = p;
    if (!(format_ == f) || !have_format_) {
      last_.reset();
      last_jpeg_.reset();
    }
    format_ = f;
    have_format_ = true;
    return true;
  }

  std::shared_ptr<const Frame> frame(uint64_t now_ms, uint32_t wait_ms) override {
    if (lost_ || !have_format_) return nullptr;
    if (!start_streaming()) return lost_ ? nullptr : last_;
    size_t bytes = 0;
    if (!read_newest(wait_ms, bytes)) return lost_ ? nullptr : last_;
    const v4l2_pix_format& s = src_.fmt.pix;
    if (bytes < natural_sizeimage(s.pixelformat, s.width, s.height, s.bytesperline))
      return last_;  // a short picture: what is missing would be garbage
    // A JPEG cut short decodes with grey where it ends: dropped, as a damaged buffer is (no
    // picture for this moment, so a capture counts the frame as dropped).
    if (is_compressed_source(s.pixelformat) && !jpeg_whole(raw_.data(), bytes)) return nullptr;
    const v4l2_pix_format& d = dst_.fmt.pix;
    const size_t needed = natural_sizeimage(d.pixelformat, d.width, d.height, d.bytesperline);
    converted_.resize(std::max<size_t>(d.sizeimage, needed));
    int n =
        v4l::convert().v4lconvert_convert(conv_, &src_, &dst_, raw_.data(), static_cast<int>(bytes),
                                          converted_.data(), static_cast<int>(converted_.size()));
    if (n < 0 || static_cast<size_t>(n) < needed)
      return is_compressed_source(s.pixelformat) ? nullptr : last_;  // a JPEG that does not decode
    auto f = std::make_shared<Frame>();
    f->format = format_;
    f->number = counter_++;
    f->time_ms = now_ms;
    f->data.resize(image_size(format_));
    if (d.width != static_cast<uint32_t>(format_.width) ||
        d.height != static_cast<uint32_t>(format_.height)) {
      scaled_.resize(size_t(format_.width) * format_.height * 3);
      if (!scaler_.scale(converted_.data(), d.bytesperline, static_cast<int>(d.width),
                         static_cast<int>(d.height), format_.width, format_.height, scaled_.data()))
        return last_;
      convert_from_bgr(scaled_.data(), size_t(format_.width) * 3, format_, f->data.data());
    } else if (d.pixelformat == V4L2_PIX_FMT_BGR24) {
      convert_from_bgr(converted_.data(), d.bytesperline, format_, f->data.data());
    } else {
      copy_planes(f->data.data());
    }
    last_ = f;
    return f;
  }

  bool sends_camera_jpeg() const override {
    const v4l2_pix_format& s = src_.fmt.pix;
    return have_format_ && is_compressed_source(s.pixelformat) &&
           s.width == static_cast<uint32_t>(format_.width) &&
           s.height == static_cast<uint32_t>(format_.height);
  }

  std::shared_ptr<const Frame> camera_jpeg_frame(uint64_t now_ms, uint32_t wait_ms) override {
    if (lost_ || !sends_camera_jpeg()) return nullptr;
    if (!start_streaming()) return lost_ ? nullptr : last_jpeg_;
    size_t bytes = 0;
    if (!read_newest(wait_ms, bytes)) return lost_ ? nullptr : last_jpeg_;
    const v4l2_pix_format& s = src_.fmt.pix;
    if (bytes < natural_sizeimage(s.pixelformat, s.width, s.height, s.bytesperline))
      return last_jpeg_;
    if (!jpeg_whole(raw_.data(), bytes)) return nullptr;  // dropped, as frame() drops it
    auto f = std::make_shared<Frame>();
    f->format = format_;
    f->number = counter_++;
    f->time_ms = now_ms;
    f->camera_jpeg.assign(raw_.begin(), raw_.begin() + static_cast<std::ptrdiff_t>(bytes));
    last_jpeg_ = f;
    return f;
  }

  std::vector<Control> controls() override { return read_controls(*node_, conv_); }

  bool set_control(uint32_t id, int32_t value) override {
    v4l2_control c{};
    c.id = id;
    c.value = value;
    if (v4l::convert().v4lconvert_vidioc_s_ctrl(conv_, &c) == 0) return true;
    note_error(errno);
    return false;
  }

  bool lost() const override { return lost_; }
  std::string failure() const override { return failure_; }

  void set_frame_interval(uint32_t us) override {
    wanted_us_ = us;
    // Another rate may need another of the camera's formats.
    Plan p;
    if (have_format_ && !lost_ && plan(format_, p) &&
        p.src.fmt.pix.pixelformat != src_.fmt.pix.pixelformat) {
      const VideoFormat keep = format_;
      if (set_format(keep)) return;
    }
    apply_interval();
  }

  std::vector<SourceMode> source_modes() const override {
    std::vector<SourceMode> out;
    if (!have_format_) return out;
    const FrameSize at{static_cast<int>(src_.fmt.pix.width), static_cast<int>(src_.fmt.pix.height)};
    for (const Source& s : sources_at(at))
      for (uint32_t us : s.intervals_us) out.push_back({s.fourcc, source_name(s.fourcc), us});
    return out;
  }

  SourceMode source_mode() const override {
    if (!have_format_) return {};
    SourceMode m;
    m.fourcc = src_.fmt.pix.pixelformat;
    m.name = source_name(m.fourcc);
    if (current_interval_.denominator)
      m.interval_us = static_cast<uint32_t>(uint64_t(current_interval_.numerator) * 1000000 /
                                            current_interval_.denominator);
    return m;
  }

  bool set_source_mode(const SourceMode& m) override {
    if (!have_format_ || lost_) return false;
    const SourceMode before = chosen_;
    chosen_ = m;
    Plan p;
    const VideoFormat keep = format_;
    if (!plan(keep, p) || p.src.fmt.pix.pixelformat != m.fourcc || !set_format(keep)) {
      chosen_ = before;
      if (have_format_) set_format(keep);
      return false;
    }
    std::lock_guard<std::mutex> g(chosen_mutex());
    chosen_modes()[identity_] = m;
    return true;
  }

  std::vector<uint32_t> frame_intervals() const override {
    std::vector<uint32_t> out;
    for (const v4l2_fract& f : offered_intervals())
      out.push_back(static_cast<uint32_t>(uint64_t(f.numerator) * 1000000 / f.denominator));
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
  }

 private:
  static bool same_source(const v4l2_pix_format& a, const v4l2_pix_format& b) {
    return a.width == b.width && a.height == b.height && a.pixelformat == b.pixelformat;
  }

  // libv4lconvert's choice of the camera's format for a pixel format at exactly a size.
  bool exact(uint32_t width, uint32_t height, uint32_t pf, Plan& p) const {
    v4l2_format& dst = p.dst;
    dst = v4l2_format{};
    dst.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    dst.fmt.pix.width = width;
    dst.fmt.pix.height = height;
    dst.fmt.pix.pixelformat = pf;
    dst.fmt.pix.field = V4L2_FIELD_ANY;
    p.src = v4l2_format{};
    if (v4l::convert().v4lconvert_try_format(conv_, &dst, &p.src) != 0) return false;
    return dst.fmt.pix.width == width && dst.fmt.pix.height == height &&
           dst.fmt.pix.pixelformat == pf && p.src.fmt.pix.width == width &&
           p.src.fmt.pix.height == height;
  }

  // One of the camera's own formats at a size, with the rates it offers there (fastest first).
  struct Source {
    uint32_t fourcc = 0;
    bool compressed = false;
    std::vector<uint32_t> intervals_us;
  };

  // Whether the camera lists the size for its format (asked without TRY_FMT, which a UVC
  // camera answers with a round trip over USB).
  bool has_size(uint32_t pf, FrameSize size) const {
    const auto w = static_cast<uint32_t>(size.width), h = static_cast<uint32_t>(size.height);
    for (uint32_t i = 0; i < 256; ++i) {
      v4l2_frmsizeenum fs{};
      fs.index = i;
      fs.pixel_format = pf;
      if (xioctl(*node_, VIDIOC_ENUM_FRAMESIZES, &fs) != 0) return false;
      if (fs.type == V4L2_FRMSIZE_TYPE_DISCRETE) {
        if (fs.discrete.width == w && fs.discrete.height == h) return true;
        continue;
      }
      const auto& sw = fs.stepwise;
      return w >= sw.min_width && w <= sw.max_width && h >= sw.min_height && h <= sw.max_height &&
             (sw.step_width <= 1 || (w - sw.min_width) % sw.step_width == 0) &&
             (sw.step_height <= 1 || (h - sw.min_height) % sw.step_height == 0);
    }
    return false;
  }

  // The camera's own formats that make exactly that size, in the camera's order.
  std::vector<Source> sources_at(FrameSize size) const {
    std::vector<Source> out;
    for (uint32_t i = 0; i < 64; ++i) {
      v4l2_fmtdesc d{};
      d.index = i;
      d.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
      if (xioctl(*node_, VIDIOC_ENUM_FMT, &d) != 0) break;
      if (!is_known_source(d.pixelformat) || !has_size(d.pixelformat, size)) continue;
      v4l2_pix_format t{};
      t.width = static_cast<uint32_t>(size.width);
      t.height = static_cast<uint32_t>(size.height);
      t.pixelformat = d.pixelformat;
      Source s;
      s.fourcc = d.pixelformat;
      s.compressed = (d.flags & V4L2_FMT_FLAG_COMPRESSED) || is_compressed_source(d.pixelformat);
      for (const v4l2_fract& f : intervals_of(t))
        s.intervals_us.push_back(
            static_cast<uint32_t>(uint64_t(f.numerator) * 1000000 / f.denominator));
      std::sort(s.intervals_us.begin(), s.intervals_us.end());
      s.intervals_us.erase(std::unique(s.intervals_us.begin(), s.intervals_us.end()),
                           s.intervals_us.end());
      out.push_back(std::move(s));
    }
    return out;
  }

  // The camera's format for a size: the chosen one where the camera has it there, else the
  // first uncompressed one reaching the asked rate, else the first compressed one reaching
  // it, else the fastest. 0 when the camera lists none it is known to have there.
  uint32_t source_for(FrameSize size) const {
    std::vector<Source> sources = sources_at(size);
    if (sources.empty()) return 0;
    for (const Source& s : sources)
      if (chosen_.fourcc && s.fourcc == chosen_.fourcc) return s.fourcc;
    const uint64_t want = wanted_us_ ? wanted_us_ : 33333;
    auto reaches = [&](const Source& s) {
      return s.intervals_us.empty() || s.intervals_us.front() <= want + want / 10;
    };
    for (bool compressed : {false, true})
      for (const Source& s : sources)
        if (s.compressed == compressed && reaches(s)) return s.fourcc;
    const Source* fastest = &sources.front();
    for (const Source& s : sources)
      if (!s.intervals_us.empty() &&
          (fastest->intervals_us.empty() || s.intervals_us.front() < fastest->intervals_us.front()))
        fastest = &s;
    return fastest->fourcc;
  }

  // A plan making a picture of (w, h) in pf from the camera's format src_pf at the same size.
  bool direct(uint32_t w, uint32_t h, uint32_t src_pf, uint32_t pf, Plan& p) const {
    p.src = v4l2_format{};
    p.src.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    p.src.fmt.pix.width = w;
    p.src.fmt.pix.height = h;
    p.src.fmt.pix.pixelformat = src_pf;
    p.src.fmt.pix.field = V4L2_FIELD_ANY;
    if (xioctl(*node_, VIDIOC_TRY_FMT, &p.src) != 0 || p.src.fmt.pix.width != w ||
        p.src.fmt.pix.height != h || p.src.fmt.pix.pixelformat != src_pf)
      return false;
    p.dst = v4l2_format{};
    p.dst.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    p.dst.fmt.pix.width = w;
    p.dst.fmt.pix.height = h;
    // A decoded JPEG's YUV is full range, the capture formats' is not: through RGB instead.
    p.dst.fmt.pix.pixelformat = is_compressed_source(src_pf) ? V4L2_PIX_FMT_BGR24 : pf;
    p.dst.fmt.pix.field = V4L2_FIELD_NONE;
    p.dst.fmt.pix.colorspace = p.src.fmt.pix.colorspace;
    return true;
  }

  bool plan(const VideoFormat& f, Plan& p) const {
    PixelKind k = kind_of(f);
    if (k == PixelKind::Unknown || f.width <= 0 || f.height <= 0) return false;
    const auto w = static_cast<uint32_t>(f.width), h = static_cast<uint32_t>(f.height);
    const bool scaled_size = std::find(std::begin(kTableSizes), std::end(kTableSizes),
                                       FrameSize{f.width, f.height}) != std::end(kTableSizes) ||
                             std::find(std::begin(kLargeSizes), std::end(kLargeSizes),
                                       FrameSize{f.width, f.height}) != std::end(kLargeSizes);
    // A camera format not chosen between by rate is left to libv4lconvert (exact()).
    if (uint32_t pf = source_for({f.width, f.height}))
      if (direct(w, h, pf, pixel_format_for(k), p)) return true;
    if (exact(w, h, pixel_format_for(k), p)) {
      // A decoded JPEG's YUV is full range, the capture formats' is not: through RGB instead.
      if (!is_compressed_source(p.src.fmt.pix.pixelformat) ||
          p.dst.fmt.pix.pixelformat == V4L2_PIX_FMT_BGR24)
        return true;
      return exact(w, h, V4L2_PIX_FMT_BGR24, p);
    }
    if (!scaled_size) return false;
    // The smallest native size that covers the wanted one, else the largest.
    std::vector<FrameSize> natives = native_sizes();
    if (natives.empty()) return false;
    FrameSize from = natives.back();
    for (const FrameSize& n : natives)
      if (n.width >= f.width && n.height >= f.height) {
        from = n;
        break;
      }
    const auto fw = static_cast<uint32_t>(from.width), fh = static_cast<uint32_t>(from.height);
    if (uint32_t pf = source_for(from))
      if (direct(fw, fh, pf, V4L2_PIX_FMT_BGR24, p)) return true;
    return exact(fw, fh, V4L2_PIX_FMT_BGR24, p);
  }

  // Sets the camera's format of a plan; false (errno set) when the camera does not take it.
  bool apply(const Plan& p) {
    v4l2_format set = p.src;
    errno = 0;
    if (xioctl(*node_, VIDIOC_S_FMT, &set) != 0) {
      note_error(errno);
      return false;
    }
    if (set.fmt.pix.width != p.src.fmt.pix.width || set.fmt.pix.height != p.src.fmt.pix.height ||
        set.fmt.pix.pixelformat != p.src.fmt.pix.pixelformat) {
      errno = EINVAL;
      return false;
    }
    src_ = set;
    dst_ = p.dst;
    complete_sizes(src_.fmt.pix);
    complete_sizes(dst_.fmt.pix);
    current_interval_ = v4l2_fract{};
    apply_interval();  // a new format sets the camera back to its default rate
    return true;
  }

  void note_error(int error) {
    if (device_gone(error) || error == EBUSY) {
      lost_ = true;
      if (failure_.empty()) failure_ = reason_of(error);
    }
  }

  std::vector<v4l2_fract> offered_intervals() const { return intervals_of(src_.fmt.pix); }

  std::vector<v4l2_fract> intervals_of(const v4l2_pix_format& at) const {
    std::vector<v4l2_fract> out;
    for (uint32_t i = 0; i < 64; ++i) {
      v4l2_frmivalenum e{};
      e.index = i;
      e.pixel_format = at.pixelformat;
      e.width = at.width;
      e.height = at.height;
      if (xioctl(*node_, VIDIOC_ENUM_FRAMEINTERVALS, &e) != 0) break;
      if (e.type == V4L2_FRMIVAL_TYPE_DISCRETE) {
        if (e.discrete.denominator && e.discrete.numerator) out.push_back(e.discrete);
        continue;
      }
      // Stepwise or continuous: its ends.
      if (e.stepwise.min.denominator && e.stepwise.min.numerator) out.push_back(e.stepwise.min);
      if (e.stepwise.max.denominator && e.stepwise.max.numerator) out.push_back(e.stepwise.max);
      break;
    }
    return out;
  }

  // Asks the camera for the offered interval nearest the wanted one (S_PARM needs the stream
  // stopped; it starts again with the next frame).
  void apply_interval() {
    const bool chosen_here =
        chosen_.fourcc && chosen_.fourcc == src_.fmt.pix.pixelformat && chosen_.interval_us;
    const uint32_t wanted = chosen_here ? chosen_.interval_us : wanted_us_;
    if (!wanted || lost_) return;
    v4l2_streamparm sp{};
    sp.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    if (xioctl(*node_, VIDIOC_G_PARM, &sp) != 0 ||
        !(sp.parm.capture.capability & V4L2_CAP_TIMEPERFRAME))
      return;
    v4l2_fract want{wanted, 1000000};
    std::vector<v4l2_fract> offered = offered_intervals();
    if (!offered.empty()) {
      auto distance = [&](const v4l2_fract& f) {
        int64_t us = int64_t(f.numerator) * 1000000 / f.denominator;
        return us > int64_t(wanted) ? us - int64_t(wanted) : int64_t(wanted) - us;
      };
      want = *std::min_element(
          offered.begin(), offered.end(),
          [&](const v4l2_fract& a, const v4l2_fract& b) { return distance(a) < distance(b); });
    }
    if (want.numerator == current_interval_.numerator &&
        want.denominator == current_interval_.denominator)
      return;
    stop_streaming();
    sp.parm.capture.timeperframe = want;
    if (xioctl(*node_, VIDIOC_S_PARM, &sp) == 0) current_interval_ = want;
  }

  // The ways of making the current format with less bandwidth: a compressed format of the
  // same size, then ever smaller sizes, scaled.
  std::vector<Plan> bandwidth_fallbacks() const {
    std::vector<Plan> out;
    const v4l2_pix_format& s = src_.fmt.pix;
    for (uint32_t i = 0; i < 64; ++i) {
      v4l2_fmtdesc d{};
      d.index = i;
      d.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
      if (xioctl(*node_, VIDIOC_ENUM_FMT, &d) != 0) break;
      if (!(d.flags & V4L2_FMT_FLAG_COMPRESSED) || d.pixelformat == s.pixelformat) continue;
      Plan p;
      p.src.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
      p.src.fmt.pix.width = s.width;
      p.src.fmt.pix.height = s.height;
      p.src.fmt.pix.pixelformat = d.pixelformat;
      p.src.fmt.pix.field = V4L2_FIELD_ANY;
      if (xioctl(*node_, VIDIOC_TRY_FMT, &p.src) != 0 || p.src.fmt.pix.width != s.width ||
          p.src.fmt.pix.height != s.height || p.src.fmt.pix.pixelformat != d.pixelformat)
        continue;
      p.dst = dst_;  // decoded through RGB (see plan())
      p.dst.fmt.pix.pixelformat = V4L2_PIX_FMT_BGR24;
      p.dst.fmt.pix.bytesperline = 0;
      p.dst.fmt.pix.sizeimage = 0;
      out.push_back(p);
    }
    std::vector<FrameSize> natives = native_sizes();
    for (auto it = natives.rbegin(); it != natives.rend(); ++it) {
      if (uint64_t(it->width) * it->height >= uint64_t(s.width) * s.height) continue;
      Plan p;
      if (exact(static_cast<uint32_t>(it->width), static_cast<uint32_t>(it->height),
                V4L2_PIX_FMT_BGR24, p))
        out.push_back(p);
    }
    return out;
  }

  bool start_streaming() {
    const v4l2_pix_format& s = src_.fmt.pix;
    raw_.resize(std::max<size_t>(s.sizeimage, 1));
    if (!stream_.needs_start() || stream_.start()) return true;
    int error = errno;
    if (error == ENOSPC) {
      for (const Plan& p : bandwidth_fallbacks()) {
        if (!apply(p)) continue;
        if (stream_.start()) {
          plan_ = p;
          return true;
        }
        error = errno;
        if (error != ENOSPC) break;
      }
    }
    lost_ = lost_ || error == ENOSPC || error == EBUSY || device_gone(error);
    if (lost_ && failure_.empty()) failure_ = reason_of(error);
    if (error == ENOSPC || error == EBUSY) note_streamable(identity_, false);
    return false;
  }

  void stop_streaming() { stream_.stop(); }

  bool read_newest(uint32_t wait_ms, size_t& bytes) {
    int error = 0;
    bytes = stream_.read_newest(wait_ms, raw_, error);
    if (error) note_error(error);
    return bytes > 0 && !lost_;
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
  std::string card_;
  std::string identity_;  // name and bus: what the chosen mode is kept under
  SourceMode chosen_;
  VideoFormat format_;
  Plan plan_;
  v4l2_format src_{}, dst_{};
  bool have_format_ = false;
  bool lost_ = false;
  std::string failure_;
  uint32_t wanted_us_ = 0;
  v4l2_fract current_interval_{};
  FrameStream stream_;
  std::vector<uint8_t> raw_, converted_, scaled_;
  FrameScaler scaler_;
  std::shared_ptr<const Frame> last_;
  std::shared_ptr<const Frame> last_jpeg_;  // the capture's own, never shown
  uint64_t counter_ = 0;
};

}  // namespace

std::unique_ptr<Device> open_v4l2_device(std::unique_ptr<VideoNode> node, std::string* why) {
  if (!node) return nullptr;
  v4l2_capability cap{};
  if (xioctl(*node, VIDIOC_QUERYCAP, &cap) != 0) {
    if (why && (device_gone(errno) || errno == EBUSY)) *why = reason_of(errno);
    return nullptr;
  }
  uint32_t caps = (cap.capabilities & V4L2_CAP_DEVICE_CAPS) ? cap.device_caps : cap.capabilities;
  if (!(caps & V4L2_CAP_VIDEO_CAPTURE)) return nullptr;
  bool streaming = (caps & V4L2_CAP_STREAMING) != 0;
  if (!streaming && !(caps & V4L2_CAP_READWRITE)) return nullptr;
  std::string missing;
  if (!v4l::libv4lconvert(&missing)) {
    if (why) *why = "cannot be used: " + missing;
    return nullptr;
  }
  v4lconvert_data* conv =
      v4l::convert().v4lconvert_create_with_dev_ops(node->fd(), node.get(), &kNodeOps);
  if (!conv) return nullptr;
  std::string card(reinterpret_cast<const char*>(cap.card),
                   strnlen(reinterpret_cast<const char*>(cap.card), sizeof cap.card));
  std::string bus(reinterpret_cast<const char*>(cap.bus_info),
                  strnlen(reinterpret_cast<const char*>(cap.bus_info), sizeof cap.bus_info));
  auto camera =
      std::make_unique<V4l2Camera>(std::move(node), conv, streaming, card, card + "@" + bus);
  if (!camera->choose_initial_format()) {
    if (why) *why = reason_of(errno);
    return nullptr;
  }
  if (was_unstreamable(camera->identity())) {
    if (!camera->streams()) {
      if (why) *why = camera->failure().empty() ? reason_of(EIO) : camera->failure();
      return nullptr;
    }
    note_streamable(camera->identity(), true);
  }
  return camera;
}

void forget_source_choices() {
  std::lock_guard<std::mutex> g(chosen_mutex());
  chosen_modes().clear();
  unstreamable_cameras().clear();
}

std::unique_ptr<Device> open_v4l2_camera(const std::string& path) {
  auto directory = node_directory();
  return open_v4l2_device(directory->open(path));
}

}  // namespace w32::avicap
