/*
 * AVISaveVA: the streams of one or more AVI files written into a new AVI file, each video
 * stream whose options name a compressor recompressed by it and every other stream copied
 * packet for packet.
 *
 * The new file is written under a temporary name beside the destination and takes the
 * destination's name only when complete. A stopped or failed save therefore leaves the old
 * destination as it was, and saving a file onto itself reads the old file to the end while
 * the new one grows elsewhere.
 *
 * Progress is the share of the sources' bytes read so far; the callback runs once per video
 * packet and may stop the save.
 *
 * A save whose video came out empty (a source whose pictures do not decode, or whose index
 * points past its end) has failed: a file of no picture is not a copy of a video.
 *
 * The temporary name carries the process id, so the next save to the same destination knows
 * a leftover of a process that died while saving from a save still running, and removes it.
 */
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "vfw/avi_objects.h"
#include "vfw/compressors.h"
#include "vfw/ffmpeg_library.h"
#include "w32/machine.h"

namespace fs = std::filesystem;

namespace {

using w32::vfw::ffmpeg::av;

struct Output {
  w32::vfw::AviSource* source = nullptr;
  int in_index = -1;
  AVStream* ost = nullptr;
  // Recompressed streams only.
  AVCodecContext* decoder = nullptr;
  AVCodecContext* encoder = nullptr;
  SwsContext* scaler = nullptr;
  AVFrame* picture = nullptr;  // the encoder's input
  int64_t last_pts = AV_NOPTS_VALUE;
  int64_t packets = 0;  // written to the new file

  ~Output() {
    av().avcodec_free_context(&decoder);
    av().avcodec_free_context(&encoder);
    av().sws_freeContext(scaler);
    av().av_frame_free(&picture);
  }
};

// MPEG-4 allows no time base denominator above 65535, and captures state their rate as
// microseconds per frame (66667/1000000 for 15 frames a second): a rate that close to a whole
// number is that number.
AVRational encoder_time_base(const AVStream* ist) {
  AVRational rate = ist->avg_frame_rate.num > 0 && ist->avg_frame_rate.den > 0
                        ? ist->avg_frame_rate
                        : av_inv_q(ist->time_base);
  double fps = av_q2d(rate);
  if (fps < 0.5 || fps > 240) fps = 15;
  double whole = std::round(fps);
  if (std::fabs(fps - whole) < 0.01 * whole) return AVRational{1, static_cast<int>(whole)};
  AVRational tb{};
  av().av_reduce(&tb.num, &tb.den, rate.den, rate.num, 65535);
  return tb;
}

// The picture is cut into one slice per thread; more than a few buy nothing at mail sizes.
int worker_threads() {
  return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
}

class Saver {
 public:
  Saver(AVISAVECALLBACK callback) : callback_(callback) {}
  ~Saver() {
    outputs_.clear();
    av().av_packet_free(&packet_);
    av().av_packet_free(&coded_);
    av().av_frame_free(&decoded_);
    if (ctx_) {
      av().avio_closep(&ctx_->pb);
      av().avformat_free_context(ctx_);
    }
  }

