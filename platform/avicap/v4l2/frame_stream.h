/*
 * The pictures of a V4L2 node as they arrive: mmap streaming buffers when the device has
 * them, else read(). Whatever waits, the newest picture wins, so a slow reader sees the
 * present rather than a backlog; buffers the driver flags as damaged are handed back unseen.
 */
#ifndef W32_AVICAP_V4L2_FRAME_STREAM_H
#define W32_AVICAP_V4L2_FRAME_STREAM_H

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "avicap/v4l2/video_node.h"

namespace w32::avicap {

class FrameStream {
 public:
  FrameStream(VideoNode& node, bool streaming_io) : node_(node), streaming_io_(streaming_io) {}
  FrameStream(const FrameStream&) = delete;
  FrameStream& operator=(const FrameStream&) = delete;
  ~FrameStream() { stop(); }

  // Whether pictures still have to be started (streaming I/O, not yet on).
  bool needs_start() const { return streaming_io_ && !on_; }
  bool on() const { return on_; }
  // Buffers requested, mapped and queued and the stream on; false (errno set, nothing left
  // allocated) when the device refuses.
  bool start();
  void stop();
  // The newest waiting picture, up to wait_ms of real time, into raw (grown to fit): its byte
  // count, 0 when none came. error is the errno of a failure, 0 when there was none.
  size_t read_newest(uint32_t wait_ms, std::vector<uint8_t>& raw, int& error);

 private:
  struct MappedBuffer {
    void* address = MAP_FAILED;
    size_t length = 0;
  };
  void release();

  VideoNode& node_;
  bool streaming_io_;
  bool on_ = false;
  std::vector<MappedBuffer> buffers_;
  std::vector<uint8_t> spare_;
};

}  // namespace w32::avicap

#endif
