/*
 * Fonts as objects and text output: CreateFontA/CreateFontIndirectA, metrics and extents,
 * TextOutA and ExtTextOutA with the DC's alignment, colours and background mode.
 */
#include <algorithm>
#include <cstring>

#include "gdi/fonts.h"
#include "gdi/raster.h"
#include "w32/kernel.h"

namespace w32::gdi {

// Adds extra after each character, the last one included, just as draw_run moves its pen. Advances
// of 7 and 3 with an extra of 1 give 12. Empty text gives 0.
int run_width(FontInstance& font, const std::u32string& text, int extra) {
  int w = 0;
  for (char32_t c : text) w += font.advance(c) + extra;
  return w;
}

namespace {

// Mixes f over d channel by channel, with a from 0 (all d) to 255 (all f). Adding 127 rounds the
// division to nearest: d 100, f 200 and a 128 give 38427 / 255 = 150.
inline uint32_t blend(uint32_t d, uint32_t f, uint32_t a) {
  uint32_t na = 255 - a;
  uint32_t r = (((f >> 16) & 0xFF) * a + ((d >> 16) & 0xFF) * na + 127) / 255;
  uint32_t g = (((f >> 8) & 0xFF) * a + ((d >> 8) & 0xFF) * na + 127) / 255;
  uint32_t b = ((f & 0xFF) * a + (d & 0xFF) * na + 127) / 255;
  return (r << 16) | (g << 8) | b;
}

// Paints one glyph with its top-left corner at (ox, oy) in surface coordinates. Pixels are written
// without a further bounds check, so the clip rectangles must lie inside the surface. They must
// not overlap either, or soft edge pixels would be blended twice.
void draw_glyph(Target& t, const Glyph& g, int ox, int oy, uint32_t color) {
  RECT box{ox, oy, ox + g.width, oy + g.height};
  for (const auto& c : t.clip) {
    RECT a = rect_intersect(box, c);
    if (rect_empty(a)) continue;
    for (int y = a.top; y < a.bottom; ++y) {
      // Taking off ox lets src be indexed by the surface column. With ox 10, width 8 and glyph row
      // 2, src is alpha + 6, so src[10] is alpha[16], the first pixel of that row.
      const uint8_t* src = g.alpha.data() + static_cast<size_t>(y - oy) * g.width - ox;
      uint32_t* dst = t.surface->row(y);
      for (int x = a.left; x < a.right; ++x) {
        uint32_t al = src[x];
        if (al == 0) continue;
        // A mono target can't hold blended shades, so a pixel is set from half coverage (128)
        // upwards and otherwise left alone.
        if (t.mono)
          dst[x] = al >= 128 ? color : dst[x];
        else
          dst[x] = al == 255 ? color : blend(dst[x], color, al);
      }
    }
  }
}

}  // namespace

// Draws a run from x along the baseline, both in surface coordinates. When dx is given it replaces
// advance and extra alike, and it is indexed by decoded character, not by byte.
void draw_run(Target& t, FontInstance& font, int x, int baseline, const std::u32string& text,
              const INT* dx, int extra, uint32_t color) {
  if (t.empty()) return;
  int pen = x;
  for (size_t i = 0; i < text.size(); ++i) {
    const Glyph& g = font.glyph(text[i]);
    // A glyph without pixels, such as a space, is not drawn but still moves the pen. top counts
    // upwards from the baseline: baseline 20 and top 12 start at row 8.
    if (!g.alpha.empty()) draw_glyph(t, g, pen + g.left, baseline - g.top, color);
    pen += dx ? dx[i] : g.advance + extra;
  }
  // The pen's whole travel is the length of the lines below, so they run through spaces and extra
  // spacing too.
  int width = pen - x;
  const TEXTMETRICA& tm = font.metrics();
  Paint line;
  line.null = false;
  line.color = color;
  int thick = font.line_thickness();
  if (tm.tmUnderlined) {
    int y = baseline + font.underline_offset();
    fill_rect(t, RECT{x, y, x + width, y + thick}, line);
  }
  if (tm.tmStruckOut) {
    // This offset is measured upwards and subtracted, while the underline's is added to go below
    // the baseline.
    int y = baseline - font.strikeout_offset();
    fill_rect(t, RECT{x, y, x + width, y + thick}, line);
  }
}

}  // namespace w32::gdi

