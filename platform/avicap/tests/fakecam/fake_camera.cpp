/*
 * The scripted fake cameras; see fake_camera.h.
 */
#include "fakecam/fake_camera.h"

#include <jpeglib.h>
#include <sys/mman.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <tuple>

#include "avicap/driver.h"

namespace fakecam {
namespace {

// Answers V4L2 requests from memory: a shared Camera holds the modes, current format, control
// values and fault switches, and each Node is one opening of it with its own buffers, queue and
// streaming state. Pictures start in colour_at, are gathered as RGB, and render converts or
// JPEG-codes them into a mapped buffer or the reader's own. A streaming reader sets the format,
// requests and queues buffers, streams on, then repeats wait_readable, dequeue and requeue;
// without the wait no picture is ready. The camera's mutex guards Camera and Node state.
// Directory's mutex guards the node table and is taken first where both are held.
int fail(int e) {
  errno = e;
  return -1;
}

bool compressed(uint32_t fourcc) {
  return fourcc == V4L2_PIX_FMT_MJPEG || fourcc == V4L2_PIX_FMT_JPEG;
}

size_t bytes_per_line(uint32_t fourcc, uint32_t w) {
  switch (fourcc) {
    case V4L2_PIX_FMT_YUYV:
      return size_t(w) * 2;
    case V4L2_PIX_FMT_BGR24:
      return size_t(w) * 3;
    case V4L2_PIX_FMT_YUV420:
      return w;
    default:
      return 0;
  }
}

// Sizes the mapped buffers and the raw pictures: 320 x 240 takes 115200 bytes as YUV420 and 153600
// as YUYV. For JPEG it is only the room set aside; the coded picture has its own length.
size_t frame_bytes(uint32_t fourcc, uint32_t w, uint32_t h) {
  switch (fourcc) {
    case V4L2_PIX_FMT_YUV420:
      return size_t(w) * h * 3 / 2;
    case V4L2_PIX_FMT_MJPEG:
    case V4L2_PIX_FMT_JPEG:
      return size_t(w) * h * 2;  // a UVC camera's largest frame
    default:
      return bytes_per_line(fourcc, w) * h;
  }
}

void rgb_picture(uint32_t w, uint32_t h, std::vector<uint8_t>& rgb) {
  rgb.resize(size_t(w) * h * 3);
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x)
      colour_at(static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h),
                &rgb[(size_t(y) * w + x) * 3]);
}

uint8_t clamp8(int v) {
  return static_cast<uint8_t>(std::clamp(v, 0, 255));
}
// Fixed-point BT.601 in 256ths, limited range: white (255, 255, 255) gives y = 56228 / 256 + 16 =
// 235 with u and v at 128, and black gives 16, 128, 128.
void to_yuv(const uint8_t* p, int& y, int& u, int& v) {
  y = (66 * p[0] + 129 * p[1] + 25 * p[2] + 128) / 256 + 16;
  u = (-38 * p[0] - 74 * p[1] + 112 * p[2] + 128) / 256 + 128;
  v = (112 * p[0] - 94 * p[1] - 18 * p[2] + 128) / 256 + 128;
}

std::vector<uint8_t> encode_jpeg(uint32_t w, uint32_t h, bool huffman_tables) {
  std::vector<uint8_t> rgb;
  rgb_picture(w, h, rgb);
  jpeg_compress_struct c{};
  jpeg_error_mgr err{};
  // The error handler has to be in place before jpeg_create_compress, which already reports
  // through it. The standard one ends the process on a fatal error.
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  // libjpeg allocates and grows this buffer itself; out and size are final only after
  // jpeg_finish_compress.
  jpeg_mem_dest(&c, &out, &size);
  c.image_width = w;
  c.image_height = h;
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  // Derives its defaults from in_color_space and overwrites quality and sampling, so it must come
  // after the first and before the other two.
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 90, TRUE);
  // 4:2:2, as UVC cameras send it.
  c.comp_info[0].h_samp_factor = 2;
  // The default luma factors are 2 x 2, which is 4:2:0; 2 x 1 halves the chroma across but not
  // down.
  c.comp_info[0].v_samp_factor = 1;
  jpeg_start_compress(&c, TRUE);
  while (c.next_scanline < h) {
    JSAMPROW row = &rgb[size_t(c.next_scanline) * w * 3];
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  std::vector<uint8_t> jpeg(out, out + size);
  jpeg_destroy_compress(&c);
  // jpeg_destroy_compress leaves the malloc'd output to the caller, and its bytes have been copied
  // by now.
  free(out);
  if (huffman_tables) return jpeg;
  // Motion-JPEG cameras leave out the Huffman tables (DHT) and rely on the standard ones.
  std::vector<uint8_t> stripped(jpeg.begin(), jpeg.begin() + 2);
  size_t at = 2;
  // Walks the segments up to start of scan (0xDA). Coded data follows that one with no length to
  // step over, so the rest is copied in one piece.
  while (at + 4 <= jpeg.size() && jpeg[at] == 0xFF && jpeg[at + 1] != 0xDA) {
    // The length is big-endian and counts its own two bytes but not the marker: 00 1F means 31,
    // and the walk moves on by 33.
    size_t len = (size_t(jpeg[at + 2]) << 8) | jpeg[at + 3];
    if (jpeg[at + 1] != 0xC4)
      stripped.insert(stripped.end(), jpeg.begin() + long(at), jpeg.begin() + long(at + 2 + len));
    at += 2 + len;
  }
  stripped.insert(stripped.end(), jpeg.begin() + long(at), jpeg.end());
  return stripped;
}

}  // namespace

