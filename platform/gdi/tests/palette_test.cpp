/*
 * Logical palettes: creation from a version 0x300 record, selection (also as a background
 * palette), realisation counts, and palette-index colours.
 */
#include <gtest/gtest.h>

#include <vector>

#include "gdi_test_support.h"

using gditest::Canvas;

namespace {

// A palette is built, selected into a Canvas's DC with SelectPalette, optionally realised, and
// then used for drawing or queried directly. MakePalette gives entry i the colour (i * 10, i,
// 200), which the later checks rely on; red fits a byte up to entry 25. Its record is allocated as
// bytes because LOGPALETTE declares room for one entry only and the rest follow it. Tests put the
// former palette back before deleting their own.
HPALETTE MakePalette(int n) {
  std::vector<uint8_t> rec(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * static_cast<size_t>(n));
  auto* lp = reinterpret_cast<LOGPALETTE*>(rec.data());
  lp->palVersion = 0x300;
  lp->palNumEntries = static_cast<WORD>(n);
  for (int i = 0; i < n; ++i)
    lp->palPalEntry[i] = PALETTEENTRY{static_cast<BYTE>(i * 10), static_cast<BYTE>(i), 200, 0};
  return CreatePalette(lp);
}

TEST(Palette, CreateRequiresVersion0x300AndEntries) {
  LOGPALETTE lp{0x300, 1, {{1, 2, 3, 0}}};
  HPALETTE ok = CreatePalette(&lp);
  EXPECT_NE(ok, nullptr);
  EXPECT_EQ(GetObjectType(ok), static_cast<DWORD>(OBJ_PAL));
  WORD count = 0;
  // For a palette GetObjectA writes only a WORD with the entry count, hence 2 bytes.
  EXPECT_EQ(GetObjectA(ok, sizeof count, &count), 2);
  EXPECT_EQ(count, 1);
  DeleteObject(ok);
  lp.palVersion = 0x200;
  EXPECT_EQ(CreatePalette(&lp), nullptr);
  // The version is made valid again so that the zero count alone can cause the refusal.
  lp.palVersion = 0x300;
  lp.palNumEntries = 0;
  EXPECT_EQ(CreatePalette(&lp), nullptr);
  EXPECT_EQ(CreatePalette(nullptr), nullptr);
}

TEST(Palette, SelectAndRealise) {
  Canvas canvas(2, 1);
  HPALETTE pal = MakePalette(20);
  HPALETTE def = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
  EXPECT_EQ(RealizePalette(canvas.dc()), 0u) << "the default palette maps nothing new";
  HPALETTE old = SelectPalette(canvas.dc(), pal, TRUE);
  EXPECT_EQ(old, def);
  EXPECT_EQ(GetCurrentObject(canvas.dc(), OBJ_PAL), pal);
  // Realising reports how many entries were mapped, here the whole palette.
  EXPECT_EQ(RealizePalette(canvas.dc()), 20u);
  EXPECT_EQ(SelectPalette(canvas.dc(), old, TRUE), pal);
  // SelectObject does not take palettes.
  EXPECT_EQ(SelectObject(canvas.dc(), pal), nullptr);
  EXPECT_EQ(SelectPalette(canvas.dc(), nullptr, FALSE), nullptr);
  EXPECT_TRUE(DeleteObject(pal));
}

TEST(Palette, EntriesAndNearestIndex) {
  HPALETTE pal = MakePalette(4);
  // With no buffer the call returns the size of the palette.
  EXPECT_EQ(GetPaletteEntries(pal, 0, 0, nullptr), 4u);
  PALETTEENTRY e[4];
  // Ten entries are asked for from index 2, but only 2 and 3 exist, so two are copied and e[0] is
  // entry 2 with red 20.
  EXPECT_EQ(GetPaletteEntries(pal, 2, 10, e), 2u);
  EXPECT_EQ(e[0].peRed, 20);
  // Entry 3 is (30, 3, 200), off by 1, 0 and 10; entry 2 is off by 9, 1 and 10.
  EXPECT_EQ(GetNearestPaletteIndex(pal, RGB(29, 3, 190)), 3u);
  PALETTEENTRY repl{1, 1, 1, 0};
  EXPECT_EQ(SetPaletteEntries(pal, 0, 1, &repl), 1u);
  GetPaletteEntries(pal, 0, 1, e);
  EXPECT_EQ(e[0].peGreen, 1);
  DeleteObject(pal);
}

TEST(Palette, PaletteIndexColoursDrawTheEntry) {
  Canvas canvas(1, 1);
  HPALETTE pal = MakePalette(4);
  HPALETTE old = SelectPalette(canvas.dc(), pal, FALSE);
  RealizePalette(canvas.dc());
  // The brush stores an index and not a colour. It is made without a DC, so the index can only be
  // looked up in the DC's palette when FillRect runs.
  HBRUSH b = CreateSolidBrush(PALETTEINDEX(3));
  RECT r{0, 0, 1, 1};
  FillRect(canvas.dc(), &r, b);
  EXPECT_EQ(canvas.at(0, 0), RGB(30, 3, 200));
  SetPixel(canvas.dc(), 0, 0, PALETTERGB(9, 8, 7));
  // RGB(9, 8, 7) is not among the four entries, yet the pixel takes it exactly instead of the
  // nearest entry.
  EXPECT_EQ(canvas.at(0, 0), RGB(9, 8, 7));
  DeleteObject(b);
  SelectPalette(canvas.dc(), old, FALSE);
  DeleteObject(pal);
}

}  // namespace
