/*
 * Fonts and text: the platform's face names on their metric-compatible fonts, metrics by the
 * platform's height rules, ink inside the reported extents, alignment and DrawTextA layout.
 */
#include <gtest/gtest.h>

#include <string>

#include "gdi_test_support.h"

using gditest::Canvas;

namespace {

const COLORREF kBlue = RGB(0, 0, 96), kWhite = RGB(255, 255, 255);

// Selects a font for the length of a scope and owns it. Declare it after its Canvas: locals are
// destroyed in reverse order, so the old font goes back while the DC still exists.
struct FontScope {
  FontScope(HDC dc, HFONT f) : dc_(dc), font_(f), old_(SelectObject(dc, f)) {}
  ~FontScope() {
    // The old font is selected first because a font must not be deleted while a DC holds it.
    SelectObject(dc_, old_);
    DeleteObject(font_);
  }
  HDC dc_;
  HFONT font_;
  HGDIOBJ old_;
};

// Makes a font from the fields these tests vary. A positive height asks for that cell height and a
// negative one for that em; a width of 0 leaves the proportions to the font. The family matters
// when the face is unknown or empty.
HFONT Font(int height, int weight, bool italic, const char* face, DWORD family = FF_DONTCARE) {
  return CreateFontA(height, 0, 0, 0, weight, italic, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, family, face);
}

const char kTitle[] = "Skivra-USB 300  Setup.";

TEST(Text, SetupTitleInkStaysInsideItsExtent) {
  // The installer's title: height 36, bold, italic, "Times New Roman", white on dark blue;
  // also at 36 points (a 48-pixel em at 96 pixels per inch).
  for (int height : {36, -48}) {
    Canvas canvas(800, 100, kBlue);
    FontScope f(canvas.dc(), Font(height, FW_BOLD, true, "Times New Roman", FF_ROMAN));
    SetTextColor(canvas.dc(), RGB(255, 255, 255));
    SetBkMode(canvas.dc(), TRANSPARENT);
    int n = static_cast<int>(sizeof kTitle - 1);
    // sizeof counts the terminating zero as well, so 23 bytes give 22 characters.
    SIZE ext{};
    ASSERT_TRUE(GetTextExtentPoint32A(canvas.dc(), kTitle, n, &ext));
    ASSERT_TRUE(TextOutA(canvas.dc(), 12, 8, kTitle, n));
    RECT ink = canvas.Ink(kBlue);
    // A height of 36 is the cell itself, which the extent reports. For -48 the cell comes out of
    // the font's metrics, so there is no fixed number to compare with.
    if (height > 0) {
      EXPECT_EQ(ext.cy, height);
    }
    // The bounds below could hold for a few stray pixels, so this asks for ink over more than
    // three quarters of the extent: above 300 pixels for an extent of 400.
    EXPECT_GT(ink.right - ink.left, ext.cx * 3 / 4) << "hardly any ink";
    EXPECT_GE(ink.left, 12) << height;
    EXPECT_GE(ink.top, 8) << height;
    EXPECT_LE(ink.right, 12 + ext.cx) << height;
    EXPECT_LE(ink.bottom, 8 + ext.cy) << height;
    // Stems are solid white, not just grey fringes.
    bool solid = false;
    // A pixel equals the text colour when the glyph covers it fully. Partly covered ones are
    // blends of white and the blue background. The search stops at the first solid pixel.
    for (int y = ink.top; y < ink.bottom && !solid; ++y)
      for (int x = ink.left; x < ink.right && !solid; ++x) solid = canvas.at(x, y) == kWhite;
    EXPECT_TRUE(solid) << height;
  }
  Canvas canvas(10, 10);
  FontScope f(canvas.dc(), Font(36, FW_BOLD, true, "Times New Roman", FF_ROMAN));
  char face[LF_FACESIZE];
  // The DC reports the platform's face name, although the glyphs match those of Liberation Serif,
  // as a later test checks.
  GetTextFaceA(canvas.dc(), LF_FACESIZE, face);
  EXPECT_STREQ(face, "Times New Roman");
}

// Runs the ink and extent checks over small and large sizes, both signs of the height and an empty
// face name. The sample has letters that reach below the baseline, so the bottom limit is tested
// too.
TEST(Text, InkInsideTheExtentForEachUiFont) {
  struct Case {
    const char* face;
    int height, weight;
    bool italic;
  } cases[] = {
      {"MS Sans Serif", -11, FW_NORMAL, false},
      {"MS Sans Serif", 13, FW_BOLD, false},
      {"Arial", -12, FW_NORMAL, false},
      {"Arial", 24, FW_BOLD, false},
      {"Times New Roman", -16, FW_NORMAL, false},
      {"Courier New", -13, FW_NORMAL, false},
      {"System", 16, FW_BOLD, false},
      {"", 20, FW_NORMAL, false},
  };
  const char text[] = "Video format 352x288 (RGB) Qjgy";
  for (const auto& c : cases) {
    Canvas canvas(400, 60);
    FontScope f(canvas.dc(), Font(c.height, c.weight, c.italic, c.face));
    SetBkMode(canvas.dc(), TRANSPARENT);
    SIZE ext{};
    GetTextExtentPoint32A(canvas.dc(), text, static_cast<int>(sizeof text - 1), &ext);
    TextOutA(canvas.dc(), 5, 5, text, static_cast<int>(sizeof text - 1));
    RECT ink = canvas.Ink(kWhite);
    std::string name = std::string(c.face) + " " + std::to_string(c.height);
    EXPECT_GT(ink.right, ink.left) << name;
    EXPECT_GE(ink.left, 5) << name;
    EXPECT_GE(ink.top, 5) << name;
    // The text starts at 5 and the ink's right side is exclusive, so an extent of 180 allows ink
    // in columns 5 to 184.
    EXPECT_LE(ink.right, 5 + ext.cx) << name;
    EXPECT_LE(ink.bottom, 5 + ext.cy) << name;
    TEXTMETRICA tm{};
    GetTextMetricsA(canvas.dc(), &tm);
    // The extent's height is the font's cell height, whatever letters the string has.
    EXPECT_EQ(ext.cy, tm.tmHeight) << name;
  }
}

TEST(Text, HeightRules) {
  Canvas canvas(10, 10);
  {
    // Positive: the cell height.
    FontScope f(canvas.dc(), Font(36, FW_BOLD, true, "Times New Roman"));
    TEXTMETRICA tm{};
    ASSERT_TRUE(GetTextMetricsA(canvas.dc(), &tm));
    EXPECT_EQ(tm.tmHeight, 36);
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
    EXPECT_GT(tm.tmInternalLeading, 0);
    EXPECT_EQ(tm.tmWeight, FW_BOLD);
    EXPECT_NE(tm.tmItalic, 0);
    // The high four bits hold the family and the low four hold flags, so the mask is needed before
    // comparing.
    EXPECT_EQ(tm.tmPitchAndFamily & 0xF0, FF_ROMAN);
    EXPECT_TRUE(tm.tmPitchAndFamily & TMPF_FIXED_PITCH) << "variable pitch sets the bit";
    EXPECT_TRUE(tm.tmPitchAndFamily & TMPF_TRUETYPE);
  }
  {
    // Negative: the em; the cell adds the internal leading on top.
    FontScope f(canvas.dc(), Font(-20, FW_NORMAL, false, "Arial"));
    TEXTMETRICA tm{};
    GetTextMetricsA(canvas.dc(), &tm);
    // Cell height less internal leading is the em, so a request for -20 has to give 20 here.
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 20);
    // 20 times 1.117 is 22.34, so rounding may land on 22 or 23.
    EXPECT_GE(tm.tmHeight, 22);  // Arial's win ascent + descent are 1.117 em
    EXPECT_LE(tm.tmHeight, 23);
    EXPECT_GT(tm.tmAveCharWidth, 0);
  }
  {
    FontScope f(canvas.dc(), Font(-13, FW_NORMAL, false, "Courier New"));
    TEXTMETRICA tm{};
    GetTextMetricsA(canvas.dc(), &tm);
    // The flag's sense is the reverse of its name: a clear bit means fixed pitch, which the equal
    // widths of "iiii" and "MMMM" confirm.
    EXPECT_FALSE(tm.tmPitchAndFamily & TMPF_FIXED_PITCH);
    SIZE a, b;
    GetTextExtentPoint32A(canvas.dc(), "iiii", 4, &a);
    GetTextExtentPoint32A(canvas.dc(), "MMMM", 4, &b);
    EXPECT_EQ(a.cx, b.cx);
  }
}

