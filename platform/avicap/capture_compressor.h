/*
 * The compression of a capture: each picture of the capture format coded by the compressor
 * chosen in the "Video Compression" dialog, on the capture thread, before it goes into the
 * AVI file. An MJPEG camera's own JPEG of a picture at the captured size goes into an MJPG
 * capture as the camera sent it: nothing is decoded or coded again.
 *
 * The coded frames come out in the order the pictures went in, each with the slot of its
 * picture, so a dropped slot stays empty in the file exactly as with full frames.
 */
#ifndef W32_AVICAP_CAPTURE_COMPRESSOR_H
#define W32_AVICAP_CAPTURE_COMPRESSOR_H

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "avicap/video_format.h"
#include "vfw/internal.h"

namespace w32::avicap {

// The compression a capture window captures with; handler 0 is full frames.
struct CaptureCompression {
  DWORD handler = 0;
  vfw::CompressorSettings settings;
};

class CaptureCompressor {
 public:
  // A coded frame for the file: the slot of its picture, its bytes, and whether it is a key frame.
  using Sink = std::function<bool(uint64_t slot, const uint8_t* data, size_t size, bool key)>;

  // Null when the compression is full frames, or its compressor is not installed or cannot
  // take the format.
  static std::unique_ptr<CaptureCompressor> create(const CaptureCompression& c,
                                                   const VideoFormat& format,
                                                   uint32_t us_per_frame);
  virtual ~CaptureCompressor() = default;
  // How the file describes the coded stream.
  virtual const vfw::VideoCoding& coding() const = 0;
  // One picture of the capture format (camera_jpeg: the camera's JPEG of it, or empty).
  // False when the codec or the sink failed.
  virtual bool compress(uint64_t slot, const uint8_t* picture,
                        const std::vector<uint8_t>& camera_jpeg, const Sink& sink) = 0;
  // Whatever the codec still holds, at the end of the capture.
  virtual bool finish(const Sink& sink) = 0;
  // Whether a camera's own JPEG of a picture is what this compressor writes for it.
  virtual bool takes_camera_jpeg() const = 0;
};

}  // namespace w32::avicap

#endif
