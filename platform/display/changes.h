/*
 * What changed on the virtual desktop, as the hosts learn it: a generation that moves on every
 * change, the damage each top-level window's painting left, a wake for a host asleep until
 * something changes, and the size of the screen a host shows the windows on. The window
 * manager reports its painting here through the screen the display installed in it.
 */
#ifndef W32_DISPLAY_CHANGES_H
#define W32_DISPLAY_CHANGES_H

#include <cstdint>
#include <vector>

#include "w32/types.h"

namespace w32::display {

// The size of the screen the windows are shown on (the desktop host: the real monitor's);
// the virtual screen takes it until a display-mode switch. 0 x 0: machine.ini's screen again.
void set_native_size(int width, int height);

// Something on the desktop changed; hosts recomposite when the generation moves. Without a
// window the extent is unknown and every window counts as changed.
void mark_dirty();
uint64_t generation();
// Part of a window changed: rect in the window's own coordinates (its window rectangle's
// top-left is 0,0), null for all of it. Kept on its top-level window for the hosts.
void mark_dirty(HWND hwnd, const RECT* rect);
void mark_dirty_generation();
// Calls wake once, from whichever thread, at the next change after this call (a host asleep
// until something changes); null: no more calls.
void wake_on_change(void (*wake)());
void mark_everything_dirty();
// What changed in a top-level window since the last call, in its coordinates; all: the
// whole window. Recorded only between track_damage(true) and track_damage(false).
struct Damage {
  bool all = false;
  std::vector<RECT> rects;
};
void track_damage(bool on);
Damage take_damage(HWND top);
void forget_damage(HWND top);

}  // namespace w32::display

#endif