// The picture never changes, so each size is coded once: the fake then costs what a camera's
// own JPEG chip costs the computer, nothing.
const std::vector<uint8_t>& jpeg_picture(uint32_t w, uint32_t h, bool huffman_tables) {
  // Held while coding too, so a second thread asking for the same picture waits for it instead of
  // coding it again.
  static std::mutex mu;
  static std::map<std::tuple<uint32_t, uint32_t, bool>, std::vector<uint8_t>> coded;
  std::lock_guard<std::mutex> g(mu);
  auto key = std::make_tuple(w, h, huffman_tables);
  auto it = coded.find(key);
  // Adding to a std::map moves no existing entry and nothing is erased here, so the returned
  // reference stays good after the lock is gone.
  if (it == coded.end()) it = coded.emplace(key, encode_jpeg(w, h, huffman_tables)).first;
  return it->second;
}

namespace {

// The picture in a camera format; the bytes it takes.
size_t render(uint32_t fourcc, uint32_t w, uint32_t h, bool huffman, uint8_t* out, size_t room) {
  if (compressed(fourcc)) {
    const std::vector<uint8_t>& j = jpeg_picture(w, h, huffman);
    // Zero means the picture does not fit and nothing was written; read turns that into EINVAL.
    if (j.size() > room) return 0;
    std::memcpy(out, j.data(), j.size());
    return j.size();
  }
  size_t need = frame_bytes(fourcc, w, h);
  if (need > room) return 0;
  std::vector<uint8_t> rgb;
  rgb_picture(w, h, rgb);
  if (fourcc == V4L2_PIX_FMT_BGR24) {
    // BGR24 stores blue first, so the outer two bytes change places and green stays.
    for (size_t i = 0; i < size_t(w) * h; ++i) {
      out[i * 3] = rgb[i * 3 + 2];
      out[i * 3 + 1] = rgb[i * 3 + 1];
      out[i * 3 + 2] = rgb[i * 3];
    }
  } else if (fourcc == V4L2_PIX_FMT_YUYV) {
    for (uint32_t y = 0; y < h; ++y)
      for (uint32_t x = 0; x + 1 < w; x += 2) {
        int y0, u0, v0, y1, u1, v1;
        to_yuv(&rgb[(size_t(y) * w + x) * 3], y0, u0, v0);
        to_yuv(&rgb[(size_t(y) * w + x + 1) * 3], y1, u1, v1);
        // Two pixels share four bytes, Y0 U Y1 V, with the chroma averaged over the pair; the pair
        // at x = 2 of the first row starts at byte 4.
        uint8_t* q = out + (size_t(y) * w + x) * 2;
        q[0] = clamp8(y0);
        q[1] = clamp8((u0 + u1) / 2);
        q[2] = clamp8(y1);
        q[3] = clamp8((v0 + v1) / 2);
      }
  } else if (fourcc == V4L2_PIX_FMT_YUV420) {
    // The planes follow each other without gaps: at 320 x 240 luma takes 76800 bytes, cb starts
    // there, cr starts at 96000 and the picture ends at 115200.
    uint8_t* cb = out + size_t(w) * h;
    uint8_t* cr = cb + size_t(w / 2) * (h / 2);
    for (uint32_t y = 0; y < h; ++y)
      for (uint32_t x = 0; x < w; ++x) {
        int yy, u, v;
        to_yuv(&rgb[(size_t(y) * w + x) * 3], yy, u, v);
        out[size_t(y) * w + x] = clamp8(yy);
        // Chroma is taken from the top left pixel of each 2 x 2 block, not averaged.
        if (!(x & 1) && !(y & 1)) {
          cb[size_t(y / 2) * (w / 2) + x / 2] = clamp8(u);
          cr[size_t(y / 2) * (w / 2) + x / 2] = clamp8(v);
        }
      }
  }
  return need;
}

// Openings of one camera share its format, interval and controls, while buffers, queue and
// readiness belong to one Node. ioctl, read and wait_readable fail with ENODEV once the camera is
// unplugged, even on a Node opened before.
class Node final : public w32::avicap::VideoNode {
 public:
  explicit Node(std::shared_ptr<Camera> c) : c_(std::move(c)) {}
  ~Node() override { release(); }

