/*
 * Block glyphs (5 x 7) for the test camera's counter and clock, so the picture needs no font.
 */
#ifndef W32_AVICAP_TESTCAM_DIGIT_GLYPHS_H
#define W32_AVICAP_TESTCAM_DIGIT_GLYPHS_H

#include <cstdint>

namespace w32::avicap::testcam {

constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 7;

// Seven rows of five bits (bit 4 = leftmost column) for '0'-'9', ':', '.', '#' and ' '.
// Characters without a glyph draw as blank.
const uint8_t* glyph_rows(char c);

}  // namespace w32::avicap::testcam

#endif