// Draws the same word with a platform face and with the font expected behind it, then compares all
// pixels. An unknown face falls back by its family, here FF_ROMAN to the serif font, and so does
// the empty name with FF_SWISS.
TEST(Text, PlatformFacesDrawAsTheirStandIns) {
  struct Case {
    const char* face;
    const char* stand_in;
    DWORD family;
  } cases[] = {
      {"Arial", "Liberation Sans", FF_SWISS},
      {"Times New Roman", "Liberation Serif", FF_ROMAN},
      {"Courier New", "Liberation Mono", FF_MODERN},
      {"MS Sans Serif", "DejaVu Sans", FF_SWISS},
      {"System", "DejaVu Sans", FF_SWISS},
      {"No Such Face", "Liberation Serif", FF_ROMAN},
      {"", "Liberation Sans", FF_SWISS},
  };
  for (const auto& c : cases) {
    Canvas a(200, 40), b(200, 40);
    FontScope fa(a.dc(), Font(-18, FW_NORMAL, false, c.face, c.family));
    // Size, weight and family are the same on both sides, so a differing pixel can come from the
    // choice of font alone.
    FontScope fb(b.dc(), Font(-18, FW_NORMAL, false, c.stand_in, c.family));
    TextOutA(a.dc(), 2, 2, "Hamburgefonts", 13);
    TextOutA(b.dc(), 2, 2, "Hamburgefonts", 13);
    int differing = 0;
    // Each comparison adds 0 or 1, so the total is the number of pixels that differ.
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 200; ++x) differing += a.at(x, y) != b.at(x, y);
    EXPECT_EQ(differing, 0) << c.face;
  }
}

