/*
 * See frame_stream.h.
 */
#include "avicap/v4l2/frame_stream.h"

#include <linux/videodev2.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "avicap/v4l2/v4l2_io.h"

namespace w32::avicap {
namespace {

// STREAMON and STREAMOFF take the buffer type by address, so it needs storage of its own.
int capture_type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
constexpr uint32_t kBuffers = 4;

}  // namespace

bool FrameStream::start() {
  if (!needs_start()) return true;
  v4l2_requestbuffers req{};
  req.count = kBuffers;
  req.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  req.memory = V4L2_MEMORY_MMAP;
  bool ok = xioctl(node_, VIDIOC_REQBUFS, &req) == 0;
  // A driver may grant fewer buffers than asked; a grant of none still succeeds and leaves no
  // errno, so one is set here.
  if (ok && req.count == 0) {
    errno = ENOMEM;
    ok = false;
  }
  // Every address begins as MAP_FAILED, which lets release() skip the buffers not yet mapped when
  // a later step fails.
  if (ok) buffers_.assign(req.count, MappedBuffer{});
  for (uint32_t i = 0; ok && i < req.count; ++i) {
    v4l2_buffer b{};
    b.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    b.memory = V4L2_MEMORY_MMAP;
    b.index = i;
    ok = xioctl(node_, VIDIOC_QUERYBUF, &b) == 0;
    if (!ok) break;
    buffers_[i].length = b.length;
    buffers_[i].address = node_.map(b.length, b.m.offset);
    ok = buffers_[i].address != MAP_FAILED && xioctl(node_, VIDIOC_QBUF, &b) == 0;
  }
  if (ok) ok = xioctl(node_, VIDIOC_STREAMON, &capture_type) == 0;
  if (!ok) {
    // The calls in release() can overwrite errno, and the camera picks its fallback formats by it
    // (ENOSPC).
    int error = errno;
    release();
    errno = error;
    return false;
  }
  on_ = true;
  return true;
}

void FrameStream::stop() {
  if (on_) {
    xioctl(node_, VIDIOC_STREAMOFF, &capture_type);
    on_ = false;
  }
  release();
}

// Unmaps first, because a driver may refuse to free buffers that are still mapped; the request
// with count 0 then frees them.
void FrameStream::release() {
  for (MappedBuffer& b : buffers_)
    if (b.address != MAP_FAILED) node_.unmap(b.address, b.length);
  if (!buffers_.empty()) {
    v4l2_requestbuffers req{};
    req.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    req.memory = V4L2_MEMORY_MMAP;
    xioctl(node_, VIDIOC_REQBUFS, &req);
  }
  buffers_.clear();
}

size_t FrameStream::read_newest(uint32_t wait_ms, std::vector<uint8_t>& raw, int& error) {
  error = 0;
  int ready = node_.wait_readable(static_cast<int>(wait_ms));
  if (ready < 0) error = errno;
  if (ready <= 0) return 0;
  if (streaming_io_) {
    v4l2_buffer newest{};
    bool got = false;
    // Bounds the draining when pictures arrive as fast as they are taken: 4 buffers give at most
    // 20 rounds.
    for (size_t guard = 0; guard < 4 * buffers_.size() + 4; ++guard) {
      v4l2_buffer b{};
      b.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
      b.memory = V4L2_MEMORY_MMAP;
      if (xioctl(node_, VIDIOC_DQBUF, &b) != 0) {
        if (errno != EAGAIN) error = errno;
        break;
      }
      if (b.index >= buffers_.size()) continue;
      if (b.flags & V4L2_BUF_FLAG_ERROR) {
        // A picture damaged on its way (lost USB packets): never shown.
        xioctl(node_, VIDIOC_QBUF, &b);
        continue;
      }
      // The older picture goes back to the driver only once a newer one is held.
      if (got) xioctl(node_, VIDIOC_QBUF, &newest);
      newest = b;
      got = true;
    }
    if (!got || error) return 0;
    size_t bytes = std::min<size_t>(newest.bytesused, buffers_[newest.index].length);
    // raw never shrinks, so only the returned count tells how long the picture is.
    raw.resize(std::max(raw.size(), bytes));
    std::memcpy(raw.data(), buffers_[newest.index].address, bytes);
    // Queued again only after the copy, since the driver may then overwrite it.
    xioctl(node_, VIDIOC_QBUF, &newest);
    return bytes;
  }
  size_t bytes = 0;
  for (int guard = 0; guard < 16; ++guard) {
    // Reading into the spare keeps the last good picture in raw when a further read fails or finds
    // nothing.
    spare_.resize(raw.size());
    ssize_t n = node_.read(spare_.data(), spare_.size());
    if (n <= 0) {
      if (n < 0 && errno != EAGAIN) error = errno;
      break;
    }
    std::swap(raw, spare_);
    bytes = static_cast<size_t>(n);
    if (node_.wait_readable(0) <= 0) break;
  }
  return error ? 0 : bytes;
}

}  // namespace w32::avicap
