/*
 * The SDL2 host: one window on the real desktop showing the virtual desktop, scaled down when
 * the real screen is smaller, with mouse and keyboard fed back as the platform's input.
 * It runs on a thread of its own; the programs' windows stay on their threads, since input
 * reaches them as posted messages. Closing the host window ends the machine's session.
 */
#include <SDL2/SDL.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <algorithm>
#include <atomic>
#include <future>
#include <thread>

#include "gdi/surface.h"
#include "w32/display.h"
#include "w32/machine.h"
#include "w32/kernel.h"
#include "w32/user.h"

namespace w32::display {
namespace {

std::atomic<bool> g_running{false};
std::thread* g_thread = nullptr;
std::promise<bool>* g_started = nullptr;

void report_start(bool ok) {
  if (g_started) {
    g_started->set_value(ok);
    g_started = nullptr;
  }
}

int vk_of(SDL_Keycode k) {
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

void run() {
#if defined(__SANITIZE_ADDRESS__)
  // SDL, X and D-Bus keep caches on this thread until the process ends; they are theirs.
  __lsan_disable();
#endif
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    g_running = false;
    report_start(false);
    return;
  }
  int w = screen_width(), h = screen_height();
  SDL_DisplayMode dm;
  double scale = 1.0;
  if (SDL_GetDesktopDisplayMode(0, &dm) == 0 && dm.w > 0 && dm.h > 0) {
    scale = std::min({1.0, (dm.w - 40.0) / w, (dm.h - 80.0) / h});
    if (scale <= 0.1) scale = 1.0;
  }
  SDL_Window* win = SDL_CreateWindow("Kestrane desktop", SDL_WINDOWPOS_CENTERED,
                                     SDL_WINDOWPOS_CENTERED, int(w * scale), int(h * scale), 0);
  SDL_Renderer* ren = win ? SDL_CreateRenderer(win, -1, 0) : nullptr;
  if (!ren && win) ren = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE);
  if (!win || !ren) {
    if (win) SDL_DestroyWindow(win);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    g_running = false;
    report_start(false);
    return;
  }
  SDL_RenderSetLogicalSize(ren, w, h);
  SDL_Texture* tex =
      SDL_CreateTexture(ren, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
  SDL_StartTextInput();
  report_start(true);
  gdi::Surface frame;
  uint64_t shown = 0;
  while (g_running) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT: {
          g_running = false;
          // Closing the host is switching the machine off: the session ends.
          HANDLE token = nullptr;
          OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token);
          TOKEN_PRIVILEGES tp{};
          tp.PrivilegeCount = 1;
          LookupPrivilegeValueA(nullptr, SE_SHUTDOWN_NAME, &tp.Privileges[0].Luid);
          tp.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
          AdjustTokenPrivileges(token, FALSE, &tp, 0, nullptr, nullptr);
          ExitWindowsEx(EWX_SHUTDOWN, 0);
          break;
        }
        case SDL_MOUSEMOTION:
          mouse_move(e.motion.x, e.motion.y);
          break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
          Button b = e.button.button == SDL_BUTTON_RIGHT    ? Button::Right
                     : e.button.button == SDL_BUTTON_MIDDLE ? Button::Middle
                                                            : Button::Left;
          mouse_button(e.button.x, e.button.y, b, e.type == SDL_MOUSEBUTTONDOWN);
          break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
          if (int vk = vk_of(e.key.keysym.sym)) key(vk, e.type == SDL_KEYDOWN);
          break;
        case SDL_TEXTINPUT:
          text(e.text.text);
          break;
        case SDL_WINDOWEVENT:
          // Going full screen and back resizes the window: the picture is drawn anew for it.
          if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            SDL_RenderSetLogicalSize(ren, w, h);
            shown = 0;
          }
          break;
      }
    }
    int nw = screen_width(), nh = screen_height();
    if (nw != w || nh != h) {
      w = nw;
      h = nh;
      SDL_DestroyTexture(tex);
      tex = SDL_CreateTexture(ren, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
      SDL_RenderSetLogicalSize(ren, w, h);
      // A switched mode fills the monitor (the logical size keeps the aspect); the machine's
      // own mode brings the window back.
      const bool switched = w != w32::machine::screen_width() || h != w32::machine::screen_height();
      SDL_SetWindowFullscreen(win, switched ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
      shown = 0;
    }
    uint64_t gen = generation();
    if (gen != shown) {
      shown = gen;
      compose_desktop(frame);
      SDL_UpdateTexture(tex, nullptr, frame.pixels.data(), frame.width * 4);
      SDL_RenderClear(ren);
      SDL_RenderCopy(ren, tex, nullptr, nullptr);
      SDL_RenderPresent(ren);
    }
    SDL_Delay(15);
  }
  SDL_StopTextInput();
  SDL_DestroyTexture(tex);
  SDL_DestroyRenderer(ren);
  SDL_DestroyWindow(win);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace

void stop_sdl_host();

bool start_sdl_host() {
  if (g_running.exchange(true)) return true;
  std::promise<bool> started;
  auto result = started.get_future();
  g_started = &started;
  g_thread = new std::thread(run);
  bool ok = result.get();
  if (!ok) stop_sdl_host();
  return ok;
}

void stop_sdl_host() {
  if (!g_thread) return;
  g_running = false;
  g_thread->join();
  delete g_thread;
  g_thread = nullptr;
}

}  // namespace w32::display