  // Returns 0, or -1 with errno set, as the system call does. The camera's lock is held
  // throughout, so the private helpers called from here must not take it again.
  int ioctl(unsigned long request, void* arg) override {
    std::lock_guard<std::mutex> g(c_->mu);
    if (!c_->plugged) return fail(ENODEV);
    switch (request) {
      case VIDIOC_QUERYCAP: {
        auto* cap = static_cast<v4l2_capability*>(arg);
        *cap = v4l2_capability{};
        std::snprintf(reinterpret_cast<char*>(cap->driver), sizeof cap->driver, "uvcvideo");
        std::snprintf(reinterpret_cast<char*>(cap->card), sizeof cap->card, "%s", c_->card.c_str());
        std::snprintf(reinterpret_cast<char*>(cap->bus_info), sizeof cap->bus_info, "%s",
                      c_->bus.c_str());
        cap->version = 0x060100;
        // Exactly one way of reading is offered, streaming or read(); VIDIOC_REQBUFS and read
        // refuse the other.
        uint32_t caps = V4L2_CAP_VIDEO_CAPTURE | (c_->mmap ? V4L2_CAP_STREAMING : 0) |
                        (c_->mmap ? 0 : V4L2_CAP_READWRITE);
        cap->capabilities = caps | V4L2_CAP_DEVICE_CAPS;
        cap->device_caps = caps;
        return 0;
      }
      case VIDIOC_ENUM_FMT: {
        auto* f = static_cast<v4l2_fmtdesc*>(arg);
        // EINVAL for an index past the end is how a caller learns that the list is finished.
        if (f->type != V4L2_BUF_TYPE_VIDEO_CAPTURE || f->index >= c_->modes.size())
          return fail(EINVAL);
        uint32_t index = f->index;
        *f = v4l2_fmtdesc{};
        f->index = index;
        f->type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        f->pixelformat = c_->modes[index].fourcc;
        f->flags = compressed(f->pixelformat) ? V4L2_FMT_FLAG_COMPRESSED : 0;
        // The description is the fourcc's own four bytes; the precision stops there because no
        // terminating zero follows them.
        std::snprintf(reinterpret_cast<char*>(f->description), sizeof f->description, "%.4s",
                      reinterpret_cast<const char*>(&f->pixelformat));
        return 0;
      }
      case VIDIOC_ENUM_FRAMESIZES: {
        auto* fs = static_cast<v4l2_frmsizeenum*>(arg);
        const Mode* m = mode(fs->pixel_format);
        if (!m || fs->index >= m->sizes.size()) return fail(EINVAL);
        fs->type = V4L2_FRMSIZE_TYPE_DISCRETE;
        fs->discrete = {m->sizes[fs->index].first, m->sizes[fs->index].second};
        return 0;
      }
      case VIDIOC_ENUM_FRAMEINTERVALS: {
        auto* fi = static_cast<v4l2_frmivalenum*>(arg);
        const Mode* m = mode(fi->pixel_format);
        // The size must be one the mode lists exactly; unlike setting a format, nothing is rounded
        // to the nearest.
        if (!m || fi->index >= intervals_of(*m).size() ||
            std::find(m->sizes.begin(), m->sizes.end(), std::pair{fi->width, fi->height}) ==
                m->sizes.end())
          return fail(EINVAL);
        fi->type = V4L2_FRMIVAL_TYPE_DISCRETE;
        fi->discrete = intervals_of(*m)[fi->index];
        return 0;
      }
      case VIDIOC_G_FMT:
        fill(static_cast<v4l2_format*>(arg), c_->fourcc, c_->width, c_->height);
        return 0;
      case VIDIOC_TRY_FMT:
      case VIDIOC_S_FMT: {
        auto* f = static_cast<v4l2_format*>(arg);
        if (f->type != V4L2_BUF_TYPE_VIDEO_CAPTURE) return fail(EINVAL);
        // As UVC does: an unknown format becomes the first, a size the nearest the camera has.
        const Mode* m = mode(f->fmt.pix.pixelformat);
        if (!m) m = &c_->modes[0];
        auto best = m->sizes[0];
        // Squared distance in signed 64 bits, since unsigned subtraction would wrap. With 1280 x
        // 720 and 1920 x 1080 on offer, 1600 x 900 is 134800 from both, and the strict comparison
        // keeps the one listed first.
        auto distance = [&](std::pair<uint32_t, uint32_t> s) {
          int64_t dw = int64_t(s.first) - f->fmt.pix.width,
                  dh = int64_t(s.second) - f->fmt.pix.height;
          return dw * dw + dh * dh;
        };
        for (const auto& s : m->sizes)
          if (distance(s) < distance(best)) best = s;
        if (request == VIDIOC_S_FMT) {
          if (c_->busy) return fail(c_->busy);
          // The buffers were sized for the current format, so the reader must stream off and
          // request zero buffers before changing it. VIDIOC_TRY_FMT changes nothing and skips
          // these checks.
          if (streaming_ || !buffers_.empty()) return fail(EBUSY);
          ++c_->s_fmt_calls;
          c_->fourcc = m->fourcc;
          c_->width = best.first;
          c_->height = best.second;
          c_->interval = intervals_of(*m)[0];  // a new format starts at the default rate
        }
        // The answer carries the format and size settled on, which may differ from those asked
        // for, so callers must read it back.
        fill(f, m->fourcc, best.first, best.second);
        return 0;
      }
      case VIDIOC_G_PARM:
      case VIDIOC_S_PARM: {
        auto* p = static_cast<v4l2_streamparm*>(arg);
        if (p->type != V4L2_BUF_TYPE_VIDEO_CAPTURE) return fail(EINVAL);
        if (request == VIDIOC_S_PARM) {
          if (streaming_) return fail(EBUSY);
          ++c_->s_parm_calls;
          const v4l2_fract want = p->parm.capture.timeperframe;
          // Microseconds make the fractions comparable: asked for 1/25 (40000), with 1/30 (33333)
          // and 1/15 (66666) on offer, 1/30 wins. A zero denominator counts as 0 and so picks the
          // shortest interval.
          auto us = [](const v4l2_fract& f) {
            return f.denominator ? int64_t(f.numerator) * 1000000 / f.denominator : 0;
          };
          const Mode* m = mode(c_->fourcc);
          const std::vector<v4l2_fract>& offered = m ? intervals_of(*m) : c_->intervals;
          v4l2_fract best = offered[0];
          for (const v4l2_fract& f : offered)
            if (std::llabs(us(f) - us(want)) < std::llabs(us(best) - us(want))) best = f;
          c_->interval = best;
        }
        p->parm.capture = v4l2_captureparm{};
        p->parm.capture.capability = V4L2_CAP_TIMEPERFRAME;
        p->parm.capture.timeperframe = c_->interval;
        return 0;
      }
      case VIDIOC_REQBUFS: {
        auto* r = static_cast<v4l2_requestbuffers*>(arg);
        if (!c_->mmap || r->memory != V4L2_MEMORY_MMAP) return fail(EINVAL);
        if (streaming_) return fail(EBUSY);
        // A count of zero only frees the buffers, so it works even while the camera is set busy;
        // the value of busy is itself the errno returned.
        if (r->count && c_->busy) return fail(c_->busy);
        // Ends the life of the old buffers, and with them any pointer map gave out.
        buffers_.clear();
        queue_.clear();
        // Asking for more than four yields four; the caller must use the count written back.
        r->count = std::min<uint32_t>(r->count, 4);
        for (uint32_t i = 0; i < r->count; ++i)
          buffers_.emplace_back(frame_bytes(c_->fourcc, c_->width, c_->height));
        return 0;
      }
      case VIDIOC_QUERYBUF:
      case VIDIOC_QBUF: {
        auto* b = static_cast<v4l2_buffer*>(arg);
        if (b->index >= buffers_.size()) return fail(EINVAL);
        b->length = static_cast<uint32_t>(buffers_[b->index].size());
        b->m.offset = b->index * kOffsetStep;
        if (request == VIDIOC_QBUF) queue_.push_back(b->index);
        return 0;
      }
      case VIDIOC_DQBUF: {
        auto* b = static_cast<v4l2_buffer*>(arg);
        if (!streaming_) return fail(EINVAL);
        // EAGAIN covers both no picture waited for and no buffer queued to put it in. A successful
        // wait_readable is good for one dequeue.
        if (ready_ == 0 || queue_.empty()) return fail(EAGAIN);
        --ready_;
        uint32_t i = queue_.front();
        // The buffer leaves the queue here and is not filled again until the caller queues it.
        queue_.pop_front();
        std::vector<uint8_t>& buf = buffers_[i];
        b->index = i;
        b->flags = V4L2_BUF_FLAG_MAPPED;
        b->sequence = static_cast<uint32_t>(c_->frames++);
        // The call still succeeds for a damaged picture; only the error flag and the short length
        // tell. It returns before the truncation step, so it uses up none of truncated_jpegs.
        if (c_->damaged_buffers > 0) {
          --c_->damaged_buffers;
          std::fill(buf.begin(), buf.end(), 0xEE);
          b->flags |= V4L2_BUF_FLAG_ERROR;
          b->bytesused = static_cast<uint32_t>(buf.size() / 3);
          return 0;
        }
        b->bytesused = static_cast<uint32_t>(render(
            c_->fourcc, c_->width, c_->height, !c_->jpeg_without_huffman, buf.data(), buf.size()));
        if (compressed(c_->fourcc) && c_->truncated_jpegs > 0) {
          // Packets lost at the end: the picture stops halfway, without its end marker.
          --c_->truncated_jpegs;
          b->bytesused /= 2;
        }
        return 0;
      }
      case VIDIOC_STREAMON:
        if (buffers_.empty()) return fail(EINVAL);
        if (c_->busy) return fail(c_->busy);
        // Only raw formats are held to the limit: with a bandwidth of 1000000, YUYV at 1280 x 720
        // needs 1843200 bytes and is refused, while MJPEG at that size starts.
        if (!compressed(c_->fourcc) &&
            frame_bytes(c_->fourcc, c_->width, c_->height) > c_->bandwidth)
          return fail(ENOSPC);
        ++c_->streamons;
        streaming_ = true;
        return 0;
      case VIDIOC_STREAMOFF:
        streaming_ = false;
        // The buffers and their mappings survive, but all of them must be queued again before a
        // new start can deliver pictures.
        queue_.clear();
        return 0;
      case VIDIOC_QUERYCTRL:
        return query_control(static_cast<v4l2_queryctrl*>(arg));
      case VIDIOC_QUERYMENU: {
        auto* m = static_cast<v4l2_querymenu*>(arg);
        // Entry 2 is a gap in the menu: it gives EINVAL although the control's maximum is 3, so a
        // caller has to skip it and go on. Setting the control to 2 is refused as well.
        static const char* const kNames[] = {"Disabled", "50 Hz", nullptr, "Auto"};
        if (m->id != V4L2_CID_POWER_LINE_FREQUENCY || m->index > 3 || !kNames[m->index])
          return fail(EINVAL);
        std::snprintf(reinterpret_cast<char*>(m->name), sizeof m->name, "%s", kNames[m->index]);
        return 0;
      }
      case VIDIOC_G_CTRL:
      case VIDIOC_S_CTRL: {
        auto* c = static_cast<v4l2_control*>(arg);
        int* v = value_of(c->id);
        if (!v) return fail(EINVAL);
        if (request == VIDIOC_G_CTRL) {
          c->value = *v;
          return 0;
        }
        // Matches the inactive flag query_control reports while automatic white balance is on;
        // reading the value still works.
        if (c->id == V4L2_CID_WHITE_BALANCE_TEMPERATURE && c_->auto_white) return fail(EACCES);
        if (c->id == V4L2_CID_BRIGHTNESS && c_->brightness_locked) return fail(EINVAL);
        if (c->id == V4L2_CID_POWER_LINE_FREQUENCY && (c->value == 2 || c->value > 3))
          return fail(EINVAL);
        *v = c->value;
        return 0;
      }
      default:
        return fail(ENOTTY);
    }
  }