  HRESULT run(const fs::path& temp, int count, PAVISTREAM* streams, LPAVICOMPRESSOPTIONS* options) {
    packet_ = av().av_packet_alloc();
    coded_ = av().av_packet_alloc();
    decoded_ = av().av_frame_alloc();
    if (!packet_ || !coded_ || !decoded_) return AVIERR_MEMORY;
    if (av().avformat_alloc_output_context2(&ctx_, nullptr, "avi", temp.c_str()) < 0)
      return AVIERR_INTERNAL;
    bool flipped_rgb = false;
    for (int i = 0; i < count; ++i) {
      w32_avistream* s = w32::vfw::live_stream(streams[i]);
      w32::vfw::AviSource* src = source_for(s->file);
      if (!src) return AVIERR_FILEREAD;
      auto out = std::make_unique<Output>();
      out->source = src;
      out->in_index = s->index;
      const AVICOMPRESSOPTIONS* o = options ? options[i] : nullptr;
      HRESULT r = (s->type == streamtypeVIDEO && o && (o->dwFlags & AVICOMPRESSF_VALID) &&
                   o->fccHandler != 0)
                      ? add_compressed(*out, *o, &flipped_rgb)
                      : add_copied(*out, &flipped_rgb);
      if (r != AVIERR_OK) return r;
      outputs_.push_back(std::move(out));
    }
    if (av().avio_open(&ctx_->pb, temp.c_str(), AVIO_FLAG_WRITE) < 0) return AVIERR_FILEOPEN;
    AVDictionary* opts = nullptr;
    if (flipped_rgb) av().av_dict_set(&opts, "flipped_raw_rgb", "1", 0);
    int w = av().avformat_write_header(ctx_, &opts);
    av().av_dict_free(&opts);
    if (w < 0) return AVIERR_FILEWRITE;
    for (auto& [file, src] : sources_)
      total_bytes_ += std::max<int64_t>(1, av().avio_size(src->context()->pb));
    if (aborted(0)) return AVIERR_USERABORT;
    for (auto& [file, src] : sources_) {
      HRESULT r = copy_source(*src);
      if (r != AVIERR_OK) return r;
      done_bytes_ += std::max<int64_t>(1, av().avio_size(src->context()->pb));
    }
    for (auto& o : outputs_)
      if (o->ost->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && o->packets == 0)
        return o->encoder ? AVIERR_COMPRESSOR : AVIERR_BADFORMAT;
    if (av().av_write_trailer(ctx_) < 0) return AVIERR_FILEWRITE;
    if (av().avio_closep(&ctx_->pb) < 0) return AVIERR_FILEWRITE;
    if (aborted(100)) return AVIERR_USERABORT;
    return AVIERR_OK;
  }

 private:
  // Each file is read again through its own demuxer, so the caller's streams keep their place.
  w32::vfw::AviSource* source_for(w32_avifile* file) {
    auto it = sources_.find(file);
    if (it != sources_.end()) return it->second.get();
    HRESULT error = AVIERR_OK;
    auto src = w32::vfw::AviSource::open_file(file->host, &error);
    if (!src) return nullptr;
    return (sources_[file] = std::move(src)).get();
  }

  HRESULT add_copied(Output& out, bool* flipped_rgb) {
    const AVStream* ist = out.source->stream(out.in_index);
    out.ost = av().avformat_new_stream(ctx_, nullptr);
    if (!out.ost || av().avcodec_parameters_copy(out.ost->codecpar, ist->codecpar) < 0)
      return AVIERR_MEMORY;
    AVCodecParameters* p = out.ost->codecpar;
    // Keep the source's tag when the muxer knows it for this codec; else the muxer picks one.
    if (av().av_codec_get_id(ctx_->oformat->codec_tag, p->codec_tag) != p->codec_id)
      p->codec_tag = 0;
    // The demuxer marks bottom-up raw RGB with this extradata; the muxer wants an option.
    if (p->codec_id == AV_CODEC_ID_RAWVIDEO && p->extradata_size == 8 &&
        std::equal(p->extradata, p->extradata + 8, "BottomUp")) {
      av().av_freep(&p->extradata);
      p->extradata_size = 0;
      *flipped_rgb = true;
    }
    out.ost->time_base = ist->time_base;
    out.ost->avg_frame_rate = ist->avg_frame_rate;
    out.ost->r_frame_rate = ist->r_frame_rate;
    return AVIERR_OK;
  }

