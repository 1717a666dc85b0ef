/*
 * The video encoder against its contract: one coded picture per call with one record that
 * sizes and times it, a stream that FFmpeg decodes to the pictures put in, the sequence
 * header's size, rate and bit rate as asked, and the chroma plane order.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "mediaprobe/mediaprobe.h"
#include "test_pictures.h"
#include "videnc/videnc.h"

namespace {

namespace fs = std::filesystem;
using videnc_test::picture;

struct Output {
  std::vector<unsigned char> stream;
  std::vector<unsigned char> info;
};

uint32_t le32(const unsigned char* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

class VidencTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("videnc_test_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override {
    unsigned char* s;
    unsigned char* i;
    int sl, il;
    MPEG1_closeVideo(&s, &sl, &i, &il);
    fs::remove_all(dir_);
  }

  // Encodes n moving pictures, one call each; every call must give one picture and its record.
  Output encode(int w, int h, int n, bool yv12 = false, unsigned char u = 90,
                unsigned char v = 170) {
    Output out;
    for (int k = 0; k < n; ++k) {
      auto pic = picture(w, h, k, u, v, yv12);
      unsigned char* s = nullptr;
      unsigned char* i = nullptr;
      int sl = -1, il = -1;
      EXPECT_EQ(MPEG1_encodeVideo(pic.data(), 0, &s, &sl, &i, &il), 0);
      out.stream.insert(out.stream.end(), s, s + sl);
      out.info.insert(out.info.end(), i, i + il);
    }
    return out;
  }

  void finish(Output& out) {
    unsigned char* s = nullptr;
    unsigned char* i = nullptr;
    int sl = -1, il = -1;
    ASSERT_EQ(MPEG1_closeVideo(&s, &sl, &i, &il), 0);
    out.stream.insert(out.stream.end(), s, s + sl);
    out.info.insert(out.info.end(), i, i + il);
  }

  fs::path write(const std::string& name, const std::vector<unsigned char>& bytes) {
    fs::path p = dir_ / name;
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return p;
  }

  fs::path dir_;
};

TEST_F(VidencTest, EachPictureComesBackCodedWithOneRecordThatSizesAndTimesIt) {
  ASSERT_EQ(MPEG1_openVideo(320, 240, 1, 1250000, 0, 0, 0), 0);
  uint64_t expected_pts[] = {0, 3754, 7508, 11261};  // 90000 * 1001 / 24000 per picture
  for (int k = 0; k < 26; ++k) {
    auto pic = picture(320, 240, k);
    unsigned char* s = nullptr;
    unsigned char* i = nullptr;
    int sl = 0, il = 0;
    ASSERT_EQ(MPEG1_encodeVideo(pic.data(), 0, &s, &sl, &i, &il), 0);
    const int header = k == 0 ? int(sizeof(VidencStreamInfo)) : 0;
    ASSERT_EQ(il, header + int(sizeof(VidencPictureInfo))) << "picture " << k;
    ASSERT_GT(sl, 0);
    const unsigned char* rec = i + header;
    EXPECT_EQ(le32(rec), uint32_t(sl)) << "picture " << k;
    // No B pictures: an I picture opens each group of 12, P pictures fill it.
    EXPECT_EQ(le32(rec + 4), k % 12 == 0 ? uint32_t(VIDENC_PICTURE_I) : VIDENC_PICTURE_P)
        << "picture " << k;
    uint64_t pts = le32(rec + 8) | uint64_t(le32(rec + 12)) << 32;
    if (k < 4) {
      EXPECT_EQ(pts, expected_pts[k]);
    }
    // The coded picture starts with its headers, so a multiplexer can cut the stream there.
    if (k % 12 == 0) {
      EXPECT_EQ(std::memcmp(s, "\x00\x00\x01\xB3", 4), 0) << "sequence header at " << k;
    } else {
      EXPECT_EQ(std::memcmp(s, "\x00\x00\x01\x00", 4), 0) << "picture header at " << k;
    }
  }
}

TEST_F(VidencTest, StreamHeaderRecordDescribesTheSequence) {
  ASSERT_EQ(MPEG1_openVideo(352, 288, 3, 1150000, 0, 0, 0), 0);
  Output out = encode(352, 288, 1);
  ASSERT_GE(out.info.size(), sizeof(VidencStreamInfo));
  const unsigned char* h = out.info.data();
  EXPECT_EQ(le32(h), VIDENC_INFO_MAGIC);
  EXPECT_EQ(le32(h + 4), sizeof(VidencStreamInfo));
  EXPECT_EQ(le32(h + 8), sizeof(VidencPictureInfo));
  EXPECT_EQ(le32(h + 12), 352u);
  EXPECT_EQ(le32(h + 16), 288u);
  EXPECT_EQ(le32(h + 20), 3u);
  EXPECT_EQ(le32(h + 24), 1150000u);
  EXPECT_EQ(le32(h + 28), 327680u);
}

// The sequence header's fields: the bit rate argument is bits per second (400 bit units in the
// header), the picture rate code passes straight through.
TEST_F(VidencTest, SequenceHeaderCarriesSizeRateAndBitRate) {
  struct Case {
    int w, h, code, bitRate;
  } cases[] = {{320, 240, 1, 1250000}, {176, 144, 3, 400000}, {640, 480, 5, 4000000}};
  for (const Case& c : cases) {
    ASSERT_EQ(MPEG1_openVideo(c.w, c.h, c.code, c.bitRate, 0, 0, 0), 0);
    Output out = encode(c.w, c.h, 1);
    ASSERT_GE(out.stream.size(), 12u);
    const unsigned char* s = out.stream.data() + 4;
    EXPECT_EQ((s[0] << 4) | (s[1] >> 4), c.w);
    EXPECT_EQ(((s[1] & 0xF) << 8) | s[2], c.h);
    EXPECT_EQ(s[3] & 0xF, c.code);
    uint32_t rate400 = (uint32_t(s[4]) << 10) | (uint32_t(s[5]) << 2) | (s[6] >> 6);
    EXPECT_EQ(rate400 * 400u, uint32_t(c.bitRate)) << c.w << "x" << c.h;
  }
}

TEST_F(VidencTest, FfmpegDecodesEveryPictureAtTheAskedSizeRateAndBitRate) {
  ASSERT_EQ(MPEG1_openVideo(320, 240, 1, 1250000, 0, 0, 0), 0);
  const int n = 48;  // two seconds
  Output out = encode(320, 240, n);
  finish(out);
  EXPECT_EQ(std::memcmp(out.stream.data() + out.stream.size() - 4, "\x00\x00\x01\xB7", 4), 0);
  fs::path file = write("pictures.m1v", out.stream);

  auto st = mediaprobe::probe(file, "streams", "v:0");
  EXPECT_EQ(st["codec_name"], "mpeg1video");
  EXPECT_EQ(st["width"], "320");
  EXPECT_EQ(st["height"], "240");
  EXPECT_EQ(st["r_frame_rate"], "24000/1001");
  EXPECT_EQ(mediaprobe::picture_types(file), "IPPPPPPPPPPPIPPPPPPPPPPPIPPPPPPPPPPPIPPPPPPPPPPP");

  mediaprobe::Decoded d = mediaprobe::decode(file);
  EXPECT_TRUE(d.ok) << d.errors;
  EXPECT_EQ(d.video_frames, n);
  // Constant bit rate: two seconds come to about 2 x 1250000 bits.
  double bits = double(out.stream.size()) * 8;
  EXPECT_NEAR(bits / (n * 1001.0 / 24000.0), 1250000.0, 1250000.0 * 0.15);
}

// A decoded picture's chroma planes, averaged; the luma is the same in all three cases.
std::pair<int, int> decoded_chroma(const fs::path& m1v, const fs::path& yuv, int w, int h) {
  mediaprobe::run(std::string(MEDIAPROBE_FFMPEG) + " -nostdin -v error -y -i " +
                  mediaprobe::quoted(m1v) + " -frames:v 1 -f rawvideo -pix_fmt yuv420p " +
                  mediaprobe::quoted(yuv));
  std::ifstream in(yuv, std::ios::binary);
  std::vector<unsigned char> raw((std::istreambuf_iterator<char>(in)), {});
  const size_t luma = size_t(w) * h, chroma = luma / 4;
  if (raw.size() != luma + 2 * chroma) return {-1, -1};
  long su = 0, sv = 0;
  for (size_t i = 0; i < chroma; ++i) {
    su += raw[luma + i];
    sv += raw[luma + chroma + i];
  }
  return {int(su / long(chroma)), int(sv / long(chroma))};
}

TEST_F(VidencTest, Yv12PicturesAreCodedWithTheirChromaPlanesSwappedBack) {
  struct Case {
    const char* name;
    bool stored_yv12;
    int told_yv12;
    int want_u, want_v;
  } cases[] = {
      {"i420", false, 0, 60, 200},
      {"yv12_told", true, 1, 60, 200},
      {"yv12_not_told", true, 0, 200, 60},  // the planes read in the wrong order
  };
  for (const Case& c : cases) {
    ASSERT_EQ(MPEG1_openVideo(64, 48, 5, 800000, 0, 0, 0), 0);
    MPEG1_setVideoPlaneOrder(c.told_yv12);
    Output out = encode(64, 48, 1, c.stored_yv12, 60, 200);
    finish(out);
    auto [u, v] = decoded_chroma(write(std::string(c.name) + ".m1v", out.stream),
                                 dir_ / (std::string(c.name) + ".yuv"), 64, 48);
    EXPECT_NEAR(u, c.want_u, 3) << c.name;
    EXPECT_NEAR(v, c.want_v, 3) << c.name;
  }
}

TEST_F(VidencTest, OpenResetsThePlaneOrderToI420) {
  ASSERT_EQ(MPEG1_openVideo(64, 48, 5, 800000, 0, 0, 0), 0);
  MPEG1_setVideoPlaneOrder(1);
  ASSERT_EQ(MPEG1_openVideo(64, 48, 5, 800000, 0, 0, 0), 0);
  Output out = encode(64, 48, 1, false, 60, 200);
  finish(out);
  auto [u, v] = decoded_chroma(write("reset.m1v", out.stream), dir_ / "reset.yuv", 64, 48);
  EXPECT_NEAR(u, 60, 3);
  EXPECT_NEAR(v, 200, 3);
}

TEST_F(VidencTest, RefusedArgumentsFailTheOpen) {
  struct Case {
    int w, h, code, bitRate, r1, r2, r3;
  } cases[] = {
      {320, 240, 0, 1250000, 0, 0, 0},  {320, 240, 9, 1250000, 0, 0, 0},
      {321, 240, 1, 1250000, 0, 0, 0},  {320, 241, 1, 1250000, 0, 0, 0},
      {0, 240, 1, 1250000, 0, 0, 0},    {320, -2, 1, 1250000, 0, 0, 0},
      {4096, 240, 1, 1250000, 0, 0, 0}, {320, 240, 1, 0, 0, 0, 0},
      {320, 240, 1, 1250000, 1, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_LT(MPEG1_openVideo(c.w, c.h, c.code, c.bitRate, c.r1, c.r2, c.r3), 0)
        << c.w << "x" << c.h << " code " << c.code << " rate " << c.bitRate;
    // A refused open leaves no stream behind.
    auto pic = picture(320, 240, 0);
    unsigned char* s = nullptr;
    unsigned char* i = nullptr;
    int sl = 0, il = 0;
    EXPECT_LT(MPEG1_encodeVideo(pic.data(), 0, &s, &sl, &i, &il), 0);
  }
}

TEST_F(VidencTest, CallsWithoutAStreamFailWithEmptyOutputs) {
  unsigned char junk = 0;
  unsigned char* s = &junk;
  unsigned char* i = &junk;
  int sl = 99, il = 99;
  auto pic = picture(320, 240, 0);
  EXPECT_LT(MPEG1_encodeVideo(pic.data(), 0, &s, &sl, &i, &il), 0);
  EXPECT_EQ(sl, 0);
  EXPECT_EQ(il, 0);
  EXPECT_LT(MPEG1_closeVideo(&s, &sl, &i, &il), 0);
  EXPECT_EQ(sl, 0);
  EXPECT_EQ(il, 0);

  ASSERT_EQ(MPEG1_openVideo(320, 240, 1, 1250000, 0, 0, 0), 0);
  sl = il = 99;
  EXPECT_LT(MPEG1_encodeVideo(nullptr, 0, &s, &sl, &i, &il), 0);
  EXPECT_EQ(sl, 0);
  EXPECT_EQ(il, 0);
  // The header was not handed out by the failed call, so the next good one carries it.
  Output out = encode(320, 240, 1);
  EXPECT_EQ(out.info.size(), sizeof(VidencStreamInfo) + sizeof(VidencPictureInfo));
}

TEST_F(VidencTest, CloseEndsTheSequenceAndTimesTheEndCodeAfterTheLastPicture) {
  ASSERT_EQ(MPEG1_openVideo(320, 240, 3, 1250000, 0, 0, 0), 0);
  Output pics = encode(320, 240, 3);
  Output end;
  finish(end);
  ASSERT_EQ(end.stream.size(), 4u);
  EXPECT_EQ(std::memcmp(end.stream.data(), "\x00\x00\x01\xB7", 4), 0);
  ASSERT_EQ(end.info.size(), sizeof(VidencPictureInfo));
  EXPECT_EQ(le32(end.info.data()), 4u);
  EXPECT_EQ(le32(end.info.data() + 4), uint32_t(VIDENC_SEQUENCE_END));
  EXPECT_EQ(le32(end.info.data() + 8), 3u * 3600u);  // 25 pictures per second

  // With no picture coded the stream header still comes, ahead of the end record.
  ASSERT_EQ(MPEG1_openVideo(320, 240, 3, 1250000, 0, 0, 0), 0);
  Output empty;
  finish(empty);
  EXPECT_EQ(empty.info.size(), sizeof(VidencStreamInfo) + sizeof(VidencPictureInfo));
  EXPECT_EQ(le32(empty.info.data()), VIDENC_INFO_MAGIC);
}

}  // namespace
