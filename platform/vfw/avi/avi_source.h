/*
 * A media file opened for reading through libavformat: its streams and its packets in file
 * order. The AVI file library reads AVI files only, through the AVI demuxer; the media window
 * reads any of the containers of today's cameras and players (AVI, MPEG program streams,
 * Matroska and WebM, MP4 and QuickTime, ...). Files come from anywhere (a capture of ours,
 * another program, a damaged disk), so opening refuses a file with no stream of a size and
 * rate that make sense, and reading stops at the first damaged packet instead of guessing.
 */
#ifndef W32_VFW_AVI_AVI_SOURCE_H
#define W32_VFW_AVI_AVI_SOURCE_H

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "w32/types.h"

struct AVFormatContext;
struct AVPacket;
struct AVStream;
struct AVIOContext;

namespace w32::vfw {

// The largest picture the library accepts; anything larger is a damaged header.
constexpr int kMaxFrameSide = 4096;

// Bytes being read by a source opened over memory.
struct MemoryInput {
  const uint8_t* data;
  size_t size;
  size_t pos;
};

// Which demuxers may read a file.
enum class Containers { Avi, Media };

class AviSource {
 public:
  // Null with *error set (AVIERR_FILEOPEN, AVIERR_FILEREAD, AVIERR_BADFORMAT) on failure.
  static std::unique_ptr<AviSource> open_file(const std::filesystem::path& host_path,
                                              HRESULT* error, Containers c = Containers::Avi);
  // The same over bytes in memory (the fuzz target); the bytes must outlive the source.
  static std::unique_ptr<AviSource> open_memory(const uint8_t* data, size_t size, HRESULT* error,
                                                Containers c = Containers::Avi);
  // The demuxer's name ("avi", "matroska,webm", ...).
  const char* container() const;
  ~AviSource();
  AviSource(const AviSource&) = delete;
  AviSource& operator=(const AviSource&) = delete;

  AVFormatContext* context() const { return ctx_; }
  // The lavf index of the nth stream of the type (streamtypeVIDEO, streamtypeAUDIO, 0 = any),
  // or -1.
  int find_stream(DWORD type, long nth) const;
  AVStream* stream(int index) const;
  // The stream type FOURCC of a stream.
  DWORD type_of(int index) const;
  // Frames (video) or blocks (audio) the stream holds, as its header or index says; 0 unknown.
  int64_t length_of(int index) const;

  // The next packet in file order; false at the end or at a damaged packet.
  bool read(AVPacket* packet);
  // Back to the first packet.
  bool rewind();
  // To the key frame of a stream at or before a time stamp (in the stream's time base).
  bool seek_before(int index, int64_t pts);

 private:
  AviSource() = default;
  bool open(HRESULT* error, Containers c);
  bool usable_stream(int index) const;

  AVFormatContext* ctx_ = nullptr;
  AVIOContext* memory_io_ = nullptr;
  MemoryInput memory_{};
};

}  // namespace w32::vfw

#endif