using namespace w32::gdi;

// Keeps a copy of the caller's structure, so that may be changed or freed afterwards. The face
// name is not checked here.
W32_API HFONT CreateFontIndirectA(const LOGFONTA* lplf) {
  if (!lplf) return nullptr;
  auto f = std::make_shared<Font>();
  f->lf = *lplf;
  // The caller's name may fill the array without a terminating zero, so the last byte is forced to
  // zero.
  f->lf.lfFaceName[LF_FACESIZE - 1] = '\0';
  return reinterpret_cast<HFONT>(add_object(f));
}

W32_API HFONT CreateFontA(int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight,
                          DWORD bItalic, DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet,
                          DWORD iOutPrecision, DWORD iClipPrecision, DWORD iQuality,
                          DWORD iPitchAndFamily, LPCSTR pszFaceName) {
  LOGFONTA lf{};
  lf.lfHeight = cHeight;
  lf.lfWidth = cWidth;
  lf.lfEscapement = cEscapement;
  lf.lfOrientation = cOrientation;
  lf.lfWeight = cWeight;
  // Testing for non-zero before narrowing matters: 256 cast straight to a BYTE would become 0.
  lf.lfItalic = bItalic ? 1 : 0;
  lf.lfUnderline = bUnderline ? 1 : 0;
  lf.lfStrikeOut = bStrikeOut ? 1 : 0;
  lf.lfCharSet = static_cast<BYTE>(iCharSet);
  lf.lfOutPrecision = static_cast<BYTE>(iOutPrecision);
  lf.lfClipPrecision = static_cast<BYTE>(iClipPrecision);
  lf.lfQuality = static_cast<BYTE>(iQuality);
  lf.lfPitchAndFamily = static_cast<BYTE>(iPitchAndFamily);
  // strncpy adds no zero when the name is too long; the last byte is still zero from the
  // initialisation of lf.
  if (pszFaceName) std::strncpy(lf.lfFaceName, pszFaceName, LF_FACESIZE - 1);
  return CreateFontIndirectA(&lf);
}

W32_API BOOL GetTextMetricsA(HDC hdc, LPTEXTMETRICA lptm) {
  Lock lock(gdi_mutex());
  auto dc = find_dc(hdc);
  if (!dc || !lptm) return FALSE;
  *lptm = font_of(*dc).metrics();
  return TRUE;
}

W32_API BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR lpString, int c, LPSIZE psizl) {
  Lock lock(gdi_mutex());
  auto dc = find_dc(hdc);
  // A null string is accepted when c is 0; the result is then width 0 with the normal line height.
  if (!dc || !psizl || c < 0 || (c > 0 && !lpString)) return FALSE;
  FontInstance& font = font_of(*dc);
  auto text = decode_text(lpString, static_cast<size_t>(c));
  psizl->cx = run_width(font, text, dc->state.char_extra);
  psizl->cy = font.metrics().tmHeight;
  return TRUE;
}

W32_API BOOL GetTextExtentPointA(HDC hdc, LPCSTR lpString, int c, LPSIZE psizl) {
  return GetTextExtentPoint32A(hdc, lpString, c, psizl);
}

W32_API BOOL GetCharWidth32A(HDC hdc, UINT iFirst, UINT iLast, LPINT lpBuffer) {
  Lock lock(gdi_mutex());
  auto dc = find_dc(hdc);
  // Characters are single bytes, so the range ends at 0xFF. The buffer needs iLast - iFirst + 1
  // entries: 65 to 67 fills indexes 0 to 2.
  if (!dc || !lpBuffer || iLast < iFirst || iLast > 0xFF) return FALSE;
  FontInstance& font = font_of(*dc);
  for (UINT ch = iFirst; ch <= iLast; ++ch) {
    char b = static_cast<char>(ch);
    auto text = decode_text(&b, 1);
    // The DC's extra spacing is not added, unlike in GetTextExtentPoint32A.
    lpBuffer[ch - iFirst] = font.advance(text[0]);
  }
  return TRUE;
}

