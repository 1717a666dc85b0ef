/*
 * The converter's row conversion, exact to the byte: channel order, the 5-5-5 expansion, the
 * flip from bottom-up to top-down and padded source rows.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bmp_builder.h"
#include "bmp_to_rgb.h"

namespace {

using lumora::image::bmp_rows_to_rgb;
using lumora::image::testing::pixel_rows;
using lumora::image::testing::row_stride;

// Runs small pictures through bmp_rows_to_rgb and compares the output byte by byte. The source
// rows come from pixel_rows, whose callback counts y from the top although the rows are stored
// bottom-up, so output row y must match callback row y. This helper derives the padded source
// stride, expects success and returns packed RGB without padding; its 0xEE fill makes bytes the
// converter skipped stand out. The refusal test calls the converter directly, because success is
// expected here.
std::vector<BYTE> convert(int width, int height, int bits, const std::string& rows) {
  std::vector<BYTE> rgb(static_cast<size_t>(width) * height * 3, 0xEE);
  EXPECT_TRUE(bmp_rows_to_rgb(reinterpret_cast<const BYTE*>(rows.data()), row_stride(width, bits),
                              width, height, bits, rgb.data()));
  return rgb;
}

TEST(BmpToRgb, FiveFiveFiveChannelsWithBit15Ignored) {
  struct Case {
    uint16_t v;
    BYTE r, g, b;
  };
  // Each 5-bit channel is multiplied by 8, so the maximum 31 gives 248, not 255. For example,
  // 0x5294 holds 20 in all three channels and gives 160.
  const Case cases[] = {{0x7C00, 248, 0, 0}, {0x03E0, 0, 248, 0},    {0x001F, 0, 0, 248},
                        {0xFC00, 248, 0, 0}, {0x8000, 0, 0, 0},      {0xFFFF, 248, 248, 248},
                        {0x0421, 8, 8, 8},   {0x5294, 160, 160, 160}};
  const int n = static_cast<int>(std::size(cases));
  std::string rows = pixel_rows(n, 1, 16, [&](int x, int) { return cases[x].v; });
  std::vector<BYTE> rgb = convert(n, 1, 16, rows);
  for (int i = 0; i < n; ++i) {
    SCOPED_TRACE(cases[i].v);
    EXPECT_EQ(rgb[i * 3], cases[i].r);
    EXPECT_EQ(rgb[i * 3 + 1], cases[i].g);
    EXPECT_EQ(rgb[i * 3 + 2], cases[i].b);
  }
}

TEST(BmpToRgb, TwentyFourBitsSwapBlueAndRed) {
  // The first pixel is stored as C3 B2 A1 and must come out as A1 B2 C3.
  std::string rows = pixel_rows(2, 1, 24, [](int x, int) { return x ? 0x102030u : 0xA1B2C3u; });
  std::vector<BYTE> rgb = convert(2, 1, 24, rows);
  EXPECT_EQ(rgb, (std::vector<BYTE>{0xA1, 0xB2, 0xC3, 0x10, 0x20, 0x30}));
}

// 175 pixels of 3 bytes leave 3 bytes of padding per row (stride 528); a converter stepping by
// 525 would slant the picture by one pixel per row.
TEST(BmpToRgb, PaddedRowsStartAtTheirOwnOffsetAndComeOutTopDown) {
  constexpr int kWidth = 175, kHeight = 9;
  ASSERT_EQ(row_stride(kWidth, 24), 528u);
  // Each pixel records its own position: red is the row and green the column. The largest values,
  // 8 and 174, fit in a byte, so a mismatch shows where the pixel really came from.
  auto pixel = [](int x, int y) { return static_cast<uint32_t>((y << 16) | (x << 8) | 0x5A); };
  std::vector<BYTE> rgb = convert(kWidth, kHeight, 24, pixel_rows(kWidth, kHeight, 24, pixel));
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const BYTE* p = &rgb[(static_cast<size_t>(y) * kWidth + x) * 3];
      ASSERT_EQ(p[0], y) << x << "," << y;
      ASSERT_EQ(p[1], x) << x << "," << y;
      ASSERT_EQ(p[2], 0x5A) << x << "," << y;
    }
  }
}

TEST(BmpToRgb, SixteenBitRowsAreFlippedAndPadded) {
  constexpr int kWidth = 3, kHeight = 4;  // 6 bytes of pixels, 2 of padding
  std::string rows = pixel_rows(kWidth, kHeight, 16, [](int x, int y) {
    // Both values stay below 32, so neither spills into another channel. Row 3 comes out as red
    // 24.
    return static_cast<uint32_t>((y << 10) | x);  // red = row from the top, blue = column
  });
  std::vector<BYTE> rgb = convert(kWidth, kHeight, 16, rows);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      EXPECT_EQ(rgb[(y * kWidth + x) * 3], y * 8);
      EXPECT_EQ(rgb[(y * kWidth + x) * 3 + 2], x * 8);
    }
}

TEST(BmpToRgb, OtherBitCountsAreNotConverted) {
  // The output holds 2 x 2 pixels of 3 bytes, and the source has room for four pixels even at 32
  // bits.
  std::vector<BYTE> rgb(12), rows(16);
  for (int bits : {1, 4, 8, 32})
    EXPECT_FALSE(bmp_rows_to_rgb(rows.data(), 4, 2, 2, bits, rgb.data())) << bits;
}

}  // namespace
