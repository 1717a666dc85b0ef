/*
 * The header readers over both header forms: width, height, colour count, colour-table size and
 * where the rows start.
 */
#include <gtest/gtest.h>

#include <string>

#include "bmp_builder.h"
#include "lumora/image/dib.h"

namespace {

using lumora::image::testing::core_header;
using lumora::image::testing::InfoHeader;

struct CountCase {
  const char* name;
  int bits;
  uint32_t colours_used;
  int count;
};

class ColourCount : public ::testing::TestWithParam<CountCase> {};

TEST_P(ColourCount, FollowsColoursUsedElseBitCount) {
  const CountCase& c = GetParam();
  InfoHeader h;
  h.width = 33;
  h.height = 7;
  h.bits = static_cast<uint16_t>(c.bits);
  h.colours_used = c.colours_used;
  std::string block = h.bytes() + std::string(8192, '\0');
  EXPECT_EQ(GetDibColorCount(block.data()), c.count);
  EXPECT_EQ(GetDibColorTableSize(block.data()), c.count * 4);
  EXPECT_EQ(GetDibPixels(block.data()), reinterpret_cast<BYTE*>(block.data()) + 40 + c.count * 4);
  EXPECT_EQ(GetDibWidth(block.data()), 33);
  EXPECT_EQ(GetDibHeight(block.data()), 7);
}

INSTANTIATE_TEST_SUITE_P(
    WindowsForm, ColourCount,
    ::testing::Values(CountCase{"bits8_used0", 8, 0, 256}, CountCase{"bits8_used20", 8, 20, 20},
                      CountCase{"bits1", 1, 0, 2}, CountCase{"bits4", 4, 0, 16},
                      CountCase{"bits16", 16, 0, 0}, CountCase{"bits24", 24, 0, 0},
                      CountCase{"bits32", 32, 0, 0}, CountCase{"bits24_with_table", 24, 12, 12}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DibHeader, NegativeHeightIsReportedAsStored) {
  InfoHeader h;
  h.width = 10;
  h.height = -20;
  std::string block = h.bytes();
  EXPECT_EQ(GetDibHeight(block.data()), -20);
}

TEST(DibHeader, CoreFormHas16BitFieldsAnd3ByteEntries) {
  std::string block = core_header(0xFFFF, 0x8001, 8) + std::string(1024, '\0');
  EXPECT_EQ(GetDibWidth(block.data()), 65535);  // 16 bits, never negative
  EXPECT_EQ(GetDibHeight(block.data()), 32769);
  EXPECT_EQ(GetDibColorCount(block.data()), 256);
  EXPECT_EQ(GetDibColorTableSize(block.data()), 768);
  EXPECT_EQ(GetDibPixels(block.data()), reinterpret_cast<BYTE*>(block.data()) + 12 + 768);
}

TEST(DibHeader, CoreFormCountsByBitCountOnly) {
  for (auto [bits, count] : {std::pair{1, 2}, {4, 16}, {8, 256}, {24, 0}}) {
    std::string block = core_header(4, 4, static_cast<uint16_t>(bits));
    EXPECT_EQ(GetDibColorCount(block.data()), count) << bits;
    EXPECT_EQ(GetDibColorTableSize(block.data()), count * 3) << bits;
  }
}

// A 108-byte header is not the Windows form, so its fields are read at the core form's
// offsets: the low and high halves of the 32-bit width become width and height, and the bit
// count is the high half of the 32-bit height.
TEST(DibHeader, Size108IsReadAsCoreForm) {
  InfoHeader h;
  h.header_size = 108;
  h.width = 0x00030140;  // 320 in the low half, 3 in the high half
  h.height = 0x00080020;
  h.bits = 24;
  std::string block = h.bytes() + std::string(68 + 64, '\0');
  EXPECT_EQ(GetDibWidth(block.data()), 320);
  EXPECT_EQ(GetDibHeight(block.data()), 3);
  EXPECT_EQ(GetDibColorCount(block.data()), 256);  // core bit count 8
  EXPECT_EQ(GetDibColorTableSize(block.data()), 768);
  EXPECT_EQ(GetDibPixels(block.data()), reinterpret_cast<BYTE*>(block.data()) + 108 + 768);
}

}  // namespace
