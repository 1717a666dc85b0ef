/*
 * SDL's keys and buttons as the platform's, and the end of the machine; see sdl_input.h.
 */
#include "display/sdl/sdl_input.h"

#include "w32/kernel.h"
#include "w32/user.h"

namespace w32::display::sdl {

// Turns SDL input into calls on the display's input functions. Key events go from hand_on_keys
// through vk_of to key(), and typed text goes to text(); mouse events are left to the caller,
// which converts them with button_of and wheel_notches. No state is kept between calls.
int vk_of(SDL_Keycode k) {
  // SDL's letter codes are consecutive, so SDLK_c gives 'A' + 2, which is 'C', with or without
  // Shift.
  if (k >= SDLK_a && k <= SDLK_z) return 'A' + (k - SDLK_a);
  if (k >= SDLK_0 && k <= SDLK_9) return '0' + (k - SDLK_0);
  if (k >= SDLK_F1 && k <= SDLK_F12) return VK_F1 + (k - SDLK_F1);
  switch (k) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return VK_RETURN;
    case SDLK_ESCAPE:
      return VK_ESCAPE;
    case SDLK_BACKSPACE:
      return VK_BACK;
    case SDLK_TAB:
      return VK_TAB;
    case SDLK_SPACE:
      return VK_SPACE;
    case SDLK_LEFT:
      return VK_LEFT;
    case SDLK_RIGHT:
      return VK_RIGHT;
    case SDLK_UP:
      return VK_UP;
    case SDLK_DOWN:
      return VK_DOWN;
    case SDLK_HOME:
      return VK_HOME;
    case SDLK_END:
      return VK_END;
    case SDLK_PAGEUP:
      return VK_PRIOR;
    case SDLK_PAGEDOWN:
      return VK_NEXT;
    case SDLK_DELETE:
      return VK_DELETE;
    case SDLK_INSERT:
      return VK_INSERT;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
      return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
      return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT:
      return VK_MENU;
  }
  return 0;
}

Button button_of(Uint8 b) {
  return b == SDL_BUTTON_RIGHT    ? Button::Right
         : b == SDL_BUTTON_MIDDLE ? Button::Middle
                                  : Button::Left;
}

int wheel_notches(const SDL_MouseWheelEvent& w) {
  // A flipped y of -1 becomes 1.
  return w.direction == SDL_MOUSEWHEEL_FLIPPED ? -w.y : w.y;
}

bool hand_on_keys(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // A key that maps to 0 is dropped but still counts as handled, so the caller looks no
      // further.
      if (int vk = vk_of(e.key.keysym.sym)) key(vk, e.type == SDL_KEYDOWN);
      return true;
    case SDL_TEXTINPUT:
      text(e.text.text);
      return true;
  }
  return false;
}

void switch_machine_off() {
  HANDLE token = nullptr;
  // ExitWindowsEx needs the shutdown privilege enabled in the process token, so this comes first.
  OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token);
  TOKEN_PRIVILEGES tp{};
  tp.PrivilegeCount = 1;
  LookupPrivilegeValueA(nullptr, SE_SHUTDOWN_NAME, &tp.Privileges[0].Luid);
  tp.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
  AdjustTokenPrivileges(token, FALSE, &tp, 0, nullptr, nullptr);
  // The token stays null if it could not be opened.
  if (token) CloseHandle(token);
  ExitWindowsEx(EWX_SHUTDOWN, 0);
}

}  // namespace w32::display::sdl
