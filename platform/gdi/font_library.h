/*
 * fontconfig and FreeType, loaded when a program first matches or draws a font: a program of
 * files and settings maps neither (nor what they bring: expat, zlib, brotli, libpng). The
 * headers give the types only. The two load together or not at all.
 */
#ifndef W32_GDI_FONT_LIBRARY_H
#define W32_GDI_FONT_LIBRARY_H

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <string>

#include "w32/host_library.h"

namespace w32::gdi::fonts {

#define W32_FONTCONFIG_FUNCTIONS(X) \
  X(FcCharSetAddChar)               \
  X(FcCharSetCreate)                \
  X(FcCharSetDestroy)               \
  X(FcCharSetHasChar)               \
  X(FcConfigSubstitute)             \
  X(FcDefaultSubstitute)            \
  X(FcFini)                         \
  X(FcFontList)                     \
  X(FcFontMatch)                    \
  X(FcFontSetDestroy)               \
  X(FcInit)                         \
  X(FcNameParse)                    \
  X(FcObjectSetBuild)               \
  X(FcObjectSetDestroy)             \
  X(FcPatternAddBool)               \
  X(FcPatternAddCharSet)            \
  X(FcPatternAddInteger)            \
  X(FcPatternAddString)             \
  X(FcPatternCreate)                \
  X(FcPatternDestroy)               \
  X(FcPatternGetCharSet)            \
  X(FcPatternGetInteger)            \
  X(FcPatternGetString)

#define W32_FREETYPE_FUNCTIONS(X) \
  X(FT_Done_Face)                 \
  X(FT_Get_Char_Index)            \
  X(FT_Get_Sfnt_Table)            \
  X(FT_GlyphSlot_Embolden)        \
  X(FT_GlyphSlot_Oblique)         \
  X(FT_Init_FreeType)             \
  X(FT_Load_Glyph)                \
  X(FT_New_Face)                  \
  X(FT_Render_Glyph)              \
  X(FT_Set_Pixel_Sizes)

struct Library {
  W32_FONTCONFIG_FUNCTIONS(W32_HOST_FUNCTION)
  W32_FREETYPE_FUNCTIONS(W32_HOST_FUNCTION)
};

// The loaded libraries, or null when one is missing (why in *error). Loaded once.
const Library* library(std::string* error = nullptr);

}  // namespace w32::gdi::fonts

#endif