  ssize_t read(void* buffer, size_t n) override {
    std::lock_guard<std::mutex> g(c_->mu);
    if (!c_->plugged) return fail(ENODEV);
    if (c_->mmap) return fail(EINVAL);
    if (ready_ == 0) return fail(EAGAIN);
    --ready_;
    // The picture is used up and counted before it is drawn, so a buffer too small for it loses
    // that picture.
    ++c_->frames;
    size_t got = render(c_->fourcc, c_->width, c_->height, !c_->jpeg_without_huffman,
                        static_cast<uint8_t*>(buffer), n);
    if (!got) return fail(EINVAL);
    return static_cast<ssize_t>(got);
  }

  // Hands out the buffer's own storage, so later pictures appear through the same pointer. It
  // stays valid until the next accepted VIDIOC_REQBUFS or the end of the Node, which is why unmap
  // has nothing to do.
  void* map(size_t length, int64_t offset) override {
    std::lock_guard<std::mutex> g(c_->mu);
    size_t i = static_cast<size_t>(offset) / kOffsetStep;
    if (i >= buffers_.size() || length > buffers_[i].size()) return MAP_FAILED;
    return buffers_[i].data();
  }
  void unmap(void*, size_t) override {}

  // Returns 1 for a picture, 0 for none and -1 with errno, like poll. The cases without a picture
  // return at once instead of sitting out the timeout.
  int wait_readable(int timeout_ms) override {
    std::unique_lock<std::mutex> g(c_->mu);
    if (!c_->plugged) return fail(ENODEV);  // poll's POLLHUP | POLLERR, as the real node says
    if (c_->mmap && !streaming_) return 0;
    if (c_->warming_up) return 0;
    // A picture already waited for but not yet taken is reported again without further pacing.
    if (c_->paced && !ready_) {
      // The next picture is due one frame interval after the last one.
      const auto period = std::chrono::microseconds(c_->interval.denominator
                                                        ? int64_t(c_->interval.numerator) *
                                                              1000000 / c_->interval.denominator
                                                        : 33333);
      const auto now = std::chrono::steady_clock::now();
      // With a 33 ms period and the last picture at 100, one asked for at 150 is due at 133 and
      // comes at once, and the next stays due at 166. Asked for at 200, it is over a period late,
      // so the rhythm restarts from 200.
      auto due = last_picture_ + period;
      if (due < now - period) due = now;  // a camera does not make up for the pictures it lost
      if (due > now) {
        if (due - now > std::chrono::milliseconds(std::max(timeout_ms, 0))) return 0;
        // Sleeping without the lock lets other calls, unplug among them, go ahead; hence plugged
        // is checked again afterwards.
        g.unlock();
        std::this_thread::sleep_until(due);
        g.lock();
        if (!c_->plugged) return fail(ENODEV);
      }
      // Stores the due time, not the time of waking, so late wake-ups do not add up to a slower
      // rate.
      last_picture_ = due;
    }
    ready_ = 1;  // a new picture each time it is waited for
    return 1;
  }
  int fd() const override { return -1; }

