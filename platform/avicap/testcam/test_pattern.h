/*
 * The test camera's picture: colour bars (or a grey ramp, or a checkerboard), a square that
 * moves with every frame, and the frame counter and the frame's time in block digits.
 *
 * Everything is a pure function of the settings, the frame number and the frame time, so a test
 * knows every pixel of any frame, and a screenshot shows at a glance that the picture is live.
 */
#ifndef W32_AVICAP_TESTCAM_TEST_PATTERN_H
#define W32_AVICAP_TESTCAM_TEST_PATTERN_H

#include <cstddef>
#include <cstdint>

#include "w32/types.h"

namespace w32::avicap::testcam {

constexpr int kFramesPerSecond = 30;

enum Pattern { kColourBars = 0, kGreyRamp = 1, kCheckerboard = 2, kPatternCount = 3 };

struct PatternSettings {
  int pattern = kColourBars;
  int speed = 3;  // 0 (still) to 10
};

// The moving square of a frame, in picture coordinates.
RECT moving_square(const PatternSettings& s, uint64_t number, int width, int height);
// The black box holding the counter and the time.
RECT caption_box(int width, int height);

// Draws frame `number`, taken time_ms after the camera started, into a BGR picture whose top
// row is at `bgr`; a negative stride draws a bottom-up one (a 24-bit DIB) in place. Only the
// width * 3 bytes of each row are written, so a DIB's row padding keeps what it holds.
void draw_pattern(const PatternSettings& s, uint64_t number, uint64_t time_ms, int width,
                  int height, uint8_t* bgr, ptrdiff_t stride);

// The background alone (no square, no caption), as draw_pattern draws it first.
void draw_background(const PatternSettings& s, int width, int height, uint8_t* bgr,
                     ptrdiff_t stride);

// Turns a picture that shows frame `shown` (of the same settings and size) into frame
// `number`, exactly as draw_pattern would draw it: only the squares and the caption differ
// between two frames, so the old square is copied back from `background` (the background
// alone, top-down, width * 3 bytes per row) and the new square and caption drawn over it.
void update_pattern(const PatternSettings& s, uint64_t shown, uint64_t number, uint64_t time_ms,
                    int width, int height, const uint8_t* background, uint8_t* bgr,
                    ptrdiff_t stride);

// The background alone at a pixel (no square, no caption), as 0x00RRGGBB.
uint32_t background_at(const PatternSettings& s, int x, int y, int width, int height);

}  // namespace w32::avicap::testcam

#endif
