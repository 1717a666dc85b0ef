/*
 * Palettes of packed DIBs: one entry per colour-table entry in either header form, and none for
 * pictures without a colour table.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bmp_builder.h"
#include "dib_blocks.h"
#include "lumora/image/dib.h"

namespace {

using namespace lumora::image::testing;

// Builds DIBs whose colour table is computed from the entry index, lets MakeDibPalette make a
// palette and reads its entries back. This function supplies both the table and the expected
// values, and its channels follow different formulas, so swapped channels show: entry 1 is 1, 254,
// 7. Palettes that were made are deleted by the test, while DibBlock frees the picture's memory.
Rgb entry_colour(int i) {
  return Rgb{static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 7)};
}

// The first call, with no buffer, returns just the number of entries; the second fills a vector of
// that size. The count therefore comes from the palette itself, not from what the test expects.
std::vector<PALETTEENTRY> entries_of(HPALETTE palette) {
  std::vector<PALETTEENTRY> entries(GetPaletteEntries(palette, 0, 0, nullptr));
  GetPaletteEntries(palette, 0, static_cast<UINT>(entries.size()), entries.data());
  return entries;
}

// A failed size check leaves this function before the loop can index past the end, but the calling
// test carries on and still deletes the palette.
void expect_entries(HPALETTE palette, int count) {
  std::vector<PALETTEENTRY> entries = entries_of(palette);
  ASSERT_EQ(entries.size(), static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const Rgb want = entry_colour(i);
    EXPECT_EQ(entries[i].peRed, want.r) << i;
    EXPECT_EQ(entries[i].peGreen, want.g) << i;
    EXPECT_EQ(entries[i].peBlue, want.b) << i;
    EXPECT_EQ(entries[i].peFlags, 0) << i;
  }
}

struct PaletteCase {
  const char* name;
  int bits;
  uint32_t colours_used;
  int entries;  // 0: no palette
};

class DibPalette : public ::testing::TestWithParam<PaletteCase> {};

TEST_P(DibPalette, HasOneEntryPerColourTableEntry) {
  const PaletteCase& c = GetParam();
  InfoHeader h;
  h.width = 4;
  h.height = 4;
  h.bits = static_cast<uint16_t>(c.bits);
  h.colours_used = c.colours_used;
  // The table written must match what the header announces, or the rows would start at the wrong
  // place. A stated count wins, even at 24 bits; otherwise 4 bits give 16 entries and depths above
  // 8 give none.
  const int table =
      c.colours_used ? static_cast<int>(c.colours_used) : (c.bits <= 8 ? 1 << c.bits : 0);
  DibBlock dib(h.bytes() + colour_table(entry_colour, table) +
               pixel_rows(4, 4, c.bits, [](int x, int) { return x; }));
  // A non-null marker shows that a failed call leaves the output alone; starting from null could
  // not tell that from being set to null. It is not a real handle, so that branch returns before
  // DeleteObject.
  auto* const untouched = reinterpret_cast<HPALETTE>(0x1234);
  HPALETTE palette = untouched;
  const BOOL made = MakeDibPalette(dib.get(), &palette);
  if (c.entries == 0) {
    EXPECT_FALSE(made);
    EXPECT_EQ(palette, untouched);
    return;
  }
  ASSERT_TRUE(made);
  expect_entries(palette, c.entries);
  DeleteObject(palette);
}

INSTANTIATE_TEST_SUITE_P(
    WindowsForm, DibPalette,
    ::testing::Values(PaletteCase{"bits8_used0", 8, 0, 256}, PaletteCase{"bits8_used20", 8, 20, 20},
                      PaletteCase{"bits1", 1, 0, 2}, PaletteCase{"bits4", 4, 0, 16},
                      PaletteCase{"bits16", 16, 0, 0}, PaletteCase{"bits24", 24, 0, 0},
                      PaletteCase{"bits32", 32, 0, 0}, PaletteCase{"bits24_used12", 24, 12, 12}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DibPaletteCore, ReadsThreeByteEntries) {
  // Core entries take 3 bytes, so a reader stepping by 4 would go wrong from entry 1 on. The last
  // 8 bytes are two rows of four pixels.
  DibBlock dib(core_header(4, 2, 8) + colour_table(entry_colour, 256, true) + std::string(8, 0));
  HPALETTE palette = nullptr;
  ASSERT_TRUE(MakeDibPalette(dib.get(), &palette));
  expect_entries(palette, 256);
  DeleteObject(palette);
}

TEST(DibPaletteRefusals, EmptyHandleAndTableBeyondTheBlock) {
  HPALETTE palette = nullptr;
  EXPECT_FALSE(MakeDibPalette(nullptr, &palette));
  InfoHeader h;
  h.width = 1;
  h.height = 1;
  h.bits = 8;
  DibBlock short_table(h.bytes() + std::string(16, 0));  // 256 entries announced, 4 present
  // Reading all 256 entries would run 1008 bytes past the block, so the call must fail and leave
  // the palette null.
  EXPECT_FALSE(MakeDibPalette(short_table.get(), &palette));
  EXPECT_EQ(palette, nullptr);
}

}  // namespace
