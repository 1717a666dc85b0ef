// Benchmark program of the Layer II encoder.
//
//   bench_audenc write-wav OUT.wav [SECONDS]   writes the stereo test signal (tones, sweep, noise)
//   bench_audenc encode IN.wav OUT.mp2 [RUNS]  encodes it in the recorder's 4608-value calls,
//                                              prints the median run's speed as a multiple of
//                                              real time with the spread, and writes the stream
//
// compare.sh times the same WAV through twolame and FFmpeg next to it.
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "../common/rounds.h"
#include "audenc/audenc.h"

namespace {

// Two commands share one fixed sound layout: interleaved left and right 16-bit samples at this
// rate. One synthesises the signal in memory and writes it out behind a hand-built header; the
// other loads the samples, times repeated runs of the encoder over them and saves the last run's
// stream. File reading and writing stay outside the timed part. The rate is a constant and not
// taken from the input, so the speed figure holds only for 44.1 kHz stereo files.
constexpr int kRate = 44100;

std::vector<int16_t> makeSignal(int seconds) {
  const int frames = seconds * kRate;
  std::vector<int16_t> pcm(2 * static_cast<size_t>(frames));
  // The fixed seed makes the noise, and so the whole file, the same on each run; left draws before
  // right in each frame.
  uint32_t seed = 2024;
  auto noise = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    // The top 24 bits divided by 2^23 give 0 to just under 2, shifted to the range -1 up to but
    // not including 1.
    return static_cast<double>(seed >> 8) / 8388608.0 - 1.0;
  };
  const double pi2 = 2.0 * std::numbers::pi;
  const double k = std::log(16000.0 / 50.0) / 10.0;
  for (int n = 0; n < frames; ++n) {
    const double t = static_cast<double>(n) / kRate;
    const double ts = std::fmod(t, 10.0);
    // The phase is the integral of 50 * exp(k * ts), so the pitch rises from 50 Hz to 16000 Hz
    // over ten seconds, then fmod starts it again.
    const double sweep = std::sin(pi2 * 50.0 * (std::exp(k * ts) - 1.0) / k);
    const double left =
        0.3 * std::sin(pi2 * 440.0 * t) + 0.2 * std::sin(pi2 * 3100.0 * t) + 0.05 * noise();
    const double right = 0.35 * sweep + 0.1 * std::sin(pi2 * 660.0 * t) + 0.05 * noise();
    // The left amplitudes add up to at most 0.55 and the right to 0.5, so the rounded values stay
    // near 18022 at most and fit in int16_t.
    pcm[2 * n] = static_cast<int16_t>(std::lround(left * 32767.0));
    pcm[2 * n + 1] = static_cast<int16_t>(std::lround(right * 32767.0));
  }
  return pcm;
}

// Writes the low byte first by shifting, so the file is little-endian on any host.
void put32(std::FILE* f, uint32_t v) {
  const uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
  std::fwrite(b, 1, 4, f);
}

void put16(std::FILE* f, uint16_t v) {
  const uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
  std::fwrite(b, 1, 2, f);
}

int writeWav(const char* path, int seconds) {
  const std::vector<int16_t> pcm = makeSignal(seconds);
  std::FILE* f = std::fopen(path, "wb");
  if (f == nullptr) return 1;
  const uint32_t dataBytes = static_cast<uint32_t>(pcm.size() * 2);
  std::fwrite("RIFF", 1, 4, f);
  // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the format chunk and 8 for
  // the data header make 36. One second has 176400 data bytes, giving 176436.
  put32(f, 36 + dataBytes);
  std::fwrite("WAVEfmt ", 1, 8, f);
  put32(f, 16);
  put16(f, 1);  // PCM
  put16(f, 2);
  put32(f, kRate);
  put32(f, kRate * 4);
  put16(f, 4);
  put16(f, 16);
  std::fwrite("data", 1, 4, f);
  put32(f, dataBytes);
  for (int16_t s : pcm) put16(f, static_cast<uint16_t>(s));
  // Closing flushes the last buffered bytes, so a failure there also returns 1.
  return std::fclose(f) == 0 ? 0 : 1;
}

