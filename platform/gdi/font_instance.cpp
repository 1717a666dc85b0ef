/*
 * A sized font: FreeType face, the platform's TrueType metrics computed from the font's
 * tables, and hinted glyphs rendered once and kept.
 *
 * Metrics follow the platform's rules for TrueType fonts: the cell (tmHeight) is the
 * OS/2 win ascent plus win descent; a negative requested height is the em size, a positive
 * one the cell; internal leading is the cell minus the em; the average width is the OS/2
 * average character width.
 */

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <tuple>

#include "gdi/font_library.h"
#include "gdi/fonts.h"

namespace w32::gdi {

namespace {

// FreeType's functions, once library() gave a library: no face exists without one.
const fonts::Library& ft() {
  return *fonts::library();
}

FT_Library library() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    // FreeType is loaded here, when the program first makes a font.
    if (fonts::library() == nullptr || ft().FT_Init_FreeType(&l) != 0) l = nullptr;
    return l;
  }();
  return lib;
}

FT_Face face_ptr(void* p) {
  return static_cast<FT_Face>(p);
}

// Height 0 asks for the platform's default size: a 16-pixel cell, like the system font.
constexpr int kDefaultCell = 16;

}  // namespace

FontInstance::FontInstance(const LOGFONTA& lf) {
  std::string requested(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
  bool bold = lf.lfWeight >= FW_SEMIBOLD;
  bool italic = lf.lfItalic != 0;
  std::string family = family_for(requested, lf.lfPitchAndFamily);
  FontFile file = match_font(family, bold, italic);
  // The platform reports the face that was asked for when it exists; our aliases stand in for
  // those faces, so they report the platform name.
  face_name_ = requested.empty() ? family : requested;
  embolden_ = file.embolden;
  oblique_ = file.oblique;

  FT_Face face = nullptr;
  if (library() && ft().FT_New_Face(library(), file.path.c_str(), file.index, &face) != 0)
    face = nullptr;
  face_ = face;

  // Units and the tables that the metrics come from.
  double upem = 2048, win_ascent = 1854, win_descent = 434, avg = 0, line_gap = 0;
  double hhea_ascent = 1854, hhea_descent = 434, max_width = 2048;
  double ul_pos = -217, ul_thick = 150, strike_pos = 530;
  bool fixed = file.fixed;
  if (face) {
    upem = face->units_per_EM ? face->units_per_EM : 2048;
    hhea_ascent = face->ascender;
    hhea_descent = -face->descender;
    win_ascent = hhea_ascent;
    win_descent = hhea_descent;
    max_width = static_cast<double>(face->bbox.xMax - face->bbox.xMin);
    ul_pos = face->underline_position;
    ul_thick = face->underline_thickness;
    fixed = fixed || FT_IS_FIXED_WIDTH(face);
    if (auto* hhea = static_cast<TT_HoriHeader*>(ft().FT_Get_Sfnt_Table(face, FT_SFNT_HHEA))) {
      hhea_ascent = hhea->Ascender;
      hhea_descent = -hhea->Descender;
      line_gap = hhea->Line_Gap;
    }
    if (auto* os2 = static_cast<TT_OS2*>(ft().FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        os2 && os2->version != 0xFFFF) {
      if (os2->usWinAscent + os2->usWinDescent > 0) {
        win_ascent = os2->usWinAscent;
        win_descent = os2->usWinDescent;
      }
      avg = os2->xAvgCharWidth;
      strike_pos = os2->yStrikeoutPosition;
    }
  }
  double cell_units = win_ascent + win_descent;
  double ppem;
  int cell = 0;
  if (lf.lfHeight < 0) {
    ppem = -static_cast<double>(lf.lfHeight);
  } else {
    cell = lf.lfHeight > 0 ? lf.lfHeight : kDefaultCell;
    ppem = cell * upem / cell_units;
  }
  int em = std::max(1, static_cast<int>(std::lround(ppem)));
  // Hinting wants whole pixels per em; the metrics keep the exact scale.
  if (face) ft().FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(em));
  em_ = em;
  double scale = ppem / upem;
  int ascent = static_cast<int>(std::lround(win_ascent * scale));
  int descent =
      cell ? std::max(0, cell - ascent) : static_cast<int>(std::lround(win_descent * scale));
  int height = ascent + descent;
  // Small UI sizes draw in black and white, as the platform's screen fonts of that era did.
  mono_ = lf.lfQuality == NONANTIALIASED_QUALITY || em <= 12;

  tm_.tmHeight = height;
  tm_.tmAscent = ascent;
  tm_.tmDescent = descent;
  tm_.tmInternalLeading = std::max(0, height - em);
  tm_.tmExternalLeading =
      std::max(0L, std::lround((line_gap - (cell_units - (hhea_ascent + hhea_descent))) * scale));
  tm_.tmAveCharWidth = avg > 0 ? std::max(1L, std::lround(avg * scale)) : 0;
  tm_.tmMaxCharWidth = std::max(1L, std::lround(max_width * scale));
  tm_.tmWeight = bold ? FW_BOLD : (lf.lfWeight > 0 ? lf.lfWeight : FW_NORMAL);
  if (bold) tm_.tmWeight = std::max<LONG>(FW_BOLD, lf.lfWeight);
  tm_.tmOverhang = 0;
  tm_.tmDigitizedAspectX = 96;
  tm_.tmDigitizedAspectY = 96;
  tm_.tmFirstChar = 30;
  tm_.tmLastChar = 255;
  tm_.tmDefaultChar = 31;
  tm_.tmBreakChar = 32;
  tm_.tmItalic = italic ? 255 : 0;
  tm_.tmUnderlined = lf.lfUnderline ? 255 : 0;
  tm_.tmStruckOut = lf.lfStrikeOut ? 255 : 0;
  // The platform sets TMPF_FIXED_PITCH for variable-pitch fonts.
  tm_.tmPitchAndFamily = static_cast<BYTE>((fixed ? 0 : TMPF_FIXED_PITCH) | TMPF_VECTOR |
                                           TMPF_TRUETYPE | file.family_bits);
  tm_.tmCharSet = lf.lfCharSet == DEFAULT_CHARSET ? ANSI_CHARSET : lf.lfCharSet;
  line_thickness_ = std::max(1, static_cast<int>(std::lround(ul_thick * scale)));
  underline_offset_ = std::max(1, static_cast<int>(std::lround(-ul_pos * scale)));
  underline_offset_ = std::min(underline_offset_, std::max(0, descent - line_thickness_));
  strikeout_offset_ = std::max(1, static_cast<int>(std::lround(strike_pos * scale)));
  if (tm_.tmAveCharWidth == 0) tm_.tmAveCharWidth = std::max(1, advance(U'x'));
}

FontInstance::~FontInstance() {
  for (auto& [file, f] : fallbacks_)
    if (f) ft().FT_Done_Face(face_ptr(f));
  if (face_) ft().FT_Done_Face(face_ptr(face_));
}

const Glyph& FontInstance::glyph(char32_t c) {
  auto it = glyphs_.find(c);
  if (it != glyphs_.end()) return it->second;
  Glyph& g = glyphs_[c];
  FT_Face face = face_ptr(face_);
  if (!face) {
    g.advance = std::max(1, static_cast<int>(tm_.tmHeight / 2));
    return g;
  }
  FT_UInt index = ft().FT_Get_Char_Index(face, c);
  if (index == 0 && c == 0xA0) index = ft().FT_Get_Char_Index(face, ' ');
  if (index == 0 && c > 0x7F) {
    // A character the font lacks comes from a font that has it, on the same baseline.
    FontFile other = fallback_font(c);
    if (!other.path.empty()) {
      std::string key = other.path + "#" + std::to_string(other.index);
      auto [it, fresh] = fallbacks_.try_emplace(key, nullptr);
      if (fresh) {
        FT_Face f = nullptr;
        if (ft().FT_New_Face(library(), other.path.c_str(), other.index, &f) == 0) {
          ft().FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(em_));
          it->second = f;
        }
      }
      if (it->second) {
        FT_Face f = face_ptr(it->second);
        FT_UInt i = ft().FT_Get_Char_Index(f, c);
        if (i != 0) {
          face = f;
          index = i;
        }
      }
    }
  }
  FT_Int32 flags = FT_LOAD_DEFAULT | (mono_ ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL);
  if (ft().FT_Load_Glyph(face, index, flags) != 0) return g;
  FT_GlyphSlot slot = face->glyph;
  if (embolden_) ft().FT_GlyphSlot_Embolden(slot);
  if (oblique_) ft().FT_GlyphSlot_Oblique(slot);
  g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
  if (c == U'\t' || c == U'\r' || c == U'\n') return g;  // controls measure but never draw
  if (ft().FT_Render_Glyph(slot, mono_ ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) != 0)
    return g;
  const FT_Bitmap& bm = slot->bitmap;
  g.width = static_cast<int>(bm.width);
  g.height = static_cast<int>(bm.rows);
  g.left = slot->bitmap_left;
  g.top = slot->bitmap_top;
  g.alpha.resize(static_cast<size_t>(g.width) * static_cast<size_t>(g.height));
  for (int y = 0; y < g.height; ++y) {
    const uint8_t* src = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
    uint8_t* dst = g.alpha.data() + static_cast<size_t>(y) * static_cast<size_t>(g.width);
    if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
      for (int x = 0; x < g.width; ++x) dst[x] = (src[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
    } else {
      std::memcpy(dst, src, static_cast<size_t>(g.width));
    }
  }
  return g;
}

std::shared_ptr<FontInstance> instance_for(const LOGFONTA& lf) {
  using Key = std::tuple<LONG, LONG, bool, bool, bool, bool, BYTE, BYTE, std::string>;
  static std::map<Key, std::weak_ptr<FontInstance>> cache;  // under the gdi lock
  std::string face(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
  Key key{lf.lfHeight,         lf.lfWeight,         lf.lfItalic != 0,
          lf.lfUnderline != 0, lf.lfStrikeOut != 0, lf.lfQuality == NONANTIALIASED_QUALITY,
          lf.lfPitchAndFamily, lf.lfCharSet,        face};
  auto& slot = cache[key];
  if (auto inst = slot.lock()) return inst;
  auto inst = std::make_shared<FontInstance>(lf);
  slot = inst;
  return inst;
}

FontInstance& font_of(Dc& dc) {
  auto& font = dc.state.font;  // a DC always has a font selected
  if (!font->instance) font->instance = instance_for(font->lf);
  return *font->instance;
}

}  // namespace w32::gdi
