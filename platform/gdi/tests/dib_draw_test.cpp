/*
 * SetDIBitsToDevice and StretchDIBits: source rectangles as the platform counts them, every
 * pixel format with its colour table or masks, both header forms, and clipping.
 */
#include <gtest/gtest.h>

#include "gdi_test_support.h"

using gditest::Canvas;
using gditest::MakeDib;
using gditest::Ref;

namespace {

// These tests lay out a packed DIB in memory, draw it into a new Canvas through SetDIBitsToDevice
// or StretchDIBits, and read the result back with Canvas::at, which looks at the bitmap surface
// and not at the DC's clip. Most pictures come from MakeDib, which takes rows top first and flips
// them for bottom-up storage; the mask and palette-index tests build their bytes by hand. A Canvas
// starts out white, so a kWhite check shows that a pixel was left alone. Expected colours are
// written as 0x00RRGGBB and pass through Ref, because a COLORREF keeps red in its low byte.
const uint32_t kRow0 = 0xFF0000, kRow1 = 0x00FF00, kRow2 = 0x0000FF;  // top to bottom
const COLORREF kWhite = RGB(255, 255, 255);

// A 2 x 3 picture, one colour per row.
gditest::Dib ThreeRows(int bpp = 24) {
  return MakeDib(2, 3, bpp, {kRow0, kRow0, kRow1, kRow1, kRow2, kRow2});
}

TEST(SetDIBitsToDevice, SourceYCountsFromTheBottomRow) {
  // Drawing source rows [top, bottom) of a bottom-up picture passes y = height - bottom.
  struct Case {
    // Rows are counted from the top here, with bottom exclusive, so {1, 3} means the two lower
    // rows, green and blue.
    int top, bottom;
    std::vector<uint32_t> expect;
  } cases[] = {
      {0, 3, {kRow0, kRow1, kRow2}}, {0, 1, {kRow0}}, {1, 3, {kRow1, kRow2}}, {2, 3, {kRow2}},
      {0, 2, {kRow0, kRow1}},
  };
  auto dib = ThreeRows();
  for (const auto& c : cases) {
    // Drawing starts at (1, 1), so even the full 2 x 3 picture leaves a one-pixel white margin on
    // each side for the checks below.
    Canvas canvas(4, 5);
    int h = c.bottom - c.top;
    // For {0, 1}, h is 1 and the source y is 3 - 1 = 2: two rows lie below the red one. For {1, 3}
    // it is 3 - 3 = 0, which starts at the blue row and takes two rows upwards.
    int lines = SetDIBitsToDevice(canvas.dc(), 1, 1, 2, static_cast<DWORD>(h), 0, 3 - c.bottom, 0,
                                  3, dib.bits(), dib.info(), DIB_RGB_COLORS);
    // The return value counts the scan lines handed over in the buffer, so it is 3 even where a
    // single row is drawn.
    EXPECT_EQ(lines, 3) << c.top << ".." << c.bottom;
    for (int i = 0; i < h; ++i) {
      EXPECT_EQ(canvas.at(1, 1 + i), Ref(c.expect[static_cast<size_t>(i)]))
          << "rows " << c.top << ".." << c.bottom << ", line " << i;
      EXPECT_EQ(canvas.at(2, 1 + i), Ref(c.expect[static_cast<size_t>(i)]));
    }
    EXPECT_EQ(canvas.at(1, 1 + h), kWhite) << "drew below the rectangle";
    EXPECT_EQ(canvas.at(0, 1), kWhite);
    EXPECT_EQ(canvas.at(3, 1), kWhite);
  }
}

TEST(SetDIBitsToDevice, BufferWithSomeScanLinesDrawsOnlyThose) {
  // The buffer holds scans 1..2 counted from the bottom: the two upper rows of the picture.
  auto full = ThreeRows();
  // Two 24-bit pixels take 6 bytes, padded to 8.
  size_t stride = 8;
  // The bottom row is stored first, so skipping one stride drops the blue row and leaves green,
  // then red.
  std::vector<uint8_t> partial(full.bytes.begin() + static_cast<long>(full.bits_offset + stride),
                               full.bytes.end());
  Canvas canvas(2, 3);
  // The start scan is 1 and the count 2, while the header still describes three rows. Scan 0 is
  // asked for but has no data, so the canvas's last row must stay white.
  int lines = SetDIBitsToDevice(canvas.dc(), 0, 0, 2, 3, 0, 0, 1, 2, partial.data(), full.info(),
                                DIB_RGB_COLORS);
  EXPECT_EQ(lines, 2);
  EXPECT_EQ(canvas.at(0, 0), Ref(kRow0));
  EXPECT_EQ(canvas.at(0, 1), Ref(kRow1));
  EXPECT_EQ(canvas.at(0, 2), kWhite);
}

TEST(SetDIBitsToDevice, TopDownPictureCountsFromTheTop) {
  // The last argument makes MakeDib store the height as -3 and keep the rows in the order given.
  auto dib = MakeDib(1, 3, 24, {kRow0, kRow1, kRow2}, {}, false, true);
  Canvas canvas(1, 2);
  // Source y 1 with height 2 means green and blue when counted from the top. Counted from the
  // bottom, the same numbers would give red and green, so the checks tell the two readings apart.
  SetDIBitsToDevice(canvas.dc(), 0, 0, 1, 2, 0, 1, 0, 3, dib.bits(), dib.info(), DIB_RGB_COLORS);
  EXPECT_EQ(canvas.at(0, 0), Ref(kRow1));
  EXPECT_EQ(canvas.at(0, 1), Ref(kRow2));
}

TEST(SetDIBitsToDevice, ClipsToTheBitmap) {
  auto dib = MakeDib(3, 3, 24, std::vector<uint32_t>(9, 0x123456));
  Canvas canvas(4, 4);
  // The target covers columns -1 to 1 and rows 2 to 4 of a 4 x 4 canvas, which leaves columns 0 to
  // 1 and rows 2 to 3 visible. The picture has a single colour, so this checks where pixels land
  // and not which source pixel they came from.
  SetDIBitsToDevice(canvas.dc(), -1, 2, 3, 3, 0, 0, 0, 3, dib.bits(), dib.info(), DIB_RGB_COLORS);
  EXPECT_EQ(canvas.at(0, 2), Ref(0x123456));
  EXPECT_EQ(canvas.at(1, 3), Ref(0x123456));
  EXPECT_EQ(canvas.at(2, 2), kWhite);
  EXPECT_EQ(canvas.at(0, 1), kWhite);
}

TEST(StretchDIBits, TwiceAsWideDoublesEveryColumn) {
  std::vector<uint32_t> px;
  // The grey level rises with the column and the blue byte with the row, for example 0x202020 and
  // 0x202021 in column 1. The eight values all differ, so a mixed-up row or column shows.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) px.push_back(static_cast<uint32_t>(0x101010 * (x + 1) + y));
  auto dib = MakeDib(4, 2, 24, px);
  Canvas canvas(8, 2);
  int r = StretchDIBits(canvas.dc(), 0, 0, 8, 2, 0, 0, 4, 2, dib.bits(), dib.info(), DIB_RGB_COLORS,
                        SRCCOPY);
  EXPECT_EQ(r, 2);
  // Halving x gives the source column: canvas columns 6 and 7 both come from source column 3.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 8; ++x)
      EXPECT_EQ(canvas.at(x, y), Ref(px[static_cast<size_t>(y * 4 + x / 2)])) << x << "," << y;
}

TEST(StretchDIBits, ScalesBothWaysAndMirrors) {
  auto dib = ThreeRows();
  {
    Canvas canvas(4, 6);
    StretchDIBits(canvas.dc(), 0, 0, 4, 6, 0, 0, 2, 3, dib.bits(), dib.info(), DIB_RGB_COLORS,
                  SRCCOPY);
    const uint32_t rows[] = {kRow0, kRow0, kRow1, kRow1, kRow2, kRow2};
    // Column 3 lies beyond the picture's own width of 2, so it is coloured only if the width was
    // stretched too.
    for (int y = 0; y < 6; ++y) EXPECT_EQ(canvas.at(3, y), Ref(rows[y])) << y;
  }
  {
    // A negative destination height turns the picture upside down.
    Canvas canvas(2, 3);
    // With a negative height the rectangle grows upwards from its y, so y 3 and height -3 cover
    // rows 2, 1 and 0.
    StretchDIBits(canvas.dc(), 0, 3, 2, -3, 0, 0, 2, 3, dib.bits(), dib.info(), DIB_RGB_COLORS,
                  SRCCOPY);
    EXPECT_EQ(canvas.at(0, 0), Ref(kRow2));
    EXPECT_EQ(canvas.at(0, 2), Ref(kRow0));
  }
  {
    // Halving keeps one row in two.
    Canvas canvas(1, 2);
    auto tall = MakeDib(1, 4, 24, {0x111111, 0x222222, 0x333333, 0x444444});
    StretchDIBits(canvas.dc(), 0, 0, 1, 2, 0, 0, 1, 4, tall.bits(), tall.info(), DIB_RGB_COLORS,
                  SRCCOPY);
    // Canvas row 0 stands for source rows 0 and 1 and takes the second of them; row 1 likewise
    // takes source row 3. Averaging, or combining the two rows with AND, would give other values:
    // 0x11 & 0x22 is 0.
    EXPECT_EQ(canvas.at(0, 0), Ref(0x222222));
    EXPECT_EQ(canvas.at(0, 1), Ref(0x444444));
  }
}

TEST(StretchDIBits, SourceRectangleOfABottomUpPictureCountsFromTheBottom) {
  auto dib = ThreeRows();
  Canvas canvas(2, 2);
  // Source y 0, height 1 is the bottom row.
  StretchDIBits(canvas.dc(), 0, 0, 2, 2, 0, 0, 2, 1, dib.bits(), dib.info(), DIB_RGB_COLORS,
                SRCCOPY);
  EXPECT_EQ(canvas.at(0, 0), Ref(kRow2));
  EXPECT_EQ(canvas.at(1, 1), Ref(kRow2));
}

TEST(DibFormats, EachBitCountDrawsItsColours) {
  const uint32_t a = 0x102030, b = 0xA0B0C0;
  // The core form always carries the whole table of its bit count.
  std::vector<uint32_t> full(256, 0);
  full[0] = a;
  full[1] = b;
  struct Case {
    const char* name;
    // Each picture shows b on the left and a on the right, so one pair of checks serves every
    // format. The trailing 2 in the 4- and 8-bit cases is biClrUsed, needed because a zero there
    // stands for a full table of 16 or 256 entries. The 32-bit case sets the unused top byte,
    // which must not affect the colour.
    gditest::Dib dib;
  } cases[] = {
      {"1 bit", MakeDib(2, 1, 1, {1, 0}, {a, b})},
      {"4 bit", MakeDib(2, 1, 4, {1, 0}, {a, b}, false, false, 2)},
      {"8 bit", MakeDib(2, 1, 8, {1, 0}, {a, b}, false, false, 2)},
      {"24 bit", MakeDib(2, 1, 24, {b, a})},
      {"32 bit", MakeDib(2, 1, 32, {b | 0xFF000000u, a})},
      {"core 24 bit", MakeDib(2, 1, 24, {b, a}, {}, true)},
      {"core 8 bit", MakeDib(2, 1, 8, {1, 0}, full, true)},
      {"core 4 bit",
       MakeDib(2, 1, 4, {1, 0}, std::vector<uint32_t>(full.begin(), full.begin() + 16), true)},
      {"core 1 bit", MakeDib(2, 1, 1, {1, 0}, {a, b}, true)},
  };
  for (auto& c : cases) {
    Canvas canvas(2, 1);
    int r = SetDIBitsToDevice(canvas.dc(), 0, 0, 2, 1, 0, 0, 0, 1, c.dib.bits(), c.dib.info(),
                              DIB_RGB_COLORS);
    EXPECT_EQ(r, 1) << c.name;
    EXPECT_EQ(canvas.at(0, 0), Ref(b)) << c.name;
    EXPECT_EQ(canvas.at(1, 0), Ref(a)) << c.name;
  }
}

TEST(DibFormats, Sixteen5x5x5WidensWithoutReplication) {
  // A five-bit channel is shifted left by three with the low bits left at zero, so 31 becomes 248
  // and not 255. In 0x4210 each channel is 16, giving 128. Bit 15 belongs to no channel: 0x8000 is
  // black, and 0xFC00 gives the same red as 0x7C00.
  struct Case {
    uint16_t pixel;
    COLORREF expect;
  } cases[] = {
      {0x7C00, RGB(248, 0, 0)},     {0x03E0, RGB(0, 248, 0)}, {0x001F, RGB(0, 0, 248)},
      {0x7FFF, RGB(248, 248, 248)}, {0x8000, RGB(0, 0, 0)},   {0x4210, RGB(128, 128, 128)},
      {0x0421, RGB(8, 8, 8)},       {0xFC00, RGB(248, 0, 0)},
  };
  for (const auto& c : cases) {
    auto dib = MakeDib(1, 1, 16, {c.pixel});
    Canvas canvas(2, 1);
    StretchDIBits(canvas.dc(), 0, 0, 2, 1, 0, 0, 1, 1, dib.bits(), dib.info(), DIB_RGB_COLORS,
                  SRCCOPY);
    EXPECT_EQ(canvas.at(0, 0), c.expect) << std::hex << c.pixel;
    EXPECT_EQ(canvas.at(1, 0), c.expect) << std::hex << c.pixel;
  }
}

TEST(DibFormats, EightBitWithTwentyColoursUsesItsTable) {
  std::vector<uint32_t> table, px;
  // Entry 13 is 0x1E8FF2: red 3 * 10, green 13 * 11, blue 255 - 13. Green peaks at 19 * 11 = 209,
  // so nothing carries into red, and the falling blue byte keeps the entries distinct.
  for (uint32_t i = 0; i < 20; ++i) {
    table.push_back(0x0A0000 * (i % 10) + 0x000B00 * i + (255 - i));
    px.push_back(i);
  }
  auto dib = MakeDib(20, 1, 8, px, table, false, false, 20);
  // A zero count would mean 256 entries, far more than the 20 the buffer holds, so the test stops
  // here if the header is wrong.
  ASSERT_EQ(dib.info()->bmiHeader.biClrUsed, 20u);
  Canvas canvas(20, 1);
  SetDIBitsToDevice(canvas.dc(), 0, 0, 20, 1, 0, 0, 0, 1, dib.bits(), dib.info(), DIB_RGB_COLORS);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(canvas.at(i, 0), Ref(table[static_cast<size_t>(i)])) << i;
}

TEST(DibFormats, RowsArePaddedToFourBytes) {
  // 3 pixels of 24 bits: 9 bytes of pixels and 3 of padding per row.
  auto dib = MakeDib(3, 2, 24, {1, 2, 3, 0x040404, 0x050505, 0x060606});
  ASSERT_EQ(dib.bytes.size() - dib.bits_offset, 24u);
  Canvas canvas(3, 2);
  SetDIBitsToDevice(canvas.dc(), 0, 0, 3, 2, 0, 0, 0, 2, dib.bits(), dib.info(), DIB_RGB_COLORS);
  // A reader stepping 9 bytes instead of 12 would begin the upper row inside the padding and find
  // 2 here instead of 3.
  EXPECT_EQ(canvas.at(2, 0), Ref(3));
  EXPECT_EQ(canvas.at(0, 1), Ref(0x040404));
  EXPECT_EQ(canvas.at(2, 1), Ref(0x060606));
}

TEST(DibFormats, WideTwentyFourBitRowsKeepEveryPixelAtEveryOffset) {
  // Long rows go sixteen pixels at a time; every start column and width must still land each
  // pixel where it belongs and read nothing past the row.
  const int w = 53;
  std::vector<uint32_t> pixels(static_cast<size_t>(w));
  // Column 0 holds 0x010203 ^ 0x80 = 0x010283. The flipped bit moves up by one per column and
  // starts over after 17, out of step with blocks of sixteen, so a block put in the wrong place is
  // noticed.
  for (int x = 0; x < w; ++x)
    pixels[static_cast<size_t>(x)] = (0x010203u * (x + 1)) ^ (0x80u << (x % 17));
  for (auto& p : pixels) p &= 0xFFFFFF;
  // The row is 159 bytes of pixels and one of padding, and it ends the buffer, so there is no
  // later row for an overlong read to fall into.
  auto dib = MakeDib(w, 1, 24, pixels);
  for (int x0 : {0, 1, 5, 16, 21}) {
    // The widths sit just below, at and just above one block of sixteen, then at two blocks, then
    // run to the end of the row. Start 21 with width 32 also ends exactly on the last pixel, since
    // 21 + 32 is 53.
    for (int n : {1, 15, 16, 17, 32, w - x0}) {
      if (x0 + n > w) continue;
      Canvas canvas(w, 1);
      SetDIBitsToDevice(canvas.dc(), 0, 0, static_cast<DWORD>(n), 1, x0, 0, 0, 1, dib.bits(),
                        dib.info(), DIB_RGB_COLORS);
      for (int i = 0; i < n; ++i)
        ASSERT_EQ(canvas.at(i, 0), Ref(pixels[static_cast<size_t>(x0 + i)]))
            << "from " << x0 << ", " << n << " pixels, pixel " << i;
      // The first column after the run must be untouched. At the full width of 53 there is no such
      // column to look at.
      if (n < w) {
        EXPECT_EQ(canvas.at(n, 0), kWhite);
      }
    }
  }
}

TEST(DibFormats, BitFieldsFiveSixFive) {
  // The buffer holds the 40-byte header, three 4-byte masks where a colour table would otherwise
  // stand, and one 16-bit pixel padded to four bytes.
  std::vector<uint8_t> bytes(sizeof(BITMAPINFOHEADER) + 12 + 4);
  BITMAPINFOHEADER h{};
  h.biSize = sizeof h;
  h.biWidth = 1;
  h.biHeight = 1;
  h.biPlanes = 1;
  h.biBitCount = 16;
  h.biCompression = BI_BITFIELDS;
  std::memcpy(bytes.data(), &h, sizeof h);
  const uint32_t masks[3] = {0xF800, 0x07E0, 0x001F};
  std::memcpy(bytes.data() + sizeof h, masks, 12);
  uint16_t px = 0x07E0;  // full green
  std::memcpy(bytes.data() + sizeof h + 12, &px, 2);
  Canvas canvas(1, 1);
  SetDIBitsToDevice(canvas.dc(), 0, 0, 1, 1, 0, 0, 0, 1, bytes.data() + sizeof h + 12,
                    reinterpret_cast<const BITMAPINFO*>(bytes.data()), DIB_RGB_COLORS);
  // Green has six bits under mask 0x07E0, so full green is 63 << 2 = 252; a five-bit reading would
  // give 248.
  EXPECT_EQ(canvas.at(0, 0), RGB(0, 252, 0));
}

TEST(DibFormats, PaletteIndexTablesReadTheSelectedPalette) {
  LOGPALETTE pal{0x300, 1, {{10, 20, 30, 0}}};
  HPALETTE hpal = CreatePalette(&pal);
  Canvas canvas(1, 1);
  SelectPalette(canvas.dc(), hpal, TRUE);
  std::vector<uint8_t> bytes(sizeof(BITMAPINFOHEADER) + 2 * 2 + 4, 0);
  // The 2 near the end is biClrUsed. It keeps the table at two WORDs, so the pixel row starts 4
  // bytes after the header.
  BITMAPINFOHEADER h{sizeof h, 1, 1, 1, 8, BI_RGB, 0, 0, 0, 2, 0};
  std::memcpy(bytes.data(), &h, sizeof h);
  // Table entries are WORD indices into the palette; the pixel uses entry 1 -> index 0.
  uint16_t idx[2] = {5, 0};
  // Entry 0 holds index 5, which the one-entry palette does not have. Only the full path, pixel 1
  // to table entry 1 to palette index 0, leads to the expected colour.
  std::memcpy(bytes.data() + sizeof h, idx, 4);
  bytes[sizeof h + 4] = 1;
  SetDIBitsToDevice(canvas.dc(), 0, 0, 1, 1, 0, 0, 0, 1, bytes.data() + sizeof h + 4,
                    reinterpret_cast<const BITMAPINFO*>(bytes.data()), DIB_PAL_COLORS);
  EXPECT_EQ(canvas.at(0, 0), RGB(10, 20, 30));
  // The palette is taken out of the DC before it is deleted.
  SelectPalette(canvas.dc(), static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), TRUE);
  DeleteObject(hpal);
}

