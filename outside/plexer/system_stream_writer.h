/*
 * The MPEG-1 system stream writer: libavformat's "mpeg" muxer over an I/O context whose only
 * way out is the block file writer.
 *
 * The muxer packs and interleaves; this class announces the tracks, feeds it access units on
 * the 90 kHz clock and ends the stream with the ISO 11172 end code, which the muxer leaves out.
 * Once a block write fails, everything after it is dropped: a stream with a hole is worse than
 * a stream that ends early.
 */
#ifndef PLEXER_SYSTEM_STREAM_WRITER_H
#define PLEXER_SYSTEM_STREAM_WRITER_H

#include <memory>

#include "audio_track.h"
#include "fifokit/fifokit.h"
#include "video_track.h"

struct AVFormatContext;
struct AVIOContext;
struct AVPacket;

namespace plexer {

class SystemStreamWriter {
 public:
  // Either format may be null (that track is absent), not both. Null when the muxer does not
  // take the tracks.
  static std::unique_ptr<SystemStreamWriter> open(LFile* file, const VideoFormat* video,
                                                  const AudioFormat* audio);
  ~SystemStreamWriter();
  SystemStreamWriter(const SystemStreamWriter&) = delete;
  SystemStreamWriter& operator=(const SystemStreamWriter&) = delete;

  void write_video(AccessUnit& unit) { write(unit, video_index_); }
  void write_audio(AccessUnit& unit) { write(unit, audio_index_); }
  // Flushes the muxer and writes the end code. The file itself stays open.
  void finish();
  bool failed() const { return failed_; }

 private:
  SystemStreamWriter() = default;
  void write(AccessUnit& unit, int index);
  static int write_out(void* self, uint8_t* data, int size);

  LFile* file_ = nullptr;
  AVFormatContext* mux_ = nullptr;
  AVIOContext* io_ = nullptr;
  AVPacket* packet_ = nullptr;
  int video_index_ = -1;
  int audio_index_ = -1;
  bool header_written_ = false;
  bool failed_ = false;
};

}  // namespace plexer

#endif