 private:
  // Spaces the offsets that name buffers: buffer 2 is given 33554432, and map divides that back to
  // 2. The offset is a label, not a position in memory.
  static constexpr int64_t kOffsetStep = 1 << 24;

  // A mode's own list wins over the camera's. Callers take entry 0 as the default, so the list
  // chosen must not be empty.
  const std::vector<v4l2_fract>& intervals_of(const Mode& m) const {
    return m.intervals.empty() ? c_->intervals : m.intervals;
  }

  const Mode* mode(uint32_t fourcc) const {
    for (const Mode& m : c_->modes)
      if (m.fourcc == fourcc) return &m;
    return nullptr;
  }

  void fill(v4l2_format* f, uint32_t fourcc, uint32_t w, uint32_t h) const {
    f->type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    f->fmt.pix = v4l2_pix_format{};
    f->fmt.pix.width = w;
    f->fmt.pix.height = h;
    f->fmt.pix.pixelformat = fourcc;
    f->fmt.pix.field = V4L2_FIELD_NONE;
    f->fmt.pix.colorspace = V4L2_COLORSPACE_SRGB;
    // With sizes_left_zero both fields stay 0, and the reader has to work out row and picture size
    // from the format.
    if (!c_->sizes_left_zero) {
      f->fmt.pix.bytesperline = static_cast<uint32_t>(bytes_per_line(fourcc, w));
      f->fmt.pix.sizeimage = static_cast<uint32_t>(frame_bytes(fourcc, w, h));
    }
  }

