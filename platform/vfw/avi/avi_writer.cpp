/*
 * The capture file through libavformat's AVI muxer; see avi_writer.h.
 *
 * RGB frames are bottom-up DIB rows, which the muxer stores as they are only when told that
 * they are flipped (otherwise readers show them upside down).
 */
#include "vfw/avi/avi_writer.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "kernel/internal.h"
#include "vfw/avi/avi_live_index.h"
#include "vfw/ffmpeg_library.h"

namespace w32::vfw {
namespace {

using ffmpeg::av;

class LavfAviWriter final : public AviWriter {
 public:
  ~LavfAviWriter() override {
    if (ctx_) {
      if (header_written_ && !finished_) av().av_write_trailer(ctx_);
      av().avio_closep(&ctx_->pb);
      av().avformat_free_context(ctx_);
    }
    av().av_packet_free(&packet_);
    if (lock_fd_ >= 0) ::close(lock_fd_);
  }

  bool open(const std::filesystem::path& path, const AviVideo& v, uint32_t us_per_frame,
            const WAVEFORMATEX* audio, const VideoCoding* coding) {
    folder_ = path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
    packet_ = av().av_packet_alloc();
    if (!packet_ || av().avformat_alloc_output_context2(&ctx_, nullptr, "avi", path.c_str()) < 0)
      return false;
    video_ = av().avformat_new_stream(ctx_, nullptr);
    if (!video_) return false;
    AVCodecParameters* p = video_->codecpar;
    p->codec_type = AVMEDIA_TYPE_VIDEO;
    p->codec_id = AV_CODEC_ID_RAWVIDEO;
    p->width = v.width;
    p->height = v.height;
    bool rgb = false;
    switch (v.picture) {
      case AviPicture::Rgb24:
        p->format = AV_PIX_FMT_BGR24;
        p->bits_per_coded_sample = 24;
        rgb = true;
        break;
      case AviPicture::Rgb555:
        p->format = AV_PIX_FMT_RGB555LE;
        p->bits_per_coded_sample = 16;
        rgb = true;
        break;
      case AviPicture::I420:
        p->format = AV_PIX_FMT_YUV420P;
        p->codec_tag = MKTAG('I', '4', '2', '0');
        p->bits_per_coded_sample = 12;
        break;
      case AviPicture::Yv12:
        p->format = AV_PIX_FMT_YUV420P;
        p->codec_tag = MKTAG('Y', 'V', '1', '2');
        p->bits_per_coded_sample = 12;
        break;
    }
    if (coding && coding->codec != AV_CODEC_ID_NONE) {
      p->codec_id = static_cast<AVCodecID>(coding->codec);
      p->codec_tag = coding->fourcc;
      p->format = -1;
      p->bits_per_coded_sample = 24;
      rgb = false;
      if (!coding->extradata.empty()) {
        const size_t n = coding->extradata.size();
        p->extradata = static_cast<uint8_t*>(av().av_malloc(n + AV_INPUT_BUFFER_PADDING_SIZE));
        if (!p->extradata) return false;
        std::memcpy(p->extradata, coding->extradata.data(), n);
        std::memset(p->extradata + n, 0, AV_INPUT_BUFFER_PADDING_SIZE);
        p->extradata_size = static_cast<int>(n);
      }
    }
    int num = 0, den = 0;
    av().av_reduce(&num, &den, us_per_frame, 1000000, INT32_MAX);
    video_tb_ = AVRational{num, den};
    video_->time_base = video_tb_;
    video_->avg_frame_rate = AVRational{den, num};
    video_->r_frame_rate = video_->avg_frame_rate;
    if (audio) {
      audio_ = av().avformat_new_stream(ctx_, nullptr);
      if (!audio_) return false;
      AVCodecParameters* a = audio_->codecpar;
      a->codec_type = AVMEDIA_TYPE_AUDIO;
      a->codec_id = audio->wBitsPerSample == 16 ? AV_CODEC_ID_PCM_S16LE : AV_CODEC_ID_PCM_U8;
      a->sample_rate = static_cast<int>(audio->nSamplesPerSec);
      av().av_channel_layout_default(&a->ch_layout, audio->nChannels);
      a->block_align = audio->nBlockAlign;
      a->bits_per_coded_sample = audio->wBitsPerSample;
      a->bit_rate = static_cast<int64_t>(audio->nAvgBytesPerSec) * 8;
      audio_tb_ = AVRational{1, a->sample_rate};
      audio_->time_base = audio_tb_;
      block_ = audio->nBlockAlign;
    }
    // Another capture's file (of this process or another of the machine) is not taken over.
    if (kernel::held_by_writer(path)) return false;
    if (av().avio_open(&ctx_->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) return false;
    // The file is the capture's while it is written: the others see the hold and leave the
    // file alone.
    lock_fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (lock_fd_ >= 0) kernel::hold_for_writing(lock_fd_);
    AVDictionary* opts = nullptr;
    if (rgb) av().av_dict_set(&opts, "flipped_raw_rgb", "1", 0);
    // Room in the header for each stream's super index, which the live index fills.
    av().av_dict_set(&opts, "reserve_index_space", std::to_string(kSuperIndexBytes).c_str(), 0);
    int r = av().avformat_write_header(ctx_, &opts);
    av().av_dict_free(&opts);
    header_written_ = r >= 0;
    if (!header_written_) return false;
    av().avio_flush(ctx_->pb);
    header_bytes_ = static_cast<uint64_t>(av().avio_seek(ctx_->pb, 0, SEEK_CUR));
    if (ctx_->pb->error < 0) return false;
    if (!live_.open(path, audio ? 2 : 1)) live_ok_ = false;
    return true;
  }

  bool write_video(uint64_t index, const uint8_t* data, size_t size, bool key) override {
    if (!write(video_, video_tb_, static_cast<int64_t>(index), 1, data, size, key)) return false;
    const uint64_t ms = (index + 1) * static_cast<uint64_t>(video_tb_.num) * 1000 /
                        static_cast<uint64_t>(video_tb_.den);
    return checkpoint_if_due(ms);
  }

  bool write_audio(const uint8_t* data, size_t size) override {
    if (!audio_ || size == 0) return audio_ != nullptr;
    int64_t samples = static_cast<int64_t>(size / block_);
    bool ok = write(audio_, audio_tb_, audio_samples_, samples, data, size);
    audio_samples_ += samples;
    if (!ok) return false;
    return checkpoint_if_due(static_cast<uint64_t>(audio_samples_) * 1000 /
                             static_cast<uint64_t>(audio_tb_.den));
  }

  bool has_room(size_t next_bytes) override {
    if (!ctx_ || !ctx_->pb) return false;
    // The closing index holds 16 bytes per chunk, the live index 8 and a little per
    // checkpoint; the muxer's buffers and headers need some more.
    const uint64_t index = (packets_ + 2) * (16 + AviLiveIndex::kBytesPerChunk) +
                           (checkpoints_ + 2) * 2 * AviLiveIndex::kBytesPerCheckpoint +
                           kIndexMargin;
    const uint64_t need = next_bytes + index;
    const uint64_t size =
        std::max<uint64_t>(static_cast<uint64_t>(av().avio_seek(ctx_->pb, 0, SEEK_CUR)),
                           header_bytes_ + queued_bytes_ + packets_ * 8);
    rlimit limit{};
    if (getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        size + need > limit.rlim_cur)
      return false;
    // What is not yet in the file (the output buffer) takes room on the disk yet.
    uint64_t on_disk = size;
    struct stat st {};
    if (lock_fd_ >= 0 && fstat(lock_fd_, &st) == 0) on_disk = static_cast<uint64_t>(st.st_size);
    const uint64_t pending = size > on_disk ? size - on_disk : 0;
    struct statvfs fs {};
    if (statvfs(folder_.c_str(), &fs) == 0) {
      const uint64_t free_bytes = uint64_t(fs.f_bavail) * fs.f_frsize;
      if (free_bytes < need + pending) return false;
    }
    return true;
  }

  bool finish() override {
    if (finished_) return ok_;
    // The live index covers the last chunks too, should the closing index fail.
    if (ok_ && live_ok_) checkpoint();
    finished_ = true;
    if (av().av_write_trailer(ctx_) < 0) ok_ = false;
    if (av().avio_closep(&ctx_->pb) < 0) ok_ = false;
    if (ok_ && live_ok_) live_.retire();
    return ok_;
  }

 private:
  bool write(AVStream* s, AVRational tb, int64_t pts, int64_t duration, const uint8_t* data,
             size_t size, bool key = true) {
    if (finished_ || !ok_) return false;
    // The muxer only reads the packet and keeps nothing of it, so it is handed the caller's
    // bytes as they are: a capture's pictures are not copied once more on their way out.
    packet_->data = const_cast<uint8_t*>(data);
    packet_->size = static_cast<int>(size);
    packet_->stream_index = s->index;
    packet_->pts = packet_->dts = pts;
    packet_->duration = duration;
    if (key) packet_->flags |= AV_PKT_FLAG_KEY;
    av().av_packet_rescale_ts(packet_, tb, s->time_base);
    // Straight into the file: the capture hands the streams over in time order already, and
    // a muxer holding packets back to interleave them would keep seconds of the capture out
    // of the file (lost to a crash, and not seen by the room check).
    const int64_t before = av().avio_seek(ctx_->pb, 0, SEEK_CUR);
    if (av().av_write_frame(ctx_, packet_) < 0) ok_ = false;
    const int64_t after = av().avio_seek(ctx_->pb, 0, SEEK_CUR);
    const auto chunk = static_cast<int64_t>(8 + size + (size & 1));
    if (ok_ && live_ok_) {
      if (after - before != chunk) live_.riff_closed_by_muxer();
      live_.add(s->index, static_cast<uint64_t>(after), static_cast<uint32_t>(size), key);
    }
    ++packets_;
    queued_bytes_ += size;
    av().av_packet_unref(packet_);
    return ok_;
  }

  bool checkpoint_if_due(uint64_t media_ms) {
    media_ms_ = std::max(media_ms_, media_ms);
    if (!live_ok_ || !live_.due(media_ms_)) return true;
    return checkpoint();
  }

  // Puts the live index's chunks into the file, and then the header's pointers to them.
  bool checkpoint() {
    AVIOContext* pb = ctx_->pb;
    std::vector<uint8_t> chunks =
        live_.chunks_at(static_cast<uint64_t>(av().avio_seek(pb, 0, SEEK_CUR)));
    if (!chunks.empty()) av().avio_write(pb, chunks.data(), static_cast<int>(chunks.size()));
    av().avio_flush(pb);
    if (pb->error < 0) return ok_ = false;
    ++checkpoints_;
    if (!live_.commit(static_cast<uint64_t>(av().avio_seek(pb, 0, SEEK_CUR)), media_ms_))
      live_ok_ = false;
    return true;
  }

  static constexpr uint64_t kIndexMargin = 512 * 1024;
  // 16384 super-index entries a stream: over four hours of checkpoints.
  static constexpr int kSuperIndexBytes = 24 + 16384 * 16;

  std::filesystem::path folder_;
  AviLiveIndex live_;
  bool live_ok_ = true;
  uint64_t media_ms_ = 0;
  uint64_t checkpoints_ = 0;
  int lock_fd_ = -1;
  uint64_t packets_ = 0;
  uint64_t queued_bytes_ = 0;
  uint64_t header_bytes_ = 0;
  AVFormatContext* ctx_ = nullptr;
  AVPacket* packet_ = nullptr;
  AVStream* video_ = nullptr;
  AVStream* audio_ = nullptr;
  AVRational video_tb_{1, 15}, audio_tb_{1, 11025};
  int64_t audio_samples_ = 0;
  size_t block_ = 1;
  bool header_written_ = false;
  bool finished_ = false;
  bool ok_ = true;
};

}  // namespace

std::unique_ptr<AviWriter> AviWriter::create(const std::filesystem::path& host_path,
                                             const AviVideo& video, uint32_t us_per_frame,
                                             const WAVEFORMATEX* audio, const VideoCoding* coding) {
  // Without FFmpeg the file cannot be written, as on a disk that refuses it.
  if (!ffmpeg::library()) return nullptr;
  auto w = std::make_unique<LavfAviWriter>();
  if (us_per_frame == 0 || !w->open(host_path, video, us_per_frame, audio, coding)) return nullptr;
  return w;
}

}  // namespace w32::vfw
