/*
 * What the recorder puts into the four FIFOs, made here from the real encoders: moving I420
 * pictures through videnc and a stereo tone through audenc, in capture order (one picture per
 * slot of the picture rate, one 9216-byte wave buffer per 52 ms), each encoder's stream bytes
 * queued before its information bytes, and the encoders' last output at the end.
 */
#ifndef PLEXER_TESTS_RECORDING_FEED_H
#define PLEXER_TESTS_RECORDING_FEED_H

#include <cmath>
#include <cstdint>
#include <vector>

#include "audenc/audenc.h"
#include "fifokit/fifokit.h"
#include "videnc/videnc.h"

namespace plexer_test {

struct Fifos {
  Fifo* videoStream;
  Fifo* videoInfo;
  Fifo* audioStream;
  Fifo* audioInfo;
};

struct FeedCounts {
  int pictures = 0;
  int audio_frames = 0;  // complete Layer II frames coded
};

inline void put(Fifo* f, const unsigned char* data, int len) {
  if (f && len > 0) FifoWrite(f, data, len);
}

inline std::vector<unsigned char> moving_picture(int w, int h, int n) {
  std::vector<unsigned char> p(size_t(w) * h * 3 / 2, 128);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      p[size_t(y) * w + x] = static_cast<unsigned char>(((x + n * 4) / 16 + y / 16) % 2 ? 200 : 40);
  return p;
}

// Feeds `seconds` of a 320 x 240 recording at picture rate code 1; with_video / with_audio
// leave a track's FIFOs untouched (still to be flushed by the caller's flush()).
inline FeedCounts feed(const Fifos& f, double seconds, bool with_video = true,
                       bool with_audio = true) {
  FeedCounts counts;
  const int w = 320, h = 240;
  const double picture_s = 1001.0 / 24000.0;
  const int wave_samples = 4608;  // 9216 bytes of 16-bit stereo
  const double wave_s = (wave_samples / 2) / 44100.0;
  if (with_video && MPEG1_openVideo(w, h, 1, 1250000, 0, 0, 0) < 0) return counts;
  if (with_audio && MPEG1_openAudio(2, 224) < 0) return counts;
  unsigned char* s;
  unsigned char* i;
  int sl, il;
  int next_picture = 0;
  long sample_pair = 0;
  std::vector<short> pcm(wave_samples);
  double t_video = 0, t_audio = 0;
  while ((with_video && t_video < seconds) || (with_audio && t_audio < seconds)) {
    bool video_next = with_video && t_video < seconds && (!with_audio || t_video <= t_audio);
    if (video_next) {
      auto pic = moving_picture(w, h, next_picture++);
      if (MPEG1_encodeVideo(pic.data(), 0, &s, &sl, &i, &il) == 0) {
        put(f.videoStream, s, sl);
        put(f.videoInfo, i, il);
        ++counts.pictures;
      }
      t_video += picture_s;
    } else {
      for (int k = 0; k < wave_samples; k += 2, ++sample_pair) {
        double t = sample_pair / 44100.0;
        pcm[k] = short(8000 * std::sin(2 * M_PI * 440 * t));
        pcm[k + 1] = short(8000 * std::sin(2 * M_PI * 660 * t));
      }
      MPEG1_encodeAudio(pcm.data(), wave_samples, &s, &sl, &i, &il);
      put(f.audioStream, s, sl);
      put(f.audioInfo, i, il);
      t_audio += wave_s;
    }
  }
  if (with_video) {
    MPEG1_closeVideo(&s, &sl, &i, &il);
    put(f.videoStream, s, sl);
    put(f.videoInfo, i, il);
  }
  if (with_audio) {
    MPEG1_closeAudio(&s, &sl, &i, &il);
    put(f.audioStream, s, sl);
    put(f.audioInfo, i, il);
    counts.audio_frames = int(sample_pair / 1152);
  }
  return counts;
}

inline void flush(const Fifos& f) {
  FifoFlush(f.videoInfo);
  FifoFlush(f.videoStream);
  FifoFlush(f.audioInfo);
  FifoFlush(f.audioStream);
}

}  // namespace plexer_test

#endif