  HRESULT add_compressed(Output& out, const AVICOMPRESSOPTIONS& o, bool* flipped_rgb) {
    const w32::vfw::Compressor* c = w32::vfw::find_compressor(o.fccHandler);
    if (!c) return AVIERR_NOCOMPRESSOR;
    if (c->handler == 0) return add_copied(out, flipped_rgb);
    const AVStream* ist = out.source->stream(out.in_index);
    const AVCodec* dec = av().avcodec_find_decoder(ist->codecpar->codec_id);
    if (!dec) return AVIERR_UNSUPPORTED;
    out.decoder = av().avcodec_alloc_context3(dec);
    out.picture = av().av_frame_alloc();
    if (!out.decoder || !out.picture) return AVIERR_MEMORY;
    if (av().avcodec_parameters_to_context(out.decoder, ist->codecpar) < 0) return AVIERR_BADFORMAT;
    out.decoder->thread_count = worker_threads();
    if (av().avcodec_open2(out.decoder, dec, nullptr) < 0) return AVIERR_UNSUPPORTED;

    const int width = ist->codecpar->width & ~1, height = ist->codecpar->height & ~1;
    if (width == 0 || height == 0) return AVIERR_BADFORMAT;
    w32::vfw::CompressorSettings settings;
    settings.quality = o.dwQuality;
    if (o.dwFlags & AVICOMPRESSF_KEYFRAMES) settings.key_frame_every = o.dwKeyFrameEvery;
    if (o.dwFlags & AVICOMPRESSF_DATARATE) settings.bytes_per_second = o.dwBytesPerSecond;
    const AVRational tb = encoder_time_base(ist);
    out.encoder =
        w32::vfw::open_encoder(*c, settings, width, height, tb.num, tb.den, worker_threads(),
                               (ctx_->oformat->flags & AVFMT_GLOBALHEADER) != 0);
    if (!out.encoder) return AVIERR_COMPRESSOR;
    AVCodecContext* e = out.encoder;

    out.picture->format = e->pix_fmt;
    out.picture->width = e->width;
    out.picture->height = e->height;
    if (av().av_frame_get_buffer(out.picture, 0) < 0) return AVIERR_MEMORY;

    out.ost = av().avformat_new_stream(ctx_, nullptr);
    if (!out.ost || av().avcodec_parameters_from_context(out.ost->codecpar, e) < 0)
      return AVIERR_MEMORY;
    out.ost->time_base = e->time_base;
    out.ost->avg_frame_rate = e->framerate;
    out.ost->r_frame_rate = e->framerate;
    return AVIERR_OK;
  }

  Output* output_for(const w32::vfw::AviSource* src, int index) {
    for (auto& o : outputs_)
      if (o->source == src && o->in_index == index) return o.get();
    return nullptr;
  }

  HRESULT copy_source(w32::vfw::AviSource& src) {
    while (src.read(packet_)) {
      Output* out = output_for(&src, packet_->stream_index);
      HRESULT r = AVIERR_OK;
      bool video = out && out->ost->codecpar->codec_type == AVMEDIA_TYPE_VIDEO;
      if (out) r = out->encoder ? recompress(*out, packet_) : copy(*out, packet_);
      av().av_packet_unref(packet_);
      if (r != AVIERR_OK) return r;
      if (video) {
        int64_t pos = std::max<int64_t>(0, av().avio_seek(src.context()->pb, 0, SEEK_CUR));
        int percent = static_cast<int>(
            std::min<int64_t>(99, (done_bytes_ + pos) * 100 / std::max<int64_t>(1, total_bytes_)));
        if (aborted(percent)) return AVIERR_USERABORT;
      }
    }
    for (auto& o : outputs_)
      if (o->source == &src && o->encoder) {
        HRESULT r = recompress(*o, nullptr);
        if (r != AVIERR_OK) return r;
        r = drain(*o, nullptr);
        if (r != AVIERR_OK) return r;
      }
    return AVIERR_OK;
  }

  HRESULT copy(Output& out, AVPacket* p) {
    const AVStream* ist = out.source->stream(out.in_index);
    p->stream_index = out.ost->index;
    av().av_packet_rescale_ts(p, ist->time_base, out.ost->time_base);
    p->pos = -1;
    ++out.packets;
    return av().av_interleaved_write_frame(ctx_, p) < 0 ? AVIERR_FILEWRITE : AVIERR_OK;
  }

  // One packet into the decoder (null: the end), every picture it gives into the encoder.
  HRESULT recompress(Output& out, AVPacket* p) {
    // A damaged packet costs its picture, not the whole save.
    if (av().avcodec_send_packet(out.decoder, p) < 0 && p) return AVIERR_OK;
    for (;;) {
      int r = av().avcodec_receive_frame(out.decoder, decoded_);
      if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return AVIERR_OK;
      if (r < 0) return AVIERR_OK;
      HRESULT h = encode_picture(out, decoded_);
      av().av_frame_unref(decoded_);
      if (h != AVIERR_OK) return h;
    }
  }

