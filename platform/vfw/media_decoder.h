/*
 * What the media window plays: the first video stream of a media file (any container
 * libavformat reads, see avi_source.h) decoded into 32-bit top-down pictures and its first
 * audio stream as PCM that wave output takes (8 or 16 bits, one or two channels), read in file
 * order as playback time advances.
 */
#ifndef W32_VFW_MEDIA_DECODER_H
#define W32_VFW_MEDIA_DECODER_H

#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "vfw/avi/avi_source.h"
#include "w32/mmsystem.h"

struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace w32::vfw {

class MediaDecoder {
 public:
  // Null when the file is no media file, has no decodable video, or is damaged before its
  // first picture; *why (when given) then says which, in words for the user.
  static std::unique_ptr<MediaDecoder> open(const std::filesystem::path& host_path,
                                            std::string* why = nullptr);
  // The same over bytes in memory (the fuzz target); the bytes must outlive the decoder.
  static std::unique_ptr<MediaDecoder> open_memory(const uint8_t* data, size_t size);
  ~MediaDecoder();

  int width() const { return width_; }
  int height() const { return height_; }
  // Frames per second as the file states it, and the length in frames.
  double rate() const { return rate_; }
  long length() const { return length_; }
  bool has_audio() const { return audio_index_ >= 0; }
  const WAVEFORMATEX& audio_format() const { return wave_; }

  // Decodes up to the picture showing at frame position pos (the last one at or before it);
  // false at the end of the file. The picture stays valid until the next call.
  bool advance_to(long pos);
  const std::vector<uint32_t>& picture() const { return picture_; }
  long picture_frame() const { return shown_; }
  // Reads ahead until the sound decoded so far reaches `ms` of play time (or the file ends,
  // or enough pictures wait), so that wave output never starves between pictures.
  void read_audio_until(uint64_t ms);
  // Takes the sound decoded so far (the reader keeps it until asked).
  std::string take_audio();
  // Back to the start (pos 0) or, for a seek, to a frame: the picture there is decoded.
  bool seek(long pos);
  bool at_end() const { return eof_ && waiting_.empty(); }

 private:
  MediaDecoder() = default;
  static std::unique_ptr<MediaDecoder> start(std::unique_ptr<MediaDecoder> d, std::string* why);
  bool read_one();  // one packet through its decoder; false at the end
  bool take_picture(AVFrame* f, long frame);
  void drop_waiting();
  void restart();  // nothing decoded, nothing waiting
  void add_audio(AVFrame* f);
  long frame_of(int64_t pts) const;

  std::unique_ptr<AviSource> source_;
  int video_index_ = -1, audio_index_ = -1;
  AVCodecContext* video_ = nullptr;
  AVCodecContext* audio_ = nullptr;
  AVPacket* packet_ = nullptr;
  AVFrame* frame_ = nullptr;
  struct Waiting {
    AVFrame* frame;
    long index;
  };
  std::deque<Waiting> waiting_;  // decoded pictures not yet due
  bool flushed_ = false;
  long last_index_ = -1;
  uint64_t audio_bytes_ = 0;  // produced since the start or the last seek
  SwsContext* scaler_ = nullptr;
  int width_ = 0, height_ = 0;
  double rate_ = 15;
  int64_t start_pts_ = 0;  // the video stream's first time stamp
  long length_ = 0;
  long shown_ = -1;
  bool eof_ = false;
  bool copy_pcm_ = false;  // PCM the output plays as it is
  WAVEFORMATEX wave_{};
  std::string sound_;
  std::vector<uint32_t> picture_;
};

}  // namespace w32::vfw

#endif
