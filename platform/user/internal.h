/*
 * What the other modules of the platform may use of the window manager, and all they include of
 * it: the helpers its controls and dialogs share with the common controls, the platform's own
 * translated texts, and the seams below. Its windows and queues stay its own: other modules see
 * them only as the copies and entry points declared here.
 */
#ifndef W32_USER_INTERNAL_H
#define W32_USER_INTERNAL_H

#include "user/controls/control_support.h"
#include "user/dialog_internal.h"
#include "user/texts/platform_texts.h"

// For the modules that bring window classes of their own (comctl, avicap).
namespace w32::user {

// Defines a built-in class: it is there in every process and survives a machine reset. A class
// of that name already defined stays as it is.
void register_system_class(const WNDCLASSEXA& wc);

// A library of window classes adds the function that registers them at library start; the
// window manager runs each once, after its own classes, the first time any class is looked up.
void add_class_registrar(void (*registrar)());

}  // namespace w32::user

// For avicap: a capture's threads waking and answering the window's thread. With the class
// registration above and the platform's texts, all avicap uses of user.
#include <cstdint>
#include <functional>

#include "w32/user.h"

namespace w32::user {
void wake_thread(DWORD thread);
bool process_incoming();
void wait_for_sent_message(uint32_t timeout_ms, const std::function<bool()>& done);
}  // namespace w32::user

// For the display: what its hosts show of the windows, how input enters user, and where user
// reports what changed on the screen and asks its size.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "w32/types.h"

namespace w32::gdi {
struct Surface;
}

namespace w32::user {

// One window as a host composes it, copied out of the window manager under its lock: a host
// reads it with no lock of user's held, so painting and composing never wait on each other.
struct ShownWindow {
  HWND hwnd = nullptr;
  RECT rect{};    // window rectangle: on the screen for a top-level window, else parent-client
  RECT client{};  // client rectangle, from the window rectangle's top-left
  std::shared_ptr<gdi::Surface> surface;  // its picture, at its window rectangle's size
  bool child = false;
  uint32_t descendants = 0;  // how many of the entries after it are its shown descendants
};
// The pictures to compose, bottom of the z-order first and each window before its children:
// root and its visible descendants (root whatever its own state), or with root null every
// visible top-level window with theirs. Empty when root is no window.
std::vector<ShownWindow> shown_windows(HWND root);

// A top-level window as the desktop host mirrors it, topmost first.
struct TopWindow {
  HWND hwnd = nullptr;
  RECT rect{};
  std::string text;
  std::string class_name;
  HICON class_icon = nullptr;
  HWND owner_top = nullptr;  // the top-level window of its owner
  DWORD style = 0, ex_style = 0;
  bool placed = false;  // its place is the program's (see Window::placed)
};
// The visible, not minimized top-level windows that are not being destroyed, topmost first.
std::vector<TopWindow> shown_top_windows();

// Input from a display host or a test, on the virtual screen. user makes the platform's
// messages of it (hit testing, activation by click, double clicks, capture, the focus window's
// keys) and posts them to the windows' own threads, never handling them on the caller's.
struct HostInput {
  enum class Kind {
    MouseMove,
    MouseButton,  // button, down
    MouseWheel,   // value: notches, positive away from the user
    Key,          // value: the virtual key, down
    Text,         // text: characters for the focus window
    Activate,     // hwnd: the real desktop activated it
    Move,         // hwnd goes to pt: the real desktop moved it
    Close,        // hwnd: the real desktop's close
  };
  enum class Button { Left, Right, Middle };
  Kind kind = Kind::MouseMove;
  POINT pt{0, 0};
  Button button = Button::Left;
  bool down = false;
  int value = 0;
  std::string_view text;
  HWND hwnd = nullptr;
};
void host_input(const HostInput& input);

// What user reports to, and asks of, the screen its windows are shown on. The display installs
// one as the library starts; until then the screen is the machine's and changes go nowhere
// (as after installing one whose members are null). Returns the one installed before.
struct Screen {
  // Part of a window changed: rect in its window coordinates, null for all of it.
  void (*painted)(HWND hwnd, const RECT* rect);
  // Something changed whose extent is unknown.
  void (*changed)();
  // The current display mode's size.
  int (*width)();
  int (*height)();
};
Screen install_screen(const Screen& screen);
// An area of hwnd (its window coordinates, null: all of it) on its top-level window: the
// top-level window and the area in its coordinates, clipped to it; false when nothing is left.
bool area_on_top_level(HWND hwnd, const RECT* rect, HWND* top, RECT* area);

}  // namespace w32::user

#endif
