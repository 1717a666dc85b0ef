/*
 * What both SDL hosts make of SDL's input and of their window being closed.
 */
#ifndef W32_DISPLAY_SDL_SDL_INPUT_H
#define W32_DISPLAY_SDL_SDL_INPUT_H

#include "display/sdl/sdl_library.h"
#include "w32/display.h"

namespace w32::display::sdl {

// The platform's virtual key of an SDL key; 0 for keys the platform's programs never see.
int vk_of(SDL_Keycode key);
Button button_of(Uint8 sdl_button);
// The wheel's turn in notches, the same way whatever the desktop's flipped-wheel setting.
int wheel_notches(const SDL_MouseWheelEvent& wheel);
// Hands a key or typed text on to the platform; false for any other event.
bool hand_on_keys(const SDL_Event& e);
// Closing the window that stands for the whole machine switches the machine off: its session
// ends, every window of the machine closes.
void switch_machine_off();

}  // namespace w32::display::sdl

#endif
