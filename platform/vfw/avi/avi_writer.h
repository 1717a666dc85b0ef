/*
 * The capture file: an AVI of video in the capture format, uncompressed or coded by a
 * compressor (the capture service's, over the compressor table), and, when sound is captured,
 * PCM audio, written with libavformat while the capture runs. Past 1 GiB the file goes on as an
 * OpenDML (AVI 2.0) file, so a long capture stays one file that players read to its end.
 *
 * Video frame i is written at time i frame periods, so a frame the capture had to drop leaves
 * its slot empty and the file's timing stays true; audio follows at its byte rate.
 */
#ifndef W32_VFW_AVI_AVI_WRITER_H
#define W32_VFW_AVI_AVI_WRITER_H

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "w32/mmsystem.h"

namespace w32::vfw {

// How the pictures of an uncompressed stream lie in memory: RGB as bottom-up DIB rows, YUV
// 4:2:0 as its three planes (I420: Y, U, V; YV12: Y, V, U).
enum class AviPicture { Rgb24, Rgb555, I420, Yv12 };

struct AviVideo {
  int width = 0, height = 0;
  AviPicture picture = AviPicture::Rgb24;
};

// A coded video stream: the codec (an AVCodecID), the FOURCC written and the codec's header.
struct VideoCoding {
  int codec = 0;
  uint32_t fourcc = 0;
  std::vector<uint8_t> extradata;
};

class AviWriter {
 public:
  // Null when the file cannot be created or the formats cannot be stored.
  static std::unique_ptr<AviWriter> create(const std::filesystem::path& host_path,
                                           const AviVideo& video, uint32_t us_per_frame,
                                           const WAVEFORMATEX* audio,
                                           const VideoCoding* coding = nullptr);
  virtual ~AviWriter() = default;
  // A picture (or a coded frame, of which only key frames can start playback).
  virtual bool write_video(uint64_t frame_index, const uint8_t* data, size_t size,
                           bool key_frame = true) = 0;
  virtual bool write_audio(const uint8_t* data, size_t size) = 0;
  // Whether the disk (and the process's file-size limit) still has room for that many more
  // bytes and for the index the file needs at its end. A capture stops while this holds, so
  // that a full disk still leaves a closed file that players know the length of.
  virtual bool has_room(size_t next_bytes) = 0;
  // Writes the index and closes the file; false when anything failed along the way.
  virtual bool finish() = 0;
};

}  // namespace w32::vfw

#endif