TEST(Text, AlignmentAndBackground) {
  Canvas canvas(300, 60);
  FontScope f(canvas.dc(), Font(-16, FW_NORMAL, false, "Arial"));
  SIZE ext;
  GetTextExtentPoint32A(canvas.dc(), "Centred", 7, &ext);
  // TA_CENTER puts the reference point in the middle of the string.
  SetBkMode(canvas.dc(), OPAQUE);
  SetBkColor(canvas.dc(), RGB(192, 192, 192));
  SetTextAlign(canvas.dc(), TA_CENTER | TA_TOP);
  // TA_TOP is 0, so only the TA_CENTER bits come back.
  EXPECT_EQ(GetTextAlign(canvas.dc()), static_cast<UINT>(TA_CENTER));
  TextOutA(canvas.dc(), 150, 10, "Centred", 7);
  RECT ink = canvas.Ink(kWhite);
  // The opaque cell is grey throughout, so Ink returns the cell and not just the letters. The
  // halving drops a remainder, as ExtTextOutA does: a width of 51 starts at 150 - 25 = 125.
  EXPECT_EQ(ink.left, 150 - ext.cx / 2);
  EXPECT_EQ(ink.right, ink.left + ext.cx);
  EXPECT_EQ(ink.top, 10);
  EXPECT_EQ(ink.bottom, 10 + ext.cy);
  EXPECT_EQ(canvas.at(ink.left, ink.top), RGB(192, 192, 192));

  // TA_BASELINE | TA_RIGHT: the string ends at x and sits on y.
  canvas.Fill(kWhite);
  SetBkMode(canvas.dc(), TRANSPARENT);
  SetTextAlign(canvas.dc(), TA_RIGHT | TA_BASELINE);
  TextOutA(canvas.dc(), 200, 40, "x", 1);
  ink = canvas.Ink(kWhite);
  EXPECT_LE(ink.right, 200);
  // An "x" has nothing below the baseline. The bottom is exclusive, so the last inked row is 39,
  // right above y 40.
  EXPECT_EQ(ink.bottom, 40);

  // TA_UPDATECP moves the current position by the width.
  SetTextAlign(canvas.dc(), TA_UPDATECP);
  MoveToEx(canvas.dc(), 10, 10, nullptr);
  // The 0,0 passed here is ignored; the text starts at the current position (10,10).
  TextOutA(canvas.dc(), 0, 0, "Centred", 7);
  POINT pos;
  GetCurrentPositionEx(canvas.dc(), &pos);
  EXPECT_EQ(pos.x, 10 + ext.cx);
}