uint32_t le32(const uint8_t* p) {
  // The top byte is widened to unsigned first, since shifting a promoted int by 24 could reach the
  // sign bit.
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// Reads the sample data of a 16-bit stereo PCM WAV file (little-endian host), straight into the
// sample buffer so file reading costs what it costs the other encoders.
bool readWav(const char* path, std::vector<int16_t>& pcm) {
  std::FILE* f = std::fopen(path, "rb");
  if (f == nullptr) return false;
  uint8_t riff[12];
  bool ok = std::fread(riff, 1, 12, f) == 12 && std::memcmp(riff, "RIFF", 4) == 0;
  while (ok) {
    uint8_t chunk[8];
    if (std::fread(chunk, 1, 8, f) != 8) break;
    const uint32_t size = le32(chunk + 4);
    if (std::memcmp(chunk, "data", 4) == 0) {
      pcm.resize(size / 2);
      // The second resize keeps just the whole samples actually read, so a file cut short yields
      // fewer samples.
      pcm.resize(std::fread(pcm.data(), 2, pcm.size(), f));
      std::fclose(f);
      return true;
    }
    // Chunks are padded to an even length: a size of 27 skips 28 bytes. The format chunk is passed
    // over this way too, unread.
    ok = std::fseek(f, size + (size & 1), SEEK_CUR) == 0;
  }
  std::fclose(f);
  return false;
}

std::vector<uint8_t> encode(const std::vector<int16_t>& pcm) {
  std::vector<uint8_t> out;
  out.reserve(pcm.size() / 2);
  unsigned char* bytes;
  unsigned char* info;
  int length;
  int infoLength;
  MPEG1_openAudio(2, 224);
  for (size_t pos = 0; pos < pcm.size(); pos += 4608) {
    // 4608 values are 2304 stereo frames, two Layer II frames of 1152; the last call takes
    // whatever remains.
    const int n = static_cast<int>(std::min<size_t>(4608, pcm.size() - pos));
    MPEG1_encodeAudio(pcm.data() + pos, n, &bytes, &length, &info, &infoLength);
    // The encoder hands back a pointer and a length, copied out before the next call sets them
    // again.
    out.insert(out.end(), bytes, bytes + length);
  }
  // Closing hands back a last piece of output, which belongs at the end of the stream.
  MPEG1_closeAudio(&bytes, &length, &info, &infoLength);
  out.insert(out.end(), bytes, bytes + length);
  return out;
}

int encodeFile(const char* in, const char* outPath, int runs) {
  std::vector<int16_t> pcm;
  if (!readWav(in, pcm)) {
    std::fprintf(stderr, "cannot read %s\n", in);
    return 1;
  }
  const double seconds = static_cast<double>(pcm.size()) / 2 / kRate;
  bench::Series times{"audenc in-process", {}};
  std::vector<uint8_t> stream;
  for (int r = 0; r < runs; ++r) {
    const auto t0 = std::chrono::steady_clock::now();
    // Each timed run covers opening, encoding, closing and gathering the output.
    stream = encode(pcm);
    const auto t1 = std::chrono::steady_clock::now();
    times.rounds.push_back(std::chrono::duration<double>(t1 - t0).count());
  }
  std::FILE* f = std::fopen(outPath, "wb");
  if (f == nullptr) return 1;
  std::fwrite(stream.data(), 1, stream.size(), f);
  std::fclose(f);
  std::printf(
      "audenc in-process: %.1f s of sound in %.4f s = %.1fx real time (median of %d runs; "
      "spread %.4f .. %.4f s)\n",
      seconds, times.mid(), seconds / times.mid(), runs, times.low(), times.high());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "write-wav") == 0) {
    return writeWav(argv[2], argc >= 4 ? std::atoi(argv[3]) : 60);
  }
  if (argc >= 4 && std::strcmp(argv[1], "encode") == 0) {
    // At least one run is forced, even for a RUNS that is not a number, so the median divided by
    // is never that of an empty series.
    return encodeFile(argv[2], argv[3], argc >= 5 ? std::max(1, std::atoi(argv[4])) : 1);
  }
  std::fprintf(stderr,
               "usage: bench_audenc write-wav OUT.wav [SECONDS]\n"
               "       bench_audenc encode IN.wav OUT.mp2 [RUNS]\n");
  return 2;
}
