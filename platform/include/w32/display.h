/*
 * The virtual desktop and its hosts. Our own interface: the compositor puts every top-level
 * window into one desktop picture of the current display mode's size; a host shows it
 * (headless: nowhere, pictures saved as PNG on request; SDL2: one window on the real desktop)
 * and feeds mouse and keyboard input back as the platform's messages.
 */
#ifndef W32_DISPLAY_H
#define W32_DISPLAY_H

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

// Something on the desktop changed; hosts recomposite when the generation moves.
void mark_dirty();
uint64_t generation();

// Composes the desktop (or one window with its children, at its own size) into out.
void compose_desktop(gdi::Surface& out);
void compose_window(HWND hwnd, gdi::Surface& out);
bool save_desktop_png(const std::filesystem::path& file);
bool save_window_png(HWND hwnd, const std::filesystem::path& file);

// Input from a host (or a test), in desktop coordinates. Messages go to the windows' threads.
enum class Button { Left, Right, Middle };
void mouse_move(int x, int y);
void mouse_button(int x, int y, Button button, bool down);
void key(int vk, bool down);
void text(const std::string& utf8_or_ansi);

// "headless" or "sdl": W32_DISPLAY / machine.ini, default sdl when a display is available.
std::string host_kind();
// Starts the host chosen for this process (idempotent). The SDL host runs on its own thread.
void start_host();
void stop_host();
// Starts the SDL2 host whatever the setting says (tests under Xvfb). False without a display.
bool start_sdl_host();

}  // namespace w32::display

#endif
#endif
