// A real decoder reads what we encode: ffmpeg decodes the streams without a complaint, and the
// decoded recorder-configuration signal, aligned for the codec delay, stays close to the input.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "test_signal.h"

namespace {

namespace fs = std::filesystem;

class TempDir {
 public:
  TempDir() {
    path_ = fs::temp_directory_path() / ("audenc_test_" + std::to_string(::getpid()));
    fs::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  fs::path operator/(const std::string& name) const { return path_ / name; }

 private:
  fs::path path_;
};

std::vector<uint8_t> readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

struct Decoded {
  int exitCode = -1;
  std::string errors;
  std::vector<int16_t> pcm;
};

// Decodes an elementary stream to interleaved 16-bit PCM with ffmpeg; any message at error
// level counts as a decoding error.
Decoded decode(const std::vector<uint8_t>& stream, int channels) {
  Decoded d;
#ifdef AUDENC_FFMPEG_PATH
  TempDir dir;
  const fs::path in = dir / "in.mp2";
  const fs::path out = dir / "out.raw";
  const fs::path err = dir / "err.txt";
  {
    std::ofstream f(in, std::ios::binary);
    f.write(reinterpret_cast<const char*>(stream.data()),
            static_cast<std::streamsize>(stream.size()));
  }
  const std::string cmd = std::string(AUDENC_FFMPEG_PATH) +
                          " -nostdin -hide_banner -v error -err_detect +crccheck+bitstream+buffer"
                          " -f mp3 -i " +
                          in.string() + " -f s16le -acodec pcm_s16le -ac " +
                          std::to_string(channels) + " " + out.string() + " 2>" + err.string();
  d.exitCode = std::system(cmd.c_str());
  const std::vector<uint8_t> e = readFile(err);
  d.errors.assign(e.begin(), e.end());
  const std::vector<uint8_t> raw = readFile(out);
  d.pcm.resize(raw.size() / 2);
  for (size_t i = 0; i < d.pcm.size(); ++i) {
    d.pcm[i] = static_cast<int16_t>(raw[2 * i] | (raw[2 * i + 1] << 8));
  }
#else
  (void)stream;
  (void)channels;
#endif
  return d;
}

// The delay (in sample frames) at which the decoded signal best matches the input.
int findDelay(const std::vector<int16_t>& in, const std::vector<int16_t>& out, int channels) {
  const int start = 44100;
  const int length = 8192;
  int best = 0;
  double bestScore = -1e300;
  for (int lag = 0; lag < 2000; ++lag) {
    double score = 0.0;
    for (int n = start; n < start + length; ++n) {
      for (int c = 0; c < channels; ++c) {
        score += static_cast<double>(in[channels * n + c]) * out[channels * (n + lag) + c];
      }
    }
    if (score > bestScore) {
      bestScore = score;
      best = lag;
    }
  }
  return best;
}

double snrDb(const std::vector<int16_t>& in, const std::vector<int16_t>& out, int channels,
             int delay) {
  double signal = 0.0;
  double noise = 0.0;
  const size_t frames = in.size() / channels;
  // Skip the first frame, where the decoder output starts from silence.
  for (size_t n = 1152; n + delay < out.size() / channels && n < frames; ++n) {
    for (int c = 0; c < channels; ++c) {
      const double x = in[channels * n + c];
      const double y = out[channels * (n + delay) + c];
      signal += x * x;
      noise += (x - y) * (x - y);
    }
  }
  return 10.0 * std::log10(signal / noise);
}

// The frames of a stream as the multiplexer sees them: entries 1 to N of the information stream
// give the sizes of frames 1 to N; the zero fill of the closing word (0 to 3 bytes) belongs to no
// frame and is left out, as a decoder would take it for a broken frame.
std::vector<uint8_t> framesOf(const audenc_test::EncodedStream& encoded) {
  const size_t entries = (encoded.info.size() - 60) / 12;
  size_t total = 0;
  for (size_t k = 1; k + 1 < entries; ++k) total += audenc_test::le32(encoded.info, 60 + 12 * k);
  EXPECT_LE(total, encoded.stream.size());
  EXPECT_LE(encoded.stream.size() - total, 3u);
  for (size_t i = total; i < encoded.stream.size(); ++i) EXPECT_EQ(0, encoded.stream[i]);
  return std::vector<uint8_t>(encoded.stream.begin(),
                              encoded.stream.begin() + static_cast<long>(total));
}

std::vector<int16_t> monoOf(const std::vector<int16_t>& stereo) {
  std::vector<int16_t> mono(stereo.size() / 2);
  for (size_t i = 0; i < mono.size(); ++i) mono[i] = stereo[2 * i];
  return mono;
}

TEST(AudencDecode, FfmpegDecodesTenSecondsOfTheRecorderConfiguration) {
#ifndef AUDENC_FFMPEG_PATH
  GTEST_SKIP() << "ffmpeg not found at configure time";
#endif
  const std::vector<int16_t> pcm = audenc_test::makeStereoSignal(10);
  const auto encoded = audenc_test::encodeWhole(pcm, 2, 224, {4608});
  const Decoded d = decode(framesOf(encoded), 2);
  ASSERT_EQ(0, d.exitCode) << d.errors;
  EXPECT_EQ("", d.errors);
  // Every coded frame comes back as 1152 sample pairs.
  const size_t frames = pcm.size() / 2304;
  ASSERT_EQ(frames * 2304, d.pcm.size());

  const int delay = findDelay(pcm, d.pcm, 2);
  EXPECT_EQ(481, delay) << "analysis and synthesis filter banks together";
  const double snr = snrDb(pcm, d.pcm, 2, delay);
  std::printf("stereo 224 kbit/s: delay %d samples, SNR %.2f dB\n", delay, snr);
  // About 17.9 dB: the fixed mask table keeps the bits in the low subbands, so the noise and the
  // top of the sweep above 8 kHz come back weak.
  EXPECT_GT(snr, 15.0);
}

TEST(AudencDecode, FfmpegDecodesOtherRatesAndMono) {
#ifndef AUDENC_FFMPEG_PATH
  GTEST_SKIP() << "ffmpeg not found at configure time";
#endif
  struct Case {
    int channels;
    int kbps;
    double minSnr;
  };
  // Measured 26.9, 11.5, 19.6, 26.7 and 16.4 dB.
  const Case cases[] = {
      {1, 224, 24.0}, {2, 112, 9.0}, {1, 48, 17.0}, {2, 384, 24.0}, {1, 64, 14.0}};
  const std::vector<int16_t> stereo = audenc_test::makeStereoSignal(3);
  const std::vector<int16_t> mono = monoOf(stereo);
  for (const Case& c : cases) {
    const std::vector<int16_t>& pcm = c.channels == 2 ? stereo : mono;
    const auto encoded = audenc_test::encodeWhole(pcm, c.channels, c.kbps, {4608});
    const Decoded d = decode(framesOf(encoded), c.channels);
    ASSERT_EQ(0, d.exitCode) << c.channels << " " << c.kbps << " " << d.errors;
    EXPECT_EQ("", d.errors) << c.channels << " " << c.kbps;
    EXPECT_EQ(pcm.size() / (1152 * c.channels) * 1152 * c.channels, d.pcm.size());
    // The delay is that of the filter banks alone, whatever the rate.
    const int delay = 481;
    const double snr = snrDb(pcm, d.pcm, c.channels, delay);
    std::printf("%d channel(s) %d kbit/s: delay %d, SNR %.2f dB\n", c.channels, c.kbps, delay, snr);
    EXPECT_GT(snr, c.minSnr) << c.channels << " " << c.kbps;
  }
}

}  // namespace
