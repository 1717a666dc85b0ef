/*
 * The virtual desktop and its hosts. Our own interface: the compositor puts every top-level
 * window into one desktop picture of the current display mode's size; a host shows it
 * (headless: nowhere, pictures saved as PNG on request; desktop: each window a window of the
 * real desktop; sdl: the whole virtual desktop in one window of the real desktop)
 * and feeds mouse and keyboard input back as the platform's messages.
 */
#ifndef W32_DISPLAY_H
#define W32_DISPLAY_H

// What this header declares is the platform's interface: exported from the library.
#pragma GCC visibility push(default)

#ifdef __cplusplus
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "types.h"

namespace w32::gdi {
struct Surface;
}

namespace w32::display {

// The current display mode (the machine's screen size until a mode switch).
int screen_width();
int screen_height();
int screen_bits();

struct Mode {
  int width, height, bits;
};
// The modes the machine's display accepts (machine.ini "display_modes").
std::vector<Mode> modes();
// Switches the virtual desktop's mode; false when the machine does not offer it.
bool set_mode(int width, int height, int bits);
void restore_mode();

// The size of the screen the windows are shown on (the desktop host: the real monitor's);
// the virtual screen takes it until a display-mode switch. 0 x 0: machine.ini's screen again.
void set_native_size(int width, int height);
bool mode_switched();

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

// Composes the desktop (or one window with its children, at its own size) into out.
void compose_desktop(gdi::Surface& out);
void compose_window(HWND hwnd, gdi::Surface& out);
// Redraws only the area (window coordinates) of a top-level window's picture in out, which
// must already have the window's size; false when it has not (or the window is gone).
bool compose_window_area(HWND hwnd, gdi::Surface& out, const RECT& area);
// The same into pixels of a host's own (0x00RRGGBB, stride in pixels), such as a real window's
// surface, saving a copy per frame.
struct PixelTarget {
  uint32_t* pixels;
  int width, height;
  size_t stride;
};
bool compose_window_area(HWND hwnd, const PixelTarget& out, const RECT& area);
bool save_desktop_png(const std::filesystem::path& file);
bool save_window_png(HWND hwnd, const std::filesystem::path& file);

// Input from a host (or a test), in desktop coordinates. Messages go to the windows' threads.
enum class Button { Left, Right, Middle };
void mouse_move(int x, int y);
void mouse_button(int x, int y, Button button, bool down);
void key(int vk, bool down);
void text(const std::string& utf8_or_ansi);
// The wheel turned by notches (positive: away from the user) with the pointer at (x, y).
void mouse_wheel(int x, int y, int notches);

// "desktop", "sdl" or "headless": W32_DISPLAY / machine.ini ("auto": desktop when a display
// is available, else headless).
std::string host_kind();
// Starts the host chosen for this process (idempotent); the hosts run on a thread of their
// own. False, with the reason on standard error, when a display was asked for by name and
// cannot be opened; "auto" falls back to headless with a note.
bool start_host();
// Stops the host. A desktop host whose X display was lost has ended the program's session
// (its windows closed as for a signal): the process then ends here, with status 1.
void stop_host();
// Start a host whatever the setting says (tests under Xvfb). False without a display, the
// reason in *error.
bool start_sdl_host(std::string* error = nullptr);
bool start_desktop_host(std::string* error = nullptr);
// Whether the SDL2 library is mapped into this process.
bool sdl_loaded();

}  // namespace w32::display

#endif
#pragma GCC visibility pop

#endif
