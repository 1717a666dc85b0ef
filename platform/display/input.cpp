/*
 * Input from a host (or a test) handed to the window manager, which makes the platform's
 * messages of it (see user's host_input).
 */
#include "user/internal.h"
#include "w32/display.h"

namespace w32::display {
namespace {

using In = w32::user::HostInput;

In at(In::Kind kind, int x, int y) {
  In in;
  in.kind = kind;
  in.pt = POINT{x, y};
  return in;
}

}  // namespace

void mouse_move(int x, int y) {
  w32::user::host_input(at(In::Kind::MouseMove, x, y));
}

void mouse_button(int x, int y, Button button, bool down) {
  In in = at(In::Kind::MouseButton, x, y);
  in.button = button == Button::Left    ? In::Button::Left
              : button == Button::Right ? In::Button::Right
                                        : In::Button::Middle;
  in.down = down;
  w32::user::host_input(in);
}

void mouse_wheel(int x, int y, int notches) {
  In in = at(In::Kind::MouseWheel, x, y);
  in.value = notches;
  w32::user::host_input(in);
}

void key(int vk, bool down) {
  In in;
  in.kind = In::Kind::Key;
  in.value = vk;
  in.down = down;
  w32::user::host_input(in);
}

void text(const std::string& s) {
  In in;
  in.kind = In::Kind::Text;
  in.text = s;
  w32::user::host_input(in);
}

}  // namespace w32::display
