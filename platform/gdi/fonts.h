/*
 * Fonts: a LOGFONTA resolved to an installed font file through fontconfig (with the
 * platform's face names mapped explicitly onto metric-compatible fonts), sized and measured
 * with FreeType the way the platform reports TrueType metrics, with a glyph cache.
 *
 * Repainting a dialog measures and draws the same few strings again and again, so instances
 * are shared between fonts of the same description and every glyph is rendered once.
 */
#ifndef W32_GDI_FONTS_H
#define W32_GDI_FONTS_H

#include <memory>
#include <string>
#include <unordered_map>

#include "gdi/dc.h"

namespace w32::gdi {

struct Glyph {
  int width = 0, height = 0;   // coverage bitmap
  int left = 0, top = 0;       // bitmap origin relative to the pen position on the baseline
  int advance = 0;             // whole pixels
  std::vector<uint8_t> alpha;  // width x height, 0..255
};

// Where a face name leads: the installed family and file, and what must be synthesised.
struct FontFile {
  std::string family;  // e.g. "Liberation Serif"
  std::string path;
  int index = 0;
  bool embolden = false;
  bool oblique = false;
  bool fixed = false;
  int family_bits = FF_SWISS;  // FF_ROMAN, FF_SWISS, FF_MODERN for tmPitchAndFamily
};

// The family a platform face name stands for ("Arial" -> "Liberation Sans", ...), chosen by
// pitch and family when the face is empty or not installed.
std::string family_for(const std::string& face, BYTE pitch_and_family);
FontFile match_font(const std::string& family, bool bold, bool italic);
// An installed font that has character c (for texts in scripts the chosen font lacks, such as
// the Chinese and Japanese user interfaces); empty path when none has it.
FontFile fallback_font(char32_t c);

class FontInstance {
 public:
  explicit FontInstance(const LOGFONTA& lf);
  ~FontInstance();
  FontInstance(const FontInstance&) = delete;
  FontInstance& operator=(const FontInstance&) = delete;

  const TEXTMETRICA& metrics() const { return tm_; }
  const std::string& face_name() const { return face_name_; }
  const Glyph& glyph(char32_t c);
  int advance(char32_t c) { return glyph(c).advance; }
  // Offsets below (underline) and above (strike-out) the baseline, and line thickness.
  int underline_offset() const { return underline_offset_; }
  int strikeout_offset() const { return strikeout_offset_; }
  int line_thickness() const { return line_thickness_; }

 private:
  void* face_ = nullptr;  // FT_Face
  bool embolden_ = false, oblique_ = false, mono_ = false;
  TEXTMETRICA tm_{};
  std::string face_name_;
  int underline_offset_ = 1, strikeout_offset_ = 3, line_thickness_ = 1;
  int em_ = 1;
  std::unordered_map<char32_t, Glyph> glyphs_;
  std::unordered_map<std::string, void*> fallbacks_;  // FT_Face by file, at this size
};

// The instance for a font description (shared by every font of the same description).
std::shared_ptr<FontInstance> instance_for(const LOGFONTA& lf);
// The DC's selected font, resolved.
FontInstance& font_of(Dc& dc);

// Width of a run of characters with per-character extra spacing (SetTextCharacterExtra).
int run_width(FontInstance& font, const std::u32string& text, int extra);
// Draws a run in the DC's text colour with its pen position starting at surface x and the
// baseline at surface y; the background (OPAQUE mode) is the caller's. dx: explicit advances.
void draw_run(Target& t, FontInstance& font, int x, int baseline, const std::u32string& text,
              const INT* dx, int extra, uint32_t color);

// Text of the A functions: UTF-8 when the bytes are valid UTF-8, else Windows-1252.
std::u32string decode_text(const char* s, size_t n);
// cchText/c arguments: a negative count means up to the terminator.
size_t text_length(const char* s, int count);

}  // namespace w32::gdi

#endif
