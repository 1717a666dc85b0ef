// The byte-level contract of the C exports: frame headers and lengths, the padding sequence,
// input buffering and word-wise output, the multiplexer information records, open failures.
#include <gtest/gtest.h>

#include <vector>

#include "test_signal.h"

namespace {

using audenc_test::EncodedStream;
using audenc_test::le32;

struct CallOutput {
  std::vector<uint8_t> stream;
  std::vector<uint8_t> info;
};

CallOutput encodeCall(const std::vector<int16_t>& pcm) {
  unsigned char* bytes = nullptr;
  unsigned char* info = nullptr;
  int length = -1;
  int infoLength = -1;
  EXPECT_EQ(
      0, MPEG1_encodeAudio(reinterpret_cast<const short*>(pcm.data()), static_cast<int>(pcm.size()),
                           &bytes, &length, &info, &infoLength));
  CallOutput out;
  out.stream.assign(bytes, bytes + length);
  out.info.assign(info, info + infoLength);
  return out;
}

CallOutput closeCall() {
  unsigned char* bytes = nullptr;
  unsigned char* info = nullptr;
  int length = -1;
  int infoLength = -1;
  EXPECT_EQ(0, MPEG1_closeAudio(&bytes, &length, &info, &infoLength));
  CallOutput out;
  out.stream.assign(bytes, bytes + length);
  out.info.assign(info, info + infoLength);
  return out;
}

// The padding bit outlives a stream; a one-frame stream ends unpadded and so gives the next open
// a known state.
void leavePaddingClear() {
  ASSERT_EQ(0, MPEG1_openAudio(2, 224));
  encodeCall(std::vector<int16_t>(2304));
  closeCall();
}

struct Entry {
  uint32_t size;
  uint32_t high;
  uint32_t time;
};

Entry entryAt(const std::vector<uint8_t>& info, size_t index) {
  const size_t at = 60 + 12 * index;
  return Entry{le32(info, at), le32(info, at + 4), le32(info, at + 8)};
}

uint32_t timeOf(uint32_t k) {
  return static_cast<uint32_t>(k * 1152u / 44.1 * 90.0);
}

// Walks the frames of a stream; returns their sizes and fails on a malformed header.
std::vector<int> frameSizes(const std::vector<uint8_t>& s, int frames, uint8_t modeByte) {
  std::vector<int> sizes;
  size_t pos = 0;
  for (int i = 0; i < frames; ++i) {
    EXPECT_LE(pos + 4, s.size());
    if (pos + 4 > s.size()) break;
    EXPECT_EQ(0xFF, s[pos]) << "frame " << i;
    EXPECT_EQ(0xFD, s[pos + 1]) << "frame " << i;
    EXPECT_TRUE(s[pos + 2] == 0xB0 || s[pos + 2] == 0xB2) << "frame " << i;
    EXPECT_EQ(modeByte, s[pos + 3]) << "frame " << i;
    const int size = 731 + ((s[pos + 2] >> 1) & 1);
    sizes.push_back(size);
    pos += size;
  }
  // What follows the last frame is the zero fill of the closing word.
  EXPECT_LE(s.size() - pos, 3u);
  for (; pos < s.size(); ++pos) EXPECT_EQ(0, s[pos]);
  return sizes;
}

TEST(AudencStream, FramesCarryFixedHeadersAndAlternateBetween731And732Bytes) {
  constexpr int kFrames = 700;
  const auto pcm = audenc_test::makeStereoSignal(1);
  std::vector<int16_t> input(pcm.begin(), pcm.begin() + 2304 * 35);
  std::vector<int16_t> all;
  while (all.size() < 2304u * kFrames) all.insert(all.end(), input.begin(), input.end());
  const EncodedStream out = audenc_test::encodeWhole(all, 2, 224, {4608});

  const std::vector<int> sizes = frameSizes(out.stream, kFrames, 0x00);
  ASSERT_EQ(kFrames, static_cast<int>(sizes.size()));
  EXPECT_EQ(731, sizes[0]) << "the first frame is unpadded";
  EXPECT_EQ(732, sizes[1]);
  long total = 0;
  for (int s : sizes) total += s;
  // 224 kbit/s at 44.1 kHz is 731.43 bytes a frame on average.
  EXPECT_NEAR(static_cast<double>(total), 731.428571 * kFrames, 1.0);
}

TEST(AudencStream, MonoWritesSingleChannelModeAndTakes1152SamplesAFrame) {
  ASSERT_EQ(0, MPEG1_openAudio(1, 224));
  const auto pcm = audenc_test::makeStereoSignal(1);
  CallOutput first = encodeCall(std::vector<int16_t>(pcm.begin(), pcm.begin() + 1151));
  EXPECT_TRUE(first.stream.empty());
  CallOutput second = encodeCall(std::vector<int16_t>(pcm.begin(), pcm.begin() + 1153));
  CallOutput last = closeCall();
  std::vector<uint8_t> stream = first.stream;
  stream.insert(stream.end(), second.stream.begin(), second.stream.end());
  stream.insert(stream.end(), last.stream.begin(), last.stream.end());
  const std::vector<int> sizes = frameSizes(stream, 2, 0xC0);
  EXPECT_EQ((std::vector<int>{731, 732}), sizes);
}

TEST(AudencStream, OpenRefusesRatesOutsideTheLayerTwoTable) {
  for (int kbps : {100, 0, -1, 225, 448, 1000000}) {
    EXPECT_LT(MPEG1_openAudio(2, kbps), 0) << kbps;
  }
  // A refused open leaves the encoder closed: nothing is coded.
  const CallOutput out = encodeCall(std::vector<int16_t>(4608));
  EXPECT_TRUE(out.stream.empty());
  EXPECT_TRUE(out.info.empty());
}

TEST(AudencStream, EveryTableRateOpens) {
  for (int kbps : {32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384}) {
    for (int channels : {1, 2}) {
      EXPECT_EQ(0, MPEG1_openAudio(channels, kbps)) << channels << " " << kbps;
      closeCall();
    }
  }
}

TEST(AudencStream, PartialFrameGivesOnlyTheRecordsOfOpen) {
  leavePaddingClear();
  ASSERT_EQ(0, MPEG1_openAudio(2, 224));
  const CallOutput out = encodeCall(std::vector<int16_t>(2303, 1000));
  EXPECT_TRUE(out.stream.empty());
  ASSERT_EQ(72u, out.info.size());
  const uint32_t expectedHeader[15] = {0, 0, 0, 0, 731, 732, 2, 0, 11, 0, 0, 0, 0, 0, 0};
  for (int w = 0; w < 15; ++w) EXPECT_EQ(expectedHeader[w], le32(out.info, 4 * w)) << w;
  const Entry e0 = entryAt(out.info, 0);
  EXPECT_EQ(731u, e0.size);
  EXPECT_EQ(0u, e0.high);
  EXPECT_EQ(0u, e0.time);
  closeCall();
}

TEST(AudencStream, TwoHalfFramesGiveOneFrameInWholeWordsAndOneEntry) {
  ASSERT_EQ(0, MPEG1_openAudio(2, 224));
  const CallOutput a = encodeCall(std::vector<int16_t>(1152, -700));
  EXPECT_TRUE(a.stream.empty());
  EXPECT_EQ(72u, a.info.size());
  const CallOutput b = encodeCall(std::vector<int16_t>(1152, 700));
  // 731 bytes: 182 whole words now, 3 bytes wait for the next frame.
  ASSERT_EQ(728u, b.stream.size());
  EXPECT_EQ(0xFF, b.stream[0]);
  EXPECT_EQ(0xB0, b.stream[2]);
  ASSERT_EQ(12u, b.info.size());
  EXPECT_EQ(731u, le32(b.info, 0));
  EXPECT_EQ(0u, le32(b.info, 4));
  EXPECT_EQ(2351u, le32(b.info, 8));

  const CallOutput c = closeCall();
  ASSERT_EQ(4u, c.stream.size()) << "the last 3 bytes and one zero byte";
  EXPECT_EQ(0, c.stream[3]);
  ASSERT_EQ(12u, c.info.size());
  EXPECT_EQ(timeOf(2), le32(c.info, 8));
}

TEST(AudencStream, InformationStreamHoldsHeaderAndOneEntryMoreThanFramesAtEachEnd) {
  for (int frames : {0, 1, 4, 37}) {
    leavePaddingClear();
    const std::vector<int16_t> pcm(2304 * frames + 1000, 300);
    const EncodedStream out = audenc_test::encodeWhole(pcm, 2, 224, {4608, 1, 2303});
    ASSERT_EQ(60u + 12u * (frames + 2), out.info.size()) << frames;
    const std::vector<int> sizes = frameSizes(out.stream, frames, 0x00);
    EXPECT_EQ(0u, out.stream.size() % 4);
    for (int k = 0; k <= frames + 1; ++k) {
      const Entry e = entryAt(out.info, k);
      // Entry k pairs the size of frame k - 1 with the time of frame k; the closing entry
      // repeats the size of the last frame.
      const int previous = (k < frames ? k : frames) - 1;
      const uint32_t size = previous < 0 ? 731u : static_cast<uint32_t>(sizes[previous]);
      EXPECT_EQ(size, e.size) << frames << " " << k;
      EXPECT_EQ(0u, e.high);
      EXPECT_EQ(timeOf(k), e.time) << frames << " " << k;
    }
  }
}

TEST(AudencStream, NewStreamStartsWithThePaddingOfTheLastFrame) {
  ASSERT_EQ(0, MPEG1_openAudio(2, 224));
  encodeCall(std::vector<int16_t>(2 * 2304));  // the second frame is padded
  closeCall();
  ASSERT_EQ(0, MPEG1_openAudio(2, 224));
  const CallOutput out = encodeCall({});
  ASSERT_EQ(72u, out.info.size());
  EXPECT_EQ(732u, entryAt(out.info, 0).size);
  // The frames themselves start over: the first one is unpadded again.
  const CallOutput frame = encodeCall(std::vector<int16_t>(2304));
  ASSERT_GE(frame.stream.size(), 4u);
  EXPECT_EQ(0xB0, frame.stream[2]);
  EXPECT_EQ(731u, le32(frame.info, 0));
  closeCall();
}

TEST(AudencStream, OutputDoesNotDependOnHowTheInputIsCut) {
  const auto pcm = audenc_test::makeStereoSignal(2);
  const EncodedStream whole = audenc_test::encodeWhole(pcm, 2, 224, {1 << 20});
  const EncodedStream pieces = audenc_test::encodeWhole(pcm, 2, 224, {4608, 1, 7, 2303, 9999});
  EXPECT_EQ(whole.stream, pieces.stream);
  EXPECT_EQ(whole.info.size(), pieces.info.size());
  // A second stream of the same input repeats the first: open resets all analysis state.
  const EncodedStream again = audenc_test::encodeWhole(pcm, 2, 224, {4608});
  EXPECT_EQ(whole.stream, again.stream);
}

TEST(AudencStream, InputBeyondTheBufferRoomIsDropped) {
  ASSERT_EQ(0, MPEG1_openAudio(2, 224));
  constexpr int kRoom = 1048576;
  const CallOutput big = encodeCall(std::vector<int16_t>(kRoom + 5000, 100));
  // 455 frames fit; 256 samples are held, the 5000 beyond the room are gone.
  EXPECT_EQ(60u + 12u * 456u, big.info.size());
  const CallOutput more = encodeCall(std::vector<int16_t>(2304 - 256 - 1, 100));
  EXPECT_TRUE(more.info.empty());
  const CallOutput one = encodeCall(std::vector<int16_t>(1, 100));
  EXPECT_EQ(12u, one.info.size());
  closeCall();
}

TEST(AudencStream, CallsWithoutAnOpenStreamProduceNothing) {
  unsigned char* bytes = nullptr;
  unsigned char* info = nullptr;
  int length = -1;
  int infoLength = -1;
  EXPECT_EQ(0, MPEG1_closeAudio(&bytes, &length, &info, &infoLength));  // closes any stream
  EXPECT_EQ(0, MPEG1_closeAudio(&bytes, &length, &info, &infoLength));
  EXPECT_EQ(0, length);
  EXPECT_EQ(0, infoLength);
  const std::vector<int16_t> pcm(4608);
  EXPECT_EQ(0, MPEG1_encodeAudio(pcm.data(), 4608, &bytes, &length, &info, &infoLength));
  EXPECT_EQ(0, length);
  EXPECT_EQ(0, infoLength);
  // Null or negative input is no input.
  ASSERT_EQ(0, MPEG1_openAudio(2, 224));
  EXPECT_EQ(0, MPEG1_encodeAudio(nullptr, 4608, &bytes, &length, &info, &infoLength));
  EXPECT_EQ(0, length);
  EXPECT_EQ(72, infoLength);
  EXPECT_EQ(0, MPEG1_encodeAudio(pcm.data(), -5, &bytes, &length, &info, &infoLength));
  EXPECT_EQ(0, infoLength);
  closeCall();
}

}  // namespace
