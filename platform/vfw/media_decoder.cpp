/*
 * Decoding for the media window; see media_decoder.h.
 *
 * PCM sound of 8 or 16 bits in one or two channels goes to wave output as the file holds it;
 * any other sound is decoded and converted to 16-bit samples here. Pictures are converted to
 * 32-bit rows at the file's size; the window stretches them to its own.
 */
#include "vfw/media_decoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>

#include "vfw/ffmpeg_library.h"
#include "w32/vfw.h"
#include "winmm/internal.h"

namespace w32::vfw {

namespace {

using ffmpeg::av;

// Bounds the decoded pictures held in waiting_: read_audio_until stops at this many, so sound
// stored far behind its pictures cannot fill memory with frames.
constexpr size_t kMaxWaiting = 64;

// Returns one sample as signed 16 bits. Planar sound has a buffer per channel, indexed by i alone;
// packed sound interleaves the channels in the first buffer, so sample 10 of channel 1 among 6 is
// element 61. A format without a case below gives silence.
int16_t sample16(const AVFrame* f, int channel, int i) {
  auto fmt = static_cast<AVSampleFormat>(f->format);
  int channels = f->ch_layout.nb_channels;
  bool planar = av().av_sample_fmt_is_planar(fmt);
  const uint8_t* base = planar ? f->extended_data[channel] : f->extended_data[0];
  int at = planar ? i : i * channels + channel;
  // Full scale is 1.0, which becomes 32767; louder samples are held at the limits instead of
  // wrapping round to the opposite sign.
  auto clip = [](double v) {
    return static_cast<int16_t>(std::clamp(std::lround(v * 32767.0), -32768L, 32767L));
  };
  // Folding a planar format into its packed twin lets each case serve both layouts, since base and
  // at already account for the difference.
  switch (av().av_get_packed_sample_fmt(fmt)) {
    case AV_SAMPLE_FMT_U8:
      // Unsigned 8-bit sound rests at 128, so 128 becomes 0, 0 becomes -32768 and 255 becomes
      // 32512.
      return static_cast<int16_t>((base[at] - 128) << 8);
    case AV_SAMPLE_FMT_S16:
      return reinterpret_cast<const int16_t*>(base)[at];
    case AV_SAMPLE_FMT_S32:
      return static_cast<int16_t>(reinterpret_cast<const int32_t*>(base)[at] >> 16);
    case AV_SAMPLE_FMT_FLT:
      return clip(reinterpret_cast<const float*>(base)[at]);
    case AV_SAMPLE_FMT_DBL:
      return clip(reinterpret_cast<const double*>(base)[at]);
    default:
      return 0;
  }
}

}  // namespace

// Runs for half-opened decoders too, so each member may still be null here; FFmpeg's free
// functions accept that.
MediaDecoder::~MediaDecoder() {
  drop_waiting();
  av().avcodec_free_context(&video_);
  av().avcodec_free_context(&audio_);
  av().av_packet_free(&packet_);
  av().av_frame_free(&frame_);
  av().sws_freeContext(scaler_);
}

std::unique_ptr<MediaDecoder> MediaDecoder::open(const std::filesystem::path& host_path,
                                                 std::string* why) {
  std::string unused;
  // From here on the reason can be written without a test, and start() relies on a non-null
  // pointer.
  if (!why) why = &unused;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(host_path, ec)) {
    *why = "The file does not exist.";
    return nullptr;
  }
  // The decoder's parts are FFmpeg's, freed through it even when opening fails half way.
  std::string missing;
  if (!ffmpeg::library(&missing)) {
    *why = "No video decoders are installed (" + missing + ").";
    return nullptr;
  }
  HRESULT error = 0;
  std::unique_ptr<MediaDecoder> d(new MediaDecoder);
  d->source_ = AviSource::open_file(host_path, &error, Containers::Media);
  if (!d->source_) {
    *why = error == AVIERR_BADFORMAT ? "The file is damaged or holds nothing that can be played."
                                     : "The file is not a video file this computer can play.";
    return nullptr;
  }
  return start(std::move(d), why);
}

std::unique_ptr<MediaDecoder> MediaDecoder::open_memory(const uint8_t* data, size_t size) {
  HRESULT error = 0;
  // Must come before the object is made, because the destructor calls through av(), which
  // dereferences the loaded table.
  if (!ffmpeg::library()) return nullptr;
  std::unique_ptr<MediaDecoder> d(new MediaDecoder);
  d->source_ = AviSource::open_memory(data, size, &error, Containers::Media);
  if (!d->source_) return nullptr;
  std::string why;
  return start(std::move(d), &why);
}