  HRESULT encode_picture(Output& out, AVFrame* f) {
    if (f->width <= 0 || f->height <= 0 || f->width > w32::vfw::kMaxFrameSide ||
        f->height > w32::vfw::kMaxFrameSide)
      return AVIERR_OK;
    out.scaler = av().sws_getCachedContext(
        out.scaler, f->width, f->height, static_cast<AVPixelFormat>(f->format), out.picture->width,
        out.picture->height, out.encoder->pix_fmt, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!out.scaler) return AVIERR_OK;
    if (av().av_frame_make_writable(out.picture) < 0) return AVIERR_MEMORY;
    av().sws_scale(out.scaler, f->data, f->linesize, 0, f->height, out.picture->data,
                   out.picture->linesize);
    int64_t pts = f->best_effort_timestamp;
    if (pts != AV_NOPTS_VALUE)
      pts = av().av_rescale_q(pts, out.source->stream(out.in_index)->time_base,
                              out.encoder->time_base);
    if (pts == AV_NOPTS_VALUE) pts = out.last_pts == AV_NOPTS_VALUE ? 0 : out.last_pts + 1;
    if (out.last_pts != AV_NOPTS_VALUE && pts <= out.last_pts) pts = out.last_pts + 1;
    out.last_pts = pts;
    out.picture->pts = pts;
    // A fixed quantiser is asked for picture by picture.
    out.picture->quality = out.encoder->global_quality;
    return drain(out, out.picture);
  }

  HRESULT drain(Output& out, AVFrame* f) {
    if (av().avcodec_send_frame(out.encoder, f) < 0 && f) return AVIERR_COMPRESSOR;
    for (;;) {
      int r = av().avcodec_receive_packet(out.encoder, coded_);
      if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return AVIERR_OK;
      if (r < 0) return AVIERR_COMPRESSOR;
      coded_->stream_index = out.ost->index;
      av().av_packet_rescale_ts(coded_, out.encoder->time_base, out.ost->time_base);
      int w = av().av_interleaved_write_frame(ctx_, coded_);
      ++out.packets;
      av().av_packet_unref(coded_);
      if (w < 0) return AVIERR_FILEWRITE;
    }
  }

  bool aborted(int percent) { return callback_ && callback_(percent) != 0; }

  AVISAVECALLBACK callback_;
  AVFormatContext* ctx_ = nullptr;
  AVPacket* packet_ = nullptr;
  AVPacket* coded_ = nullptr;
  AVFrame* decoded_ = nullptr;
  std::map<w32_avifile*, std::unique_ptr<w32::vfw::AviSource>> sources_;
  std::vector<std::unique_ptr<Output>> outputs_;
  int64_t total_bytes_ = 0;
  int64_t done_bytes_ = 0;
};

// Removes what saves to `dest` left when their process died (killed, or the machine went off
// during the save); a save still running keeps its file.
void remove_dead_partials(const fs::path& dest) {
  const std::string prefix = dest.filename().string() + ".partial-";
  std::error_code ec;
  fs::path folder = dest.parent_path().empty() ? fs::path(".") : dest.parent_path();
  for (const auto& e : fs::directory_iterator(folder, ec)) {
    const std::string name = e.path().filename().string();
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    const char* digits = name.data() + prefix.size();
    const char* end = name.data() + name.size();
    long pid = 0;
    auto [at, err] = std::from_chars(digits, end, pid);
    if (err != std::errc() || at != end || pid <= 0 || pid == getpid()) continue;
    if (kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    std::error_code gone;
    fs::remove(e.path(), gone);
  }
}

}  // namespace

HRESULT AVISaveVA(LPCSTR name, CLSID*, AVISAVECALLBACK callback, int count, PAVISTREAM* streams,
                  LPAVICOMPRESSOPTIONS* options) {
  if (!name || !*name || count <= 0 || !streams) return AVIERR_BADPARAM;
  for (int i = 0; i < count; ++i)
    if (!w32::vfw::live_stream(streams[i])) return AVIERR_BADHANDLE;
  // A live stream was opened through FFmpeg, which is therefore loaded.
  av().av_log_set_level(AV_LOG_QUIET);  // the platform reports through results, never on stderr
  fs::path dest;
  if (!w32::path::to_host(name, dest)) return AVIERR_FILEOPEN;
  std::error_code ec;
  if (fs::is_directory(dest, ec)) return AVIERR_FILEOPEN;
  remove_dead_partials(dest);
  fs::path temp = dest;
  temp += ".partial-" + std::to_string(getpid());
  HRESULT r;
  {
    Saver saver(callback);
    r = saver.run(temp, count, streams, options);
  }
  if (r == AVIERR_OK) {
    fs::rename(temp, dest, ec);
    if (ec) r = AVIERR_FILEWRITE;
  }
  if (r != AVIERR_OK) fs::remove(temp, ec);
  return r;
}