  int* value_of(uint32_t id) {
    switch (id) {
      case V4L2_CID_BRIGHTNESS:
        return &c_->brightness;
      case V4L2_CID_AUTO_WHITE_BALANCE:
        return &c_->auto_white;
      case V4L2_CID_WHITE_BALANCE_TEMPERATURE:
        return &c_->temperature;
      case V4L2_CID_POWER_LINE_FREQUENCY:
        return &c_->power_line;
      default:
        return nullptr;
    }
  }

  int query_control(v4l2_queryctrl* q) {
    static const uint32_t kIds[] = {V4L2_CID_BRIGHTNESS, V4L2_CID_AUTO_WHITE_BALANCE,
                                    V4L2_CID_WHITE_BALANCE_TEMPERATURE,
                                    V4L2_CID_POWER_LINE_FREQUENCY};
    uint32_t id = q->id;
    if (id & V4L2_CTRL_FLAG_NEXT_CTRL) {
      id &= ~V4L2_CTRL_FLAG_NEXT_CTRL;
      uint32_t next = 0;
      // Finds the smallest id above the given one, so kIds need not be sorted: power line
      // frequency comes before white balance temperature here. Starting from 0 gives the lowest
      // id, and EINVAL follows the highest.
      for (uint32_t k : kIds)
        if (k > id && (!next || k < next)) next = k;
      if (!next) return fail(EINVAL);
      id = next;
    }
    *q = v4l2_queryctrl{};
    q->id = id;
    q->step = 1;
    const char* name = nullptr;
    switch (id) {
      case V4L2_CID_BRIGHTNESS:
        name = "Brightness";
        q->type = V4L2_CTRL_TYPE_INTEGER;
        q->maximum = 255;
        q->default_value = 128;
        break;
      case V4L2_CID_AUTO_WHITE_BALANCE:
        name = "White Balance, Automatic";
        q->type = V4L2_CTRL_TYPE_BOOLEAN;
        q->maximum = 1;
        q->default_value = 1;
        break;
      case V4L2_CID_WHITE_BALANCE_TEMPERATURE:
        name = "White Balance Temperature";
        q->type = V4L2_CTRL_TYPE_INTEGER;
        q->minimum = 2800;
        q->maximum = 6500;
        q->default_value = 4600;
        if (c_->auto_white) q->flags = V4L2_CTRL_FLAG_INACTIVE;
        break;
      case V4L2_CID_POWER_LINE_FREQUENCY:
        name = "Power Line Frequency";
        q->type = V4L2_CTRL_TYPE_MENU;
        q->maximum = 3;
        q->default_value = 1;
        break;
      default:
        return fail(EINVAL);
    }
    std::snprintf(reinterpret_cast<char*>(q->name), sizeof q->name, "%s", name);
    return 0;
  }