// Sets up the streams, the decoders and the wave format for both ways of opening. It owns d, so
// each early return of null also frees what was built so far. The message about damage, once set,
// stands for every later failure and is cleared only on success.
std::unique_ptr<MediaDecoder> MediaDecoder::start(std::unique_ptr<MediaDecoder> d,
                                                  std::string* why) {
  d->video_index_ = d->source_->find_stream(streamtypeVIDEO, 0);
  if (d->video_index_ < 0) {
    *why = "The file holds no pictures.";
    return nullptr;
  }
  const AVStream* vs = d->source_->stream(d->video_index_);
  const AVCodec* vc = av().avcodec_find_decoder(vs->codecpar->codec_id);
  d->packet_ = av().av_packet_alloc();
  d->frame_ = av().av_frame_alloc();
  if (!vc) {
    *why = "No decoder is installed for its pictures.";
    return nullptr;
  }
  *why = "The file is damaged.";
  if (!d->packet_ || !d->frame_) return nullptr;
  d->video_ = av().avcodec_alloc_context3(vc);
  if (!d->video_ || av().avcodec_parameters_to_context(d->video_, vs->codecpar) < 0) return nullptr;
  // Pictures of today's sizes need more than one core; the window shows one at a time, so
  // slices rather than frames (which would hold several back).
  d->video_->thread_count =
      static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
  d->video_->thread_type = FF_THREAD_SLICE;
  if (av().avcodec_open2(d->video_, vc, nullptr) < 0) return nullptr;
  d->width_ = vs->codecpar->width;
  d->height_ = vs->codecpar->height;
  // The average rate is preferred, then the stream's base rate, then one picture per tick of the
  // time base.
  AVRational rate = vs->avg_frame_rate.num > 0 && vs->avg_frame_rate.den > 0 ? vs->avg_frame_rate
                    : vs->r_frame_rate.num > 0 && vs->r_frame_rate.den > 0
                        ? vs->r_frame_rate
                        : av_inv_q(vs->time_base);
  d->rate_ = av_q2d(rate);
  // Written as a negation so that a NaN is caught as well. A time base of 1/90000 used as the rate
  // would give 90000 pictures a second, and becomes 15 here.
  if (!(d->rate_ >= 0.1 && d->rate_ <= 1000)) d->rate_ = 15;
  // Program streams and MP4 files may start their clock anywhere.
  if (vs->start_time != AV_NOPTS_VALUE) d->start_pts_ = vs->start_time;
  // The cap of 2^30 keeps the length within a long even where that type has 32 bits.
  d->length_ =
      static_cast<long>(std::min<int64_t>(d->source_->length_of(d->video_index_), 1L << 30));

  d->audio_index_ = d->source_->find_stream(streamtypeAUDIO, 0);
  if (d->audio_index_ >= 0) {
    const AVCodecParameters* ap = d->source_->stream(d->audio_index_)->codecpar;
    int channels = ap->ch_layout.nb_channels;
    WAVEFORMATEX w{};
    w.wFormatTag = WAVE_FORMAT_PCM;
    w.nChannels = static_cast<WORD>(std::min(channels, 2));
    w.nSamplesPerSec = static_cast<DWORD>(ap->sample_rate);
    if ((ap->codec_id == AV_CODEC_ID_PCM_S16LE || ap->codec_id == AV_CODEC_ID_PCM_U8) &&
        channels <= 2) {
      // Packets of such sound are appended to sound_ undecoded, so audio_ stays null.
      d->copy_pcm_ = true;
      w.wBitsPerSample = ap->codec_id == AV_CODEC_ID_PCM_U8 ? 8 : 16;
    } else if (const AVCodec* ac = av().avcodec_find_decoder(ap->codec_id)) {
      d->audio_ = av().avcodec_alloc_context3(ac);
      if (!d->audio_ || av().avcodec_parameters_to_context(d->audio_, ap) < 0 ||
          av().avcodec_open2(d->audio_, ac, nullptr) < 0)
        av().avcodec_free_context(&d->audio_);
      w.wBitsPerSample = 16;
    }
    // Two channels of 16 bits make blocks of 4 bytes, and at 44100 samples a second 176400 bytes a
    // second; every conversion between time and sound position below uses these two fields.
    w.nBlockAlign = static_cast<WORD>(w.nChannels * w.wBitsPerSample / 8);
    w.nAvgBytesPerSec = w.nSamplesPerSec * w.nBlockAlign;
    if ((d->copy_pcm_ || d->audio_) && w32::winmm::pcm_format_valid(w)) {
      d->wave_ = w;
    } else {
      // Sound that cannot be played does not fail the opening: with the index at -1, read_one
      // skips its packets and read_audio_until returns at once.
      d->copy_pcm_ = false;
      av().avcodec_free_context(&d->audio_);
      d->audio_index_ = -1;
    }
  }
  // Decoding the first picture now proves that the file can be shown; shown_ stays negative if
  // none was converted.
  d->advance_to(0);
  if (d->shown_ < 0) return nullptr;
  why->clear();
  return d;
}

