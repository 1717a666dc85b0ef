/*
 * Setting up the "mpeg" muxer for the recorder's two tracks and moving its output into the
 * block file writer.
 */
#include "system_stream_writer.h"

#include <algorithm>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/mem.h>
}

#include "avformat_calls.h"

namespace plexer {

namespace {

// The muxer's output comes in pieces of at most this size, well under one file block, so
// every hand-over to the file writer writes at most one block.
constexpr int kIoBufferBytes = 32768;
constexpr uint8_t kIsoEndCode[4] = {0x00, 0x00, 0x01, 0xB9};
constexpr AVRational k90kHz{1, 90000};

// The table for a writer's own calls: a writer exists only once FFmpeg was loaded.
const Avformat& loaded_avformat() {
  return *avformat();
}

}  // namespace

int SystemStreamWriter::write_out(void* opaque, uint8_t* data, int size) {
  auto* self = static_cast<SystemStreamWriter*>(opaque);
  if (self->failed_) return size;
  const int block = std::max(self->file_->blockSize, 1);
  for (int done = 0; done < size;) {
    const int n = std::min(size - done, block);
    if (LWriteFile(self->file_, data + done, n) != 0) {
      self->failed_ = true;
      break;
    }
    done += n;
  }
  // The muxer is told all went out: the loss is ours to handle, by writing nothing more.
  return size;
}

std::unique_ptr<SystemStreamWriter> SystemStreamWriter::open(LFile* file, const VideoFormat* video,
                                                             const AudioFormat* audio) {
  // FFmpeg is loaded here, when the first recording starts its multiplexer.
  const Avformat* loaded = avformat();
  if (loaded == nullptr) return nullptr;
  const Avformat& av = *loaded;
  if (file == nullptr || (video == nullptr && audio == nullptr)) return nullptr;
  std::unique_ptr<SystemStreamWriter> w(new SystemStreamWriter());
  w->file_ = file;
  if (av.avformat_alloc_output_context2(&w->mux_, nullptr, "mpeg", nullptr) < 0) return nullptr;
  w->packet_ = av.av_packet_alloc();
  if (w->packet_ == nullptr) return nullptr;

  if (video) {
    AVStream* st = av.avformat_new_stream(w->mux_, nullptr);
    if (st == nullptr) return nullptr;
    st->time_base = k90kHz;
    st->avg_frame_rate = st->r_frame_rate = AVRational{video->rate_num, video->rate_den};
    AVCodecParameters* p = st->codecpar;
    p->codec_type = AVMEDIA_TYPE_VIDEO;
    p->codec_id = AV_CODEC_ID_MPEG1VIDEO;
    p->width = video->width;
    p->height = video->height;
    p->bit_rate = video->bit_rate;
    // The muxer sizes the decoder's buffer in the system header from these.
    size_t props_size = 0;
    AVCPBProperties* props = av.av_cpb_properties_alloc(&props_size);
    if (props == nullptr) return nullptr;
    props->max_bitrate = props->min_bitrate = props->avg_bitrate = video->bit_rate;
    props->buffer_size = video->vbv_bits;
    if (av.av_stream_add_side_data(st, AV_PKT_DATA_CPB_PROPERTIES,
                                   reinterpret_cast<uint8_t*>(props), props_size) < 0) {
      av.av_free(props);
      return nullptr;
    }
    w->video_index_ = st->index;
  }
  if (audio) {
    AVStream* st = av.avformat_new_stream(w->mux_, nullptr);
    if (st == nullptr) return nullptr;
    st->time_base = k90kHz;
    AVCodecParameters* p = st->codecpar;
    p->codec_type = AVMEDIA_TYPE_AUDIO;
    p->codec_id = AV_CODEC_ID_MP2;
    p->sample_rate = audio->sample_rate;
    av.av_channel_layout_default(&p->ch_layout, audio->channels);
    p->bit_rate = audio->bit_rate;
    p->frame_size = 1152;
    w->audio_index_ = st->index;
  }

  auto* buffer = static_cast<uint8_t*>(av.av_malloc(kIoBufferBytes));
  if (buffer == nullptr) return nullptr;
  w->io_ = av.avio_alloc_context(buffer, kIoBufferBytes, 1, w.get(), nullptr, &write_out, nullptr);
  if (w->io_ == nullptr) {
    av.av_free(buffer);
    return nullptr;
  }
  w->io_->seekable = 0;
  w->mux_->pb = w->io_;
  w->mux_->flags |= AVFMT_FLAG_CUSTOM_IO;
  // The block writer buffers anyway; handing over every pack on its own only costs calls.
  w->mux_->flush_packets = 0;
  if (av.avformat_write_header(w->mux_, nullptr) < 0) return nullptr;
  // The stream's start goes to the file at once: a recording is never an empty file.
  av.avio_flush(w->io_);
  w->header_written_ = true;
  return w;
}

SystemStreamWriter::~SystemStreamWriter() {
  const Avformat& av = loaded_avformat();
  if (mux_) {
    mux_->pb = nullptr;
    av.avformat_free_context(mux_);
  }
  if (io_) {
    av.av_freep(&io_->buffer);
    av.avio_context_free(&io_);
  }
  av.av_packet_free(&packet_);
}

void SystemStreamWriter::write(AccessUnit& unit, int index) {
  const Avformat& av = loaded_avformat();
  if (failed_ || index < 0 || unit.data.empty()) return;
  if (av.av_new_packet(packet_, int(unit.data.size())) < 0) return;
  std::memcpy(packet_->data, unit.data.data(), unit.data.size());
  const AVRational tb = mux_->streams[index]->time_base;
  packet_->pts = packet_->dts = av.av_rescale_q(unit.pts, k90kHz, tb);
  packet_->stream_index = index;
  if (unit.key) packet_->flags |= AV_PKT_FLAG_KEY;
  // A unit the muxer refuses (a time that runs backwards) is only that unit lost.
  av.av_interleaved_write_frame(mux_, packet_);
  av.av_packet_unref(packet_);
}

void SystemStreamWriter::finish() {
  const Avformat& av = loaded_avformat();
  if (!header_written_) return;
  av.av_write_trailer(mux_);
  header_written_ = false;
  if (!failed_) av.avio_write(io_, kIsoEndCode, sizeof kIsoEndCode);
  av.avio_flush(io_);
}

}  // namespace plexer
