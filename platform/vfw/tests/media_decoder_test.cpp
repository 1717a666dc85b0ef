/*
 * What the media window plays: the sound handed to wave output is the file's own PCM byte for
 * byte, compressed sound arrives as 16-bit PCM of the right length, and a seek lands on the
 * picture asked for.
 */
#include "vfw/media_decoder.h"
#include "vfw_test_support.h"

using namespace vfw_test;

namespace {

TEST_F(VfwTest, TheSoundPlayedIsTheFilesOwnPcm) {
  std::string path = capture("Live3.AVI");
  auto d = w32::vfw::MediaDecoder::open(machine_.host(path));
  ASSERT_TRUE(d);
  ASSERT_TRUE(d->has_audio());
  // The format is a packed record: its fields are read into values first.
  const DWORD rate = d->audio_format().nSamplesPerSec;
  const int bits = d->audio_format().wBitsPerSample;
  EXPECT_EQ(rate, 44100u);
  EXPECT_EQ(bits, 16);
  std::string sound;
  for (long pos = 0; d->advance_to(pos) || !d->at_end(); ++pos) {
    d->read_audio_until(static_cast<uint64_t>(pos) * 1000 / 15 + 500);
    sound += d->take_audio();
    if (pos > 100) break;
  }
  sound += d->take_audio();
  EXPECT_TRUE(sound == audio_bytes(machine_.host(path)));
  EXPECT_EQ(d->picture_frame(), 29);

  // A seek shows the picture there.
  ASSERT_TRUE(d->seek(20));
  EXPECT_EQ(d->picture_frame(), 20);
}

TEST_F(VfwTest, CompressedSoundArrivesAsSixteenBitPcm) {
  std::string path = ffmpeg_file("mp3.avi", "-c:v mjpeg -c:a mp3");
  auto d = w32::vfw::MediaDecoder::open(machine_.host(path));
  ASSERT_TRUE(d);
  ASSERT_TRUE(d->has_audio());
  const int bits = d->audio_format().wBitsPerSample;
  EXPECT_EQ(bits, 16);
  d->read_audio_until(5000);
  while (d->advance_to(1000)) {
  }
  std::string sound = d->take_audio();
  // One second of 22050 Hz mono, give or take the encoder's padding.
  EXPECT_NEAR(static_cast<double>(sound.size()), 44100.0, 4000.0);
}

}  // namespace

namespace {

// In the containers of other programs a seek goes to the key frame before the target and
// decodes forward to the picture asked for, near the end of the file as at its start.
TEST_F(VfwTest, ASeekInAnotherContainerLandsOnThePictureAskedFor) {
  for (const char* name : {"Seek.mp4", "Seek.mkv", "Seek.mpg"}) {
    SCOPED_TRACE(name);
    std::string codecs = std::string(name) == "Seek.mpg"
                             ? "-f mpeg -c:v mpeg1video -r 25 -g 12 -c:a mp2"
                             : "-c:v libx264 -pix_fmt yuv420p -g 7 -c:a aac";
    std::string path = ffmpeg_file(name, codecs);
    auto d = w32::vfw::MediaDecoder::open(machine_.host(path));
    ASSERT_TRUE(d);
    const long last = d->length() - 2;
    for (long pos : {last, 3L, last / 2}) {
      ASSERT_TRUE(d->seek(pos)) << pos;
      EXPECT_EQ(d->picture_frame(), pos);
    }
    // Playing on from there: the sound follows.
    d->read_audio_until(static_cast<uint64_t>((last / 2) * 1000 / d->rate()) + 300);
    EXPECT_FALSE(d->take_audio().empty());
  }
}

}  // namespace