TEST(DrawText, CentresASingleLine) {
  Canvas canvas(200, 50);
  FontScope f(canvas.dc(), Font(-13, FW_NORMAL, false, "MS Sans Serif"));
  SetBkMode(canvas.dc(), OPAQUE);
  SetBkColor(canvas.dc(), RGB(255, 255, 0));
  RECT r{20, 5, 180, 45};
  // A length of -1 means the string ends at its zero.
  int h = DrawTextA(canvas.dc(), "OK", -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  TEXTMETRICA tm;
  GetTextMetricsA(canvas.dc(), &tm);
  SIZE ext;
  GetTextExtentPoint32A(canvas.dc(), "OK", 2, &ext);
  // The opaque cell shows where the line was put.
  RECT cell = canvas.Ink(kWhite);
  // The rectangle is 160 wide: text 18 wide would start at 20 + 71 = 91.
  EXPECT_EQ(cell.left, 20 + (160 - ext.cx) / 2);
  EXPECT_EQ(cell.right - cell.left, ext.cx);
  // The rectangle is 40 high: a 16-pixel line would start at 5 + 12 = 17.
  EXPECT_EQ(cell.top, 5 + (40 - tm.tmHeight) / 2);
  EXPECT_EQ(cell.bottom - cell.top, tm.tmHeight);
  // The result runs from the rectangle's top to the text's bottom, not just the line height. In
  // that example it is 17 + 16 - 5 = 28.
  EXPECT_EQ(h, cell.bottom - 5);
}

TEST(DrawText, WordBreakWrapsAndCalcRectMeasures) {
  Canvas canvas(120, 200);
  FontScope f(canvas.dc(), Font(-11, FW_NORMAL, false, "MS Sans Serif"));
  TEXTMETRICA tm;
  GetTextMetricsA(canvas.dc(), &tm);
  const char* text = "Setup is not complete. If you quit the Setup program now, it stops.";
  // The width of 100 is the wrapping limit; the bottom of 0 is for DT_CALCRECT to fill in.
  RECT r{0, 0, 100, 0};
  int h = DrawTextA(canvas.dc(), text, -1, &r, DT_WORDBREAK | DT_CALCRECT);
  EXPECT_GT(h, tm.tmHeight * 2);
  // Lines are stacked at exactly tmHeight, with no extra gap, so the total is a whole number of
  // lines.
  EXPECT_EQ(h % tm.tmHeight, 0);
  EXPECT_EQ(r.bottom, h);
  EXPECT_LE(r.right, 100);
  EXPECT_EQ(canvas.Ink(kWhite).right, 0) << "DT_CALCRECT draws nothing";

  RECT draw{0, 0, 100, 200};
  SetBkMode(canvas.dc(), TRANSPARENT);
  // Drawing has to break the lines where measuring did, or a caller that sized its box with
  // DT_CALCRECT would get the wrong height.
  EXPECT_EQ(DrawTextA(canvas.dc(), text, -1, &draw, DT_WORDBREAK), h);
  RECT ink = canvas.Ink(kWhite);
  EXPECT_LE(ink.right, 100);
  EXPECT_LE(ink.bottom, h);
  // Ink within the last tmHeight rows shows that the last line was drawn too.
  EXPECT_GT(ink.bottom, h - tm.tmHeight);

  // Line breaks in the text and a single line's width.
  RECT two{0, 0, 0, 0};
  // The carriage return and line feed count as one break, giving two lines and not three.
  EXPECT_EQ(DrawTextA(canvas.dc(), "a\r\nb", -1, &two, DT_CALCRECT), 2 * tm.tmHeight);
  RECT one{0, 0, 0, 0};
  SIZE ext;
  GetTextExtentPoint32A(canvas.dc(), "Format", 6, &ext);
  EXPECT_EQ(DrawTextA(canvas.dc(), "Format", -1, &one, DT_CALCRECT | DT_SINGLELINE), tm.tmHeight);
  // Measuring a single line widens the rectangle from 0 to the text's width.
  EXPECT_EQ(one.right, ext.cx);
}

TEST(DrawText, PrefixUnderlinesAndIsNotDrawn) {
  Canvas a(100, 30), b(100, 30);
  FontScope fa(a.dc(), Font(-13, FW_NORMAL, false, "MS Sans Serif"));
  FontScope fb(b.dc(), Font(-13, FW_NORMAL, false, "MS Sans Serif"));
  RECT r{0, 0, 100, 30};
  DrawTextA(a.dc(), "&Resume", -1, &r, DT_SINGLELINE);
  DrawTextA(b.dc(), "Resume", -1, &r, DT_SINGLELINE);
  RECT ia = a.Ink(kWhite), ib = b.Ink(kWhite);
  // The same letters, and below them a line under the "R" only.
  for (int y = 0; y < ib.bottom; ++y)
    for (int x = 0; x < 100; ++x) ASSERT_EQ(a.at(x, y), b.at(x, y)) << x << "," << y;
  EXPECT_GT(ia.bottom, ib.bottom) << "the underline";
  RECT line{0, ib.bottom, 100, ia.bottom};
  int underlined = 0;
  // Samples the lowest inked row of the prefixed text, which belongs to the underline.
  for (int x = 0; x < 100; ++x) underlined += a.at(x, line.bottom - 1) != kWhite;
  EXPECT_GT(underlined, 3);
  // "Resume" has six letters, so a line under one of them stays below a third of the word's width.
  EXPECT_LT(underlined, (ib.right - ib.left) / 3);
  RECT calc{0, 0, 0, 0}, plain{0, 0, 0, 0};
  // The single & is dropped and && stands for one &, so this measures "Exit & go". DT_NOPREFIX
  // below takes its & literally and must give the same width.
  DrawTextA(a.dc(), "E&xit && go", -1, &calc, DT_CALCRECT | DT_SINGLELINE);
  DrawTextA(a.dc(), "Exit & go", -1, &plain, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  EXPECT_EQ(calc.right, plain.right);
}

TEST(Text, EightBitAndUtf8TextDraw) {
  Canvas a(100, 30), b(100, 30);
  FontScope fa(a.dc(), Font(-16, FW_NORMAL, false, "Arial"));
  FontScope fb(b.dc(), Font(-16, FW_NORMAL, false, "Arial"));
  // 0xC9 followed by "t" is not valid UTF-8, so these bytes are read as Windows-1252. They and the
  // five UTF-8 bytes below name the same three characters.
  TextOutA(a.dc(), 0, 0, "\xC9t\xE9", 3);          // Windows-1252
  TextOutA(b.dc(), 0, 0, "\xC3\x89t\xC3\xA9", 5);  // UTF-8
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 100; ++x) ASSERT_EQ(a.at(x, y), b.at(x, y)) << x << "," << y;
}

}  // namespace