// Rounds a time stamp to the nearest picture number. With a time base of 1/90000 and 25 pictures a
// second, 7200 ticks after the start are 0.08 s, hence picture 2. A missing stamp, or a result too
// large to convert, counts on from the last picture.
long MediaDecoder::frame_of(int64_t pts) const {
  if (pts == AV_NOPTS_VALUE) return last_index_ + 1;
  const AVStream* vs = source_->stream(video_index_);
  double seconds = static_cast<double>(pts - start_pts_) * av_q2d(vs->time_base);
  double f = std::floor(seconds * rate_ + 0.5);
  if (!(f > -1e9 && f < 1e9)) return last_index_ + 1;
  return static_cast<long>(f);
}

// Appends a decoded frame as interleaved 16-bit sound in the channel count of wave_. Channels
// beyond that count are dropped, and a frame with fewer repeats its last one. 1024 samples in two
// channels add 4096 bytes.
void MediaDecoder::add_audio(AVFrame* f) {
  int channels = f->ch_layout.nb_channels;
  if (channels <= 0 || f->nb_samples <= 0) return;
  int out_channels = wave_.nChannels;
  size_t at = sound_.size();
  sound_.resize(at + static_cast<size_t>(f->nb_samples) * out_channels * 2);
  auto* out = reinterpret_cast<int16_t*>(sound_.data() + at);
  for (int i = 0; i < f->nb_samples; ++i)
    for (int c = 0; c < out_channels; ++c) *out++ = sample16(f, std::min(c, channels - 1), i);
  audio_bytes_ += static_cast<uint64_t>(f->nb_samples) * out_channels * 2;
}

// Makes one step: takes a finished picture from the decoder, or else feeds it one packet. True
// means call again, even if no picture came out; false means the end. Pictures are taken first
// because a decoder with output pending may refuse more input.
bool MediaDecoder::read_one() {
  if (waiting_.size() < kMaxWaiting) {
    int r = av().avcodec_receive_frame(video_, frame_);
    if (r >= 0) {
      long index = frame_of(frame_->best_effort_timestamp);
      // Numbers must rise strictly, as advance_to reads the queue in order: after picture 7, a
      // stamp that again gives 7 is numbered 8.
      if (index <= last_index_) index = last_index_ + 1;
      last_index_ = index;
      // The picture's buffers move to a frame of their own without copying pixels, which leaves
      // frame_ free for the next call.
      AVFrame* keep = av().av_frame_alloc();
      if (keep) {
        av().av_frame_move_ref(keep, frame_);
        waiting_.push_back({keep, index});
      }
      av().av_frame_unref(frame_);
      return true;
    }
    if (r == AVERROR_EOF) {
      eof_ = true;
      return false;
    }
  }
  if (eof_) return false;
  if (!source_->read(packet_)) {
    // The first failed read sends null packets, which make the decoder give up the pictures it
    // still holds; later calls collect those, and only then is the end declared.
    if (flushed_) {
      eof_ = true;
      return false;
    }
    flushed_ = true;
    av().avcodec_send_packet(video_, nullptr);
    if (audio_) av().avcodec_send_packet(audio_, nullptr);
    return true;
  }
  if (packet_->stream_index == video_index_) {
    // A damaged picture is skipped; the next key frame recovers.
    av().avcodec_send_packet(video_, packet_);
  } else if (packet_->stream_index == audio_index_) {
    if (copy_pcm_) {
      // Only whole blocks are kept, so that channels and bytes stay in step: with blocks of 4, a
      // packet of 1023 bytes gives 1020.
      size_t whole = packet_->size / wave_.nBlockAlign * wave_.nBlockAlign;
      sound_.append(reinterpret_cast<const char*>(packet_->data), whole);
      audio_bytes_ += whole;
    } else if (audio_ && av().avcodec_send_packet(audio_, packet_) >= 0) {
      while (av().avcodec_receive_frame(audio_, frame_) >= 0) {
        add_audio(frame_);
        av().av_frame_unref(frame_);
      }
    }
  }
  av().av_packet_unref(packet_);
  return true;
}

// Converts to the size the file declared, even if the frame's own size differs or changes midway.
// On failure the previous shown_ and picture_ remain.
bool MediaDecoder::take_picture(AVFrame* f, long index) {
  if (f->width <= 0 || f->height <= 0 || f->width > kMaxFrameSide || f->height > kMaxFrameSide)
    return false;
  // Reuses the scaler while size and format stay the same, and otherwise replaces it, so the
  // result must be stored back.
  scaler_ = av().sws_getCachedContext(scaler_, f->width, f->height,
                                      static_cast<AVPixelFormat>(f->format), width_, height_,
                                      AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!scaler_) return false;
  picture_.resize(static_cast<size_t>(width_) * height_);
  uint8_t* dst[4] = {reinterpret_cast<uint8_t*>(picture_.data()), nullptr, nullptr, nullptr};
  int stride[4] = {width_ * 4, 0, 0, 0};
  av().sws_scale(scaler_, f->data, f->linesize, 0, f->height, dst, stride);
  shown_ = index;
  return true;
}