W32_API int GetTextFaceA(HDC hdc, int c, LPSTR lpName) {
  Lock lock(gdi_mutex());
  auto dc = find_dc(hdc);
  if (!dc) return 0;
  const std::string& name = font_of(*dc).face_name();
  // Without a buffer the result is the size needed, including the terminating zero.
  if (!lpName) return static_cast<int>(name.size()) + 1;
  if (c <= 0) return 0;
  // Leaves room for the zero: "Arial" with c 5 copies "Aria" and returns 5.
  size_t n = std::min(name.size(), static_cast<size_t>(c - 1));
  std::memcpy(lpName, name.data(), n);
  lpName[n] = '\0';
  return static_cast<int>(n) + 1;
}

// Measures the text, places it by the alignment flags, moves the current position, then paints the
// backgrounds and the glyphs over them.
W32_API BOOL ExtTextOutA(HDC hdc, int x, int y, UINT options, const RECT* lprect, LPCSTR lpString,
                         UINT c, const INT* lpDx) {
  Lock lock(gdi_mutex());
  auto dc = find_dc(hdc);
  if (!dc || (c > 0 && !lpString)) return FALSE;
  Target t;
  open_target(*dc, t);
  FontInstance& font = font_of(*dc);
  const TEXTMETRICA& tm = font.metrics();
  const DcState& st = dc->state;
  auto text = decode_text(lpString, c);
  int extra = st.char_extra;
  int width = 0;
  // This must add up the same steps as draw_run, or alignment, background and current position
  // would not match the drawn text.
  for (size_t i = 0; i < text.size(); ++i) width += lpDx ? lpDx[i] : font.advance(text[i]) + extra;

  bool update_cp = (st.align & TA_UPDATECP) != 0;
  if (update_cp) {
    x = st.pos.x;
    y = st.pos.y;
  }
  int left = x;
  // TA_CENTER contains the TA_RIGHT bit, so it serves as the mask for the whole horizontal choice.
  // TA_BASELINE does the same for the vertical one.
  switch (st.align & TA_CENTER) {
    case TA_RIGHT:
      left = x - width;
      break;
    case TA_CENTER:
      left = x - width / 2;
      break;
    default:
      break;
  }
  // With ascent 13, descent 3 and y 10, the baseline is 23 for top, 7 for bottom and 10 for
  // baseline alignment.
  int baseline = y + tm.tmAscent;
  switch (st.align & TA_BASELINE) {
    case TA_BOTTOM:
      baseline = y - tm.tmDescent;
      break;
    case TA_BASELINE:
      baseline = y;
      break;
    default:
      break;
  }
  // Done before the empty-target return, so the position moves even when nothing is visible. x and
  // y were already copied, so this text is not shifted. Centred text leaves the position alone.
  if (update_cp) {
    if ((st.align & TA_CENTER) == TA_LEFT) dc->state.pos.x += width;
    if ((st.align & TA_CENTER) == TA_RIGHT) dc->state.pos.x -= width;
  }
  if (t.empty()) return TRUE;

  uint32_t bk = t.pixel(st.bk);
  RECT opaque{};
  if (lprect) opaque = t.to_surface(*lprect);
  // Depends on the rectangle and flag alone, so an empty string can be used to fill a rectangle.
  if ((options & ETO_OPAQUE) && lprect) fill_solid(t, opaque, bk);
  // t is local, so the narrower clip ends with this call and the DC keeps its own.
  if ((options & ETO_CLIPPED) && lprect) t.clip = rects_intersect(t.clip, {opaque});
  POINT origin = t.to_surface(left, baseline);
  // Fills the cell from ascent to descent, and must come before draw_run, which blends the glyph
  // edges with what is already there.
  if (st.bk_mode == OPAQUE && !text.empty())
    fill_solid(t, RECT{origin.x, origin.y - tm.tmAscent, origin.x + width, origin.y + tm.tmDescent},
               bk);
  draw_run(t, font, origin.x, origin.y, text, lpDx, extra, t.pixel(st.text));
  return TRUE;
}

W32_API BOOL TextOutA(HDC hdc, int x, int y, LPCSTR lpString, int c) {
  // Checked before the cast, which would turn -1 into a huge count.
  if (c < 0) return FALSE;
  return ExtTextOutA(hdc, x, y, 0, nullptr, lpString, static_cast<UINT>(c), nullptr);
}
