/*
 * Reading AVI files through libavformat; see avi_source.h.
 *
 * For the AVI file library only the AVI demuxer is ever tried, whatever the file's name: a
 * file that is not an AVI is refused rather than handed to whichever demuxer claims it, and
 * the stream headers are taken as the file states them (no probing decode), which keeps
 * opening a hostile file cheap. The media window lets libavformat recognise the container,
 * among the demuxers of single media files only: playlists and concatenations (which open
 * further files or addresses named inside the file) and image sequences are never tried.
 */
#include "vfw/avi/avi_source.h"

#include <algorithm>
#include <cstring>

#include "vfw/ffmpeg_library.h"
#include "w32/vfw.h"

namespace w32::vfw {

namespace {

using ffmpeg::av;

int read_memory(void* opaque, uint8_t* buf, int size) {
  auto* mem = static_cast<MemoryInput*>(opaque);
  if (mem->pos >= mem->size) return AVERROR_EOF;
  size_t n = std::min<size_t>(static_cast<size_t>(size), mem->size - mem->pos);
  std::memcpy(buf, mem->data + mem->pos, n);
  mem->pos += n;
  return static_cast<int>(n);
}

int64_t seek_memory(void* opaque, int64_t offset, int whence) {
  auto* mem = static_cast<MemoryInput*>(opaque);
  if (whence & AVSEEK_SIZE) return static_cast<int64_t>(mem->size);
  int64_t base = 0;
  switch (whence & ~AVSEEK_FORCE) {
    case SEEK_SET:
      break;
    case SEEK_CUR:
      base = static_cast<int64_t>(mem->pos);
      break;
    case SEEK_END:
      base = static_cast<int64_t>(mem->size);
      break;
    default:
      return -1;
  }
  int64_t to = base + offset;
  if (to < 0 || to > static_cast<int64_t>(mem->size)) return -1;
  mem->pos = static_cast<size_t>(to);
  return to;
}

constexpr const char* kMediaDemuxers =
    "avi,mpeg,mpegts,mpegvideo,m4v,h264,hevc,matroska,webm,mov,mp4,m4a,3gp,3g2,mj2,flv,ogg,asf,"
    "nut,dv,mjpeg,wav,mp3,aac,flac";

const AVInputFormat* demuxer_for(Containers c) {
  return c == Containers::Avi ? av().av_find_input_format("avi") : nullptr;
}

AVDictionary* open_options(Containers c) {
  AVDictionary* d = nullptr;
  if (c == Containers::Media) {
    av().av_dict_set(&d, "format_whitelist", kMediaDemuxers, 0);
    av().av_dict_set(&d, "protocol_whitelist", "file", 0);
  }
  return d;
}

// Without FFmpeg no file can be read, as a file of no known format cannot.
bool ffmpeg_missing(HRESULT* error) {
  if (ffmpeg::library()) return false;
  *error = AVIERR_FILEREAD;
  return true;
}
}  // namespace

AviSource::~AviSource() {
  if (ctx_) av().avformat_close_input(&ctx_);
  if (memory_io_) {
    av().av_freep(&memory_io_->buffer);
    av().avio_context_free(&memory_io_);
  }
}

std::unique_ptr<AviSource> AviSource::open_file(const std::filesystem::path& host_path,
                                                HRESULT* error, Containers c) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(host_path, ec)) {
    *error = AVIERR_FILEOPEN;
    return nullptr;
  }
  if (ffmpeg_missing(error)) return nullptr;
  av().av_log_set_level(AV_LOG_QUIET);
  std::unique_ptr<AviSource> s(new AviSource);
  const AVInputFormat* fmt = demuxer_for(c);
  AVDictionary* opts = open_options(c);
  int r = c == Containers::Avi && !fmt
              ? -1
              : av().avformat_open_input(&s->ctx_, host_path.c_str(), fmt, &opts);
  av().av_dict_free(&opts);
  if (r < 0) {
    s->ctx_ = nullptr;
    *error = AVIERR_FILEREAD;
    return nullptr;
  }
  if (!s->open(error, c)) return nullptr;
  return s;
}