  void release() {
    std::lock_guard<std::mutex> g(c_->mu);
    buffers_.clear();
    queue_.clear();
    streaming_ = false;
  }

  std::shared_ptr<Camera> c_;
  // The inner vectors are not resized between buffer requests, so their data pointers can be
  // handed out by map.
  std::vector<std::vector<uint8_t>> buffers_;
  std::deque<uint32_t> queue_;
  bool streaming_ = false;
  int ready_ = 0;
  std::chrono::steady_clock::time_point last_picture_{};
};

}  // namespace

// Red rises to the right and green downwards, each from 16 to 239: at width 320, x = 160 gives 16
// + 111 = 127 and x = 319 gives 239. A side of one pixel would divide by zero, so it gets 16.
void colour_at(int x, int y, int width, int height, uint8_t rgb[3]) {
  rgb[0] = static_cast<uint8_t>(width > 1 ? 16 + x * 223 / (width - 1) : 16);
  rgb[1] = static_cast<uint8_t>(height > 1 ? 16 + y * 223 / (height - 1) : 16);
  rgb[2] = kBlue;
}

// Needs at least one mode with at least one size; the first of each becomes the current format.
// The interval is left as Camera sets it, not taken from the mode.
std::shared_ptr<Camera> make_camera(std::vector<Mode> modes) {
  auto c = std::make_shared<Camera>();
  c->modes = std::move(modes);
  c->fourcc = c->modes[0].fourcc;
  c->width = c->modes[0].sizes[0].first;
  c->height = c->modes[0].sizes[0].second;
  return c;
}