TEST(DibFormats, RefusedHeadersDrawNothing) {
  auto good = ThreeRows();
  struct Case {
    const char* name;
    void (*mutate)(BITMAPINFOHEADER&);
  } cases[] = {
      {"header size 20", [](BITMAPINFOHEADER& h) { h.biSize = 20; }},
      {"7 bits", [](BITMAPINFOHEADER& h) { h.biBitCount = 7; }},
      {"run-length", [](BITMAPINFOHEADER& h) { h.biCompression = BI_RLE8; }},
      {"zero width", [](BITMAPINFOHEADER& h) { h.biWidth = 0; }},
      {"negative width", [](BITMAPINFOHEADER& h) { h.biWidth = -2; }},
      {"zero height", [](BITMAPINFOHEADER& h) { h.biHeight = 0; }},
      {"bit fields at 24 bits", [](BITMAPINFOHEADER& h) { h.biCompression = BI_BITFIELDS; }},
  };
  for (const auto& c : cases) {
    // Each case changes its own copy, so one broken header does not carry over into the next. The
    // pixel pointer stays valid because bits_offset is kept apart from the header.
    auto dib = good;
    auto* h = reinterpret_cast<BITMAPINFOHEADER*>(dib.bytes.data());
    c.mutate(*h);
    Canvas canvas(2, 3);
    EXPECT_EQ(SetDIBitsToDevice(canvas.dc(), 0, 0, 2, 3, 0, 0, 0, 3, dib.bits(), dib.info(),
                                DIB_RGB_COLORS),
              0)
        << c.name;
    EXPECT_EQ(StretchDIBits(canvas.dc(), 0, 0, 2, 3, 0, 0, 2, 3, dib.bits(), dib.info(),
                            DIB_RGB_COLORS, SRCCOPY),
              0)
        << c.name;
    // Ink returns an all-zero box when no pixel differs from white, while a single drawn pixel
    // would make right at least 1.
    EXPECT_EQ(canvas.Ink(kWhite).right, 0) << c.name;
  }
  Canvas canvas(1, 1);
  EXPECT_EQ(
      SetDIBitsToDevice(canvas.dc(), 0, 0, 2, 3, 0, 0, 0, 3, nullptr, good.info(), DIB_RGB_COLORS),
      0);
  EXPECT_EQ(
      SetDIBitsToDevice(nullptr, 0, 0, 2, 3, 0, 0, 0, 3, good.bits(), good.info(), DIB_RGB_COLORS),
      0);
}

}  // namespace