std::unique_ptr<AviSource> AviSource::open_memory(const uint8_t* data, size_t size, HRESULT* error,
                                                  Containers c) {
  if (ffmpeg_missing(error)) return nullptr;
  av().av_log_set_level(AV_LOG_QUIET);
  std::unique_ptr<AviSource> s(new AviSource);
  s->memory_ = {data, size, 0};
  constexpr int kBuffer = 4096;
  auto* buffer = static_cast<unsigned char*>(av().av_malloc(kBuffer));
  s->memory_io_ = buffer ? av().avio_alloc_context(buffer, kBuffer, 0, &s->memory_, read_memory,
                                                   nullptr, seek_memory)
                         : nullptr;
  s->ctx_ = av().avformat_alloc_context();
  if (!s->memory_io_ || !s->ctx_) {
    if (!s->memory_io_) av().av_free(buffer);
    *error = AVIERR_MEMORY;
    return nullptr;
  }
  s->ctx_->pb = s->memory_io_;
  s->ctx_->flags |= AVFMT_FLAG_CUSTOM_IO;
  const AVInputFormat* fmt = demuxer_for(c);
  AVDictionary* opts = open_options(c);
  int r =
      c == Containers::Avi && !fmt ? -1 : av().avformat_open_input(&s->ctx_, nullptr, fmt, &opts);
  av().av_dict_free(&opts);
  if (r < 0) {
    s->ctx_ = nullptr;  // freed by the failed open
    *error = AVIERR_FILEREAD;
    return nullptr;
  }
  if (!s->open(error, c)) return nullptr;
  return s;
}

const char* AviSource::container() const {
  return ctx_ && ctx_->iformat ? ctx_->iformat->name : "";
}

bool AviSource::open(HRESULT* error, Containers c) {
  // Program streams and some others state their streams nowhere but in the packets.
  if (c == Containers::Media && av().avformat_find_stream_info(ctx_, nullptr) < 0) {
    *error = AVIERR_BADFORMAT;
    return false;
  }
  for (unsigned i = 0; i < ctx_->nb_streams; ++i)
    if (usable_stream(static_cast<int>(i))) return true;
  *error = AVIERR_BADFORMAT;
  return false;
}

bool AviSource::usable_stream(int index) const {
  const AVStream* st = stream(index);
  if (!st) return false;
  const AVCodecParameters* p = st->codecpar;
  if (p->codec_type == AVMEDIA_TYPE_VIDEO)
    return p->width > 0 && p->height > 0 && p->width <= kMaxFrameSide &&
           p->height <= kMaxFrameSide && st->time_base.num > 0 && st->time_base.den > 0;
  if (p->codec_type == AVMEDIA_TYPE_AUDIO)
    return p->sample_rate > 0 && p->sample_rate <= 384000 && p->ch_layout.nb_channels > 0 &&
           p->ch_layout.nb_channels <= 8 && st->time_base.num > 0 && st->time_base.den > 0;
  return false;
}

AVStream* AviSource::stream(int index) const {
  if (!ctx_ || index < 0 || static_cast<unsigned>(index) >= ctx_->nb_streams) return nullptr;
  return ctx_->streams[index];
}

DWORD AviSource::type_of(int index) const {
  const AVStream* st = stream(index);
  if (!st || !usable_stream(index)) return 0;
  return st->codecpar->codec_type == AVMEDIA_TYPE_VIDEO ? streamtypeVIDEO : streamtypeAUDIO;
}

int AviSource::find_stream(DWORD type, long nth) const {
  if (nth < 0 || !ctx_) return -1;
  for (unsigned i = 0; i < ctx_->nb_streams; ++i) {
    DWORD t = type_of(static_cast<int>(i));
    if (t == 0 || (type != 0 && t != type)) continue;
    if (nth-- == 0) return static_cast<int>(i);
  }
  return -1;
}

int64_t AviSource::length_of(int index) const {
  const AVStream* st = stream(index);
  if (!st) return 0;
  if (st->nb_frames > 0) return st->nb_frames;
  if (st->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && st->avg_frame_rate.num > 0 &&
      st->avg_frame_rate.den > 0 && std::strcmp(container(), "avi") != 0) {
    // Containers that count no frames state a duration; in frames at the stream's rate.
    double seconds = st->duration > 0 ? static_cast<double>(st->duration) * av_q2d(st->time_base)
                     : ctx_->duration > 0 ? static_cast<double>(ctx_->duration) / AV_TIME_BASE
                                          : 0;
    double frames = seconds * av_q2d(st->avg_frame_rate);
    return frames > 0 && frames < 1e9 ? static_cast<int64_t>(frames + 0.5) : 0;
  }
  if (st->duration > 0) return st->duration;
  return 0;
}

bool AviSource::read(AVPacket* packet) {
  for (;;) {
    if (av().av_read_frame(ctx_, packet) < 0) return false;
    if (packet->size >= 0 && usable_stream(packet->stream_index)) return true;
    av().av_packet_unref(packet);
  }
}

bool AviSource::seek_before(int index, int64_t pts) {
  return stream(index) && av().av_seek_frame(ctx_, index, pts, AVSEEK_FLAG_BACKWARD) >= 0;
}

bool AviSource::rewind() {
  // By time: the AVI demuxer cannot start again from a byte position.
  return av().av_seek_frame(ctx_, -1, 0, AVSEEK_FLAG_BACKWARD) >= 0 ||
         av().avformat_seek_file(ctx_, -1, INT64_MIN, 0, INT64_MAX, 0) >= 0;
}

}  // namespace w32::vfw
