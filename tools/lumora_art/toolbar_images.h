/*
 * The nine toolbar pictures of lumora, in button order: options, full-motion capture,
 * snapshot, playback, increase and decrease video size, full screen, timed snapshot and
 * help. Each comes in a normal and a hot (mouse over) look, 24 x 24 on magenta.
 */
#ifndef LUMORA_ART_TOOLBAR_IMAGES_H
#define LUMORA_ART_TOOLBAR_IMAGES_H

#include "canvas.h"

namespace lumora_art {

constexpr int kButtonImageSize = 24;
constexpr int kButtonImageCount = 9;

Canvas draw_toolbar_image(int index, bool hot);

// All nine side by side: the strip a toolbar's image list is made from.
Canvas draw_toolbar_strip(bool hot);

// The program's icon, 32 x 32 on magenta (which becomes transparent).
// size x size pixels; 32 is the icon resource 128.
Canvas draw_program_icon(int size = 32);

}  // namespace lumora_art

#endif
