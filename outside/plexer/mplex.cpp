/*
 * mplex: the multiplexer's loop. It takes every access unit either track has ready, and when
 * neither has one waits on the track that is behind in time, which is the one the muxer's
 * interleaving needs next. Waiting on one track while the other fills its FIFO is safe: the
 * FIFOs hold a minute of either stream. A failed file write ends the loop: nothing after it
 * could reach the file.
 */
#include <memory>

#include "audio_track.h"
#include "plexer/plexer.h"
#include "system_stream_writer.h"
#include "video_track.h"

namespace {

using plexer::AccessUnit;
using plexer::AudioTrack;
using plexer::SystemStreamWriter;
using plexer::VideoTrack;

// Takes what both tracks have ready; true when anything was taken.
bool take_ready(VideoTrack& video, AudioTrack& audio, SystemStreamWriter& out) {
  bool took = false;
  AccessUnit unit;
  while (video.poll(unit)) {
    out.write_video(unit);
    took = true;
  }
  while (audio.poll(unit)) {
    out.write_audio(unit);
    took = true;
  }
  return took;
}

void run(VideoTrack& video, AudioTrack& audio, SystemStreamWriter& out) {
  while ((!video.ended() || !audio.ended()) && !out.failed()) {
    if (take_ready(video, audio, out)) continue;
    bool wait_video = !video.ended() && (audio.ended() || video.last_pts() <= audio.last_pts());
    AccessUnit unit;
    if (wait_video) {
      if (video.wait(unit)) out.write_video(unit);
    } else {
      if (audio.wait(unit)) out.write_audio(unit);
    }
  }
}

}  // namespace

int mplex(int reserved1, int reserved2, int reserved3, LFile* outputFile, Fifo* videoStreamFifo,
          Fifo* videoInfoFifo, Fifo* audioStreamFifo, Fifo* audioInfoFifo) {
  (void)reserved1;
  (void)reserved2;
  (void)reserved3;
  VideoTrack video(videoStreamFifo, videoInfoFifo);
  AudioTrack audio(audioStreamFifo, audioInfoFifo);
  int result = 0;
  try {
    // Both headers come with their encoder's first output; the stream cannot start without
    // knowing which tracks it has.
    const bool has_video = video.read_header();
    const bool has_audio = audio.read_header();
    std::unique_ptr<SystemStreamWriter> out;
    if (has_video || has_audio) {
      out = SystemStreamWriter::open(outputFile, has_video ? &video.format() : nullptr,
                                     has_audio ? &audio.format() : nullptr);
    }
    if (out) {
      run(video, audio, *out);
      out->finish();
      result = out->failed() ? -1 : 0;
    } else {
      result = has_video || has_audio ? -2 : 0;
    }
  } catch (...) {
    result = -2;
  }
  // Whatever happened, the producers must never block on a FIFO nobody reads. A stream that
  // lost its file ends here and now: its FIFOs are ended from this side, so whoever still
  // writes queues what fits and goes on, and the recorder learns of the loss at once.
  if (result != 0)
    for (Fifo* fifo : {videoInfoFifo, videoStreamFifo, audioInfoFifo, audioStreamFifo})
      if (fifo) FifoFlush(fifo);
  plexer::FifoReader(videoInfoFifo).drain();
  plexer::FifoReader(videoStreamFifo).drain();
  plexer::FifoReader(audioInfoFifo).drain();
  plexer::FifoReader(audioStreamFifo).drain();
  return result;
}
