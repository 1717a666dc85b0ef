/*
 * The capture formats: sizes, the reported header, and the conversions between a BGR picture,
 * the four capture layouts and the pictures drawn or saved from them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "avicap/video_format.h"

using namespace w32::avicap;

namespace {

// A 4 x 2 BGR picture: top row red, green, blue, white; bottom row black, grey, yellow, cyan
// (the grey one that 5-bit channels hold exactly).
const uint32_t kPicture[2][4] = {{0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF},
                                 {0x000000, 0x848484, 0xFFFF00, 0x00FFFF}};

std::vector<uint8_t> bgr_picture() {
  std::vector<uint8_t> bgr(4 * 2 * 3);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) {
      uint32_t c = kPicture[y][x];
      bgr[(y * 4 + x) * 3] = c & 0xFF;
      bgr[(y * 4 + x) * 3 + 1] = (c >> 8) & 0xFF;
      bgr[(y * 4 + x) * 3 + 2] = (c >> 16) & 0xFF;
    }
  return bgr;
}

TEST(VideoFormat, KindsSizesAndHeader) {
  struct Case {
    VideoFormat f;
    PixelKind kind;
    size_t size;
  } cases[] = {
      {{320, 240, BI_RGB, 24}, PixelKind::Rgb24, 320 * 240 * 3},
      {{6, 2, BI_RGB, 24}, PixelKind::Rgb24, 20 * 2},  // rows padded to 4 bytes
      {{320, 240, BI_RGB, 16}, PixelKind::Rgb555, 320 * 240 * 2},
      {{352, 288, kFourccI420, 12}, PixelKind::I420, 152064},
      {{352, 288, kFourccYV12, 12}, PixelKind::Yv12, 152064},
      {{351, 288, kFourccI420, 12}, PixelKind::Unknown, 0},  // 4:2:0 needs even sizes
      {{320, 240, BI_RGB, 8}, PixelKind::Unknown, 0},
      {{320, 240, MAKEFOURCC('R', '8', '8', '8'), 24}, PixelKind::Unknown, 0},
      {{0, 240, BI_RGB, 24}, PixelKind::Unknown, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(kind_of(c.f), c.kind) << c.f.width << "x" << c.f.height;
    EXPECT_EQ(image_size(c.f), c.size) << c.f.width << "x" << c.f.height;
  }
  BITMAPINFOHEADER h = to_header({352, 288, kFourccI420, 12});
  EXPECT_EQ(h.biSize, 40u);
  EXPECT_EQ(h.biPlanes, 1);
  EXPECT_EQ(h.biBitCount, 12);
  EXPECT_EQ(h.biSizeImage, 152064u);
  EXPECT_EQ(from_header(h), (VideoFormat{352, 288, kFourccI420, 12}));
}

TEST(VideoFormat, RgbLayoutsAreBottomUpDibs) {
  auto bgr = bgr_picture();
  VideoFormat f24{4, 2, BI_RGB, 24};
  std::vector<uint8_t> dib(image_size(f24));
  convert_from_bgr(bgr.data(), 12, f24, dib.data());
  // The first row in memory is the bottom one: black first.
  EXPECT_EQ(dib[0], 0);
  EXPECT_EQ(dib[12 + 2], 0xFF);  // then the top row, red
  std::vector<uint32_t> back(8);
  convert_to_rgb32(f24, dib.data(), back.data());
  for (int i = 0; i < 8; ++i) EXPECT_EQ(back[i], kPicture[i / 4][i % 4]) << i;

  VideoFormat f16{4, 2, BI_RGB, 16};
  std::vector<uint8_t> dib16(image_size(f16));
  convert_from_bgr(bgr.data(), 12, f16, dib16.data());
  // Top row, first pixel (memory row 1): red in bits 10-14.
  EXPECT_EQ(dib16[8] | (dib16[9] << 8), 0x7C00);
  convert_to_rgb32(f16, dib16.data(), back.data());
  for (int i = 0; i < 8; ++i) EXPECT_EQ(back[i], kPicture[i / 4][i % 4]) << i;  // 5-bit exact
}

TEST(VideoFormat, YuvPlanesAndOrder) {
  // 2 x 2 of one colour per block: a picture whose chroma is exact.
  std::vector<uint8_t> bgr(4 * 2 * 3);
  for (int i = 0; i < 8; ++i) {
    bool left = (i % 4) < 2;
    bgr[i * 3] = left ? 0 : 255;  // left block red, right block blue
    bgr[i * 3 + 1] = 0;
    bgr[i * 3 + 2] = left ? 255 : 0;
  }
  VideoFormat i420{4, 2, kFourccI420, 12}, yv12{4, 2, kFourccYV12, 12};
  std::vector<uint8_t> a(image_size(i420)), b(image_size(yv12));
  convert_from_bgr(bgr.data(), 12, i420, a.data());
  convert_from_bgr(bgr.data(), 12, yv12, b.data());
  EXPECT_EQ(a[0], 82);     // Y of red (studio range)
  EXPECT_EQ(a[8], 90);     // U of red
  EXPECT_EQ(a[10], 240);   // V of red
  EXPECT_EQ(b[8], a[10]);  // YV12: V plane first
  EXPECT_EQ(b[10], a[8]);
  std::vector<uint32_t> rgb(8);
  convert_to_rgb32(yv12, b.data(), rgb.data());
  auto near = [](uint32_t got, uint32_t want) {
    for (int s = 0; s < 24; s += 8)
      if (std::abs(int((got >> s) & 255) - int((want >> s) & 255)) > 3) return false;
    return true;
  };
  EXPECT_TRUE(near(rgb[0], 0xFF0000)) << std::hex << rgb[0];
  EXPECT_TRUE(near(rgb[3], 0x0000FF)) << std::hex << rgb[3];
  std::vector<uint8_t> dib(image_size({4, 2, BI_RGB, 24}));
  convert_to_dib24(i420, a.data(), dib.data());
  EXPECT_TRUE(near((dib[2] << 16) | (dib[1] << 8) | dib[0], 0xFF0000));
}

}  // namespace