std::shared_ptr<Camera> make_hd_camera() {
  auto c = make_camera({{V4L2_PIX_FMT_YUYV, {{1280, 720}, {1920, 1080}}, {{1, 10}, {1, 5}}},
                        {V4L2_PIX_FMT_MJPEG, {{1280, 720}, {1920, 1080}}, {{1, 30}, {1, 15}}}});
  c->card = "Fake HD Camera";
  // Set by hand to the first YUYV interval, since make_camera does not look at the modes'
  // intervals.
  c->interval = {1, 10};
  return c;
}

std::unique_ptr<w32::avicap::VideoNode> open_node(std::shared_ptr<Camera> camera) {
  return std::make_unique<Node>(std::move(camera));
}

void Directory::plug(const std::string& node, std::shared_ptr<Camera> camera, std::string by_id) {
  {
    std::lock_guard<std::mutex> g(camera->mu);
    // Only a camera that was unplugged starts afresh; plugging in one that still has power, say
    // under a second node, keeps its format.
    if (!camera->plugged) {
      // Power comes back: the camera starts again in its first format.
      const Mode& first = camera->modes[0];
      camera->fourcc = first.fourcc;
      camera->width = first.sizes[0].first;
      camera->height = first.sizes[0].second;
      camera->interval = first.intervals.empty() ? camera->intervals[0] : first.intervals[0];
    }
    camera->plugged = true;
  }
  {
    std::lock_guard<std::mutex> g(mu_);
    // Replaces any entry of that name, which also clears an error set by fail_open.
    nodes_[node] = Entry{std::move(camera), std::move(by_id), 0};
  }
  // Called with both locks released, so a listener that asks the directory for its nodes does not
  // deadlock.
  w32::avicap::devices_changed();
}

void Directory::unplug(const std::string& node) {
  {
    std::lock_guard<std::mutex> g(mu_);
    auto it = nodes_.find(node);
    if (it == nodes_.end()) return;
    {
      std::lock_guard<std::mutex> cg(it->second.camera->mu);
      // Marked on the camera and not just in the table, so Nodes already open start to fail; they
      // keep the Camera alive through their shared pointer.
      it->second.camera->plugged = false;
    }
    // The camera's lock is released first, because erasing may destroy the last reference to the
    // camera and its mutex with it.
    nodes_.erase(it);
  }
  w32::avicap::devices_changed();
}

void Directory::fail_open(const std::string& node, int error) {
  std::lock_guard<std::mutex> g(mu_);
  // Creates the entry if there is none, so nodes lists it though it has no camera. Setting 0 lifts
  // the error, and nothing is announced either way.
  nodes_[node].open_error = error;
}

std::vector<std::string> Directory::nodes() {
  std::lock_guard<std::mutex> g(mu_);
  std::vector<std::string> out;
  for (const auto& [path, e] : nodes_) out.push_back(path);
  return out;
}

std::unique_ptr<w32::avicap::VideoNode> Directory::open(const std::string& path) {
  std::lock_guard<std::mutex> g(mu_);
  for (const auto& [node, e] : nodes_) {
    if (path != node && (e.by_id.empty() || path != e.by_id)) continue;
    // Checked before the camera, so an entry made by fail_open alone reports its own error and not
    // ENOENT.
    if (e.open_error) {
      errno = e.open_error;
      return nullptr;
    }
    if (!e.camera) break;
    return open_node(e.camera);
  }
  errno = ENOENT;
  return nullptr;
}

std::string Directory::stable_name(const std::string& node) {
  std::lock_guard<std::mutex> g(mu_);
  auto it = nodes_.find(node);
  // Empty both for an unknown node and for one plugged in without a by_id name.
  return it == nodes_.end() ? std::string() : it->second.by_id;
}

ScopedDirectory::ScopedDirectory() : dir_(std::make_shared<Directory>()) {
  w32::avicap::set_node_directory(dir_);
}
ScopedDirectory::~ScopedDirectory() {
  // Passes null instead of the directory set before, so these scopes must not be nested.
  w32::avicap::set_node_directory(nullptr);
}

}  // namespace fakecam