// Shows the latest picture due at pos. With 3, 4 and 6 waiting and pos 5, picture 3 is freed, 4 is
// converted and 6 stays. Returns true once a later picture waits, false when the file has ended,
// with the last picture still shown.
bool MediaDecoder::advance_to(long pos) {
  for (;;) {
    while (!waiting_.empty() && waiting_.front().index <= pos) {
      Waiting w = waiting_.front();
      waiting_.pop_front();
      // Only the last picture that is due is converted; earlier ones are late anyway.
      if (waiting_.empty() || waiting_.front().index > pos) take_picture(w.frame, w.index);
      av().av_frame_free(&w.frame);
    }
    if (!waiting_.empty()) return true;
    if (!read_one()) return false;
  }
}

void MediaDecoder::read_audio_until(uint64_t ms) {
  if (audio_index_ < 0) return;
  // The target counts from the start of the film, not from the last call: 500 ms at 176400 bytes a
  // second is byte 88200. Pictures met on the way queue up for advance_to.
  uint64_t want = ms * wave_.nAvgBytesPerSec / 1000;
  while (audio_bytes_ < want && waiting_.size() < kMaxWaiting && read_one()) {
  }
}

// Hands over the pending sound and leaves none behind. audio_bytes_ is not reduced, since it marks
// the position in the film.
std::string MediaDecoder::take_audio() {
  std::string out;
  out.swap(sound_);
  return out;
}

void MediaDecoder::drop_waiting() {
  for (Waiting& w : waiting_) av().av_frame_free(&w.frame);
  waiting_.clear();
}

// Clears all that depends on the reading position, but does not move the source; seek does that.
// The flush is also what lets a drained decoder accept packets again.
void MediaDecoder::restart() {
  drop_waiting();
  sound_.clear();
  audio_bytes_ = 0;
  av().avcodec_flush_buffers(video_);
  if (audio_) av().avcodec_flush_buffers(audio_);
  eof_ = flushed_ = false;
  last_index_ = -1;
  shown_ = -1;
}

bool MediaDecoder::seek(long pos) {
  restart();
  // Films of other programs may be long: from the key frame before the target, decoding
  // forward. The sound read on the way is dropped; it starts again at the target's time. A
  // stream whose pictures carry no time stamps there (some program streams) cannot say where
  // it landed, and is read from the start instead.
  const AVStream* vs = source_->stream(video_index_);
  // Picture 50 at 25 a second is 2 s, or 180000 ticks of 1/90000, added to the stream's first time
  // stamp.
  const int64_t target = start_pts_ + static_cast<int64_t>(pos / rate_ / av_q2d(vs->time_base));
  if (pos > 0 && std::strcmp(source_->container(), "avi") != 0 &&
      source_->seek_before(video_index_, target)) {
    advance_to(pos);
    // Only an exact hit is accepted; otherwise the decoders and queue are reset again and the film
    // is read from its start.
    if (shown_ == pos) {
      sound_.clear();
      uint64_t at = static_cast<uint64_t>(pos / rate_ * wave_.nAvgBytesPerSec);
      if (wave_.nBlockAlign) at = at / wave_.nBlockAlign * wave_.nBlockAlign;
      audio_bytes_ = at;
      return true;
    }
    restart();
  }
  // Otherwise from the start, decoding forward: AVI captures are short, and every picture
  // needs the key frames before it anyway.
  if (!source_->rewind()) return false;
  if (pos > 0) {
    // Sound before the target is not played.
    advance_to(pos);
    // Reading began at byte 0, so the target's byte position is also the number of bytes to cut
    // from sound_, rounded down to a whole block.
    uint64_t skip = static_cast<uint64_t>(pos / rate_ * wave_.nAvgBytesPerSec);
    if (wave_.nBlockAlign) skip = skip / wave_.nBlockAlign * wave_.nBlockAlign;
    if (skip >= sound_.size()) {
      sound_.clear();
    } else {
      sound_.erase(0, skip);
    }
    // What is left plus what was cut: 400000 bytes read with 352800 skipped leave 47200, and the
    // position stays 400000.
    audio_bytes_ = sound_.size() + skip;
    // Looser than the test above: a pos beyond the last picture succeeds with that last picture
    // shown.
    return shown_ >= 0;
  }
  advance_to(0);
  return shown_ >= 0;
}

}  // namespace w32::vfw