namespace {

TEST(DrawText, EndEllipsisFitsTheRectangle) {
  Canvas canvas(200, 30);
  FontScope f(canvas.dc(), Font(-11, FW_NORMAL, false, "MS Sans Serif"));
  SetBkMode(canvas.dc(), TRANSPARENT);
  RECT r{0, 0, 60, 20};
  // DT_NOCLIP is set so that staying within 60 pixels proves the text was shortened, not merely
  // cut off by clipping.
  DrawTextA(canvas.dc(), "Microsoft WDM Image Capture (Win32)", -1, &r,
            DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOCLIP);
  RECT ink = canvas.Ink(kWhite);
  EXPECT_GT(ink.right, 30);
  EXPECT_LE(ink.right, 60);
  // Without the ellipsis and with DT_NOCLIP the text runs on past the rectangle.
  canvas.Fill(kWhite);
  DrawTextA(canvas.dc(), "Microsoft WDM Image Capture (Win32)", -1, &r, DT_SINGLELINE | DT_NOCLIP);
  EXPECT_GT(canvas.Ink(kWhite).right, 100);
  // Clipped by default.
  canvas.Fill(kWhite);
  // The same call without DT_NOCLIP: the rectangle now cuts the drawing at 60.
  DrawTextA(canvas.dc(), "Microsoft WDM Image Capture (Win32)", -1, &r, DT_SINGLELINE);
  EXPECT_LE(canvas.Ink(kWhite).right, 60);
}

TEST(Text, ExtTextOutOpaqueRectangleAndClipping) {
  Canvas canvas(100, 30);
  FontScope f(canvas.dc(), Font(-16, FW_NORMAL, false, "Arial"));
  SetBkColor(canvas.dc(), RGB(0, 0, 128));
  SetTextColor(canvas.dc(), RGB(255, 255, 255));
  RECT r{10, 5, 30, 25};
  // ETO_OPAQUE fills the whole rectangle, and ETO_CLIPPED stops the long text and its own
  // background at the edges. The ink is therefore exactly the rectangle, even though the text
  // starts inside it at (12,6).
  EXPECT_TRUE(
      ExtTextOutA(canvas.dc(), 12, 6, ETO_OPAQUE | ETO_CLIPPED, &r, "Wide text", 9, nullptr));
  RECT ink = canvas.Ink(kWhite);
  EXPECT_EQ(ink.left, 10);
  EXPECT_EQ(ink.top, 5);
  EXPECT_EQ(ink.right, 30);
  EXPECT_EQ(ink.bottom, 25);
  EXPECT_EQ(canvas.at(10, 24), RGB(0, 0, 128));
}

}  // namespace

namespace {

TEST(Text, CharactersTheFontLacksComeFromAFontThatHasThem) {
  const char text[] = "\xE9\x80\xA3\xE7\xB7\x9A";  // two Chinese characters in UTF-8
  Canvas canvas(100, 40);
  FontScope f(canvas.dc(), Font(-16, FW_NORMAL, false, "MS Sans Serif"));
  SetBkMode(canvas.dc(), TRANSPARENT);
  TextOutA(canvas.dc(), 2, 2, text, static_cast<int>(sizeof text - 1));
  RECT ink = canvas.Ink(kWhite);
  SIZE ext;
  GetTextExtentPoint32A(canvas.dc(), text, static_cast<int>(sizeof text - 1), &ext);
  // These limits come before the skip, so they also hold for whatever is drawn when no font has
  // the characters.
  EXPECT_LE(ink.right, 2 + ext.cx);
  EXPECT_LE(ink.bottom, 2 + ext.cy);
  // Two full-width characters at a 16-pixel em take about 32 pixels, so a width below 24 means
  // that substitutes were drawn.
  if (ext.cx < 24) GTEST_SKIP() << "no font with Chinese characters is installed";
  // Two full-width characters, each with many strokes: far more ink than two missing-glyph boxes.
  int inked = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 100; ++x) inked += canvas.at(x, y) != kWhite;
  EXPECT_GT(inked, 60);
}

}  // namespace
