/*
 * The SDL2 host: one window on the real desktop showing the virtual desktop, scaled down when
 * the real screen is smaller, with mouse and keyboard fed back as the platform's input.
 * It runs on a thread of its own; the programs' windows stay on their threads, since input
 * reaches them as posted messages. Closing the host window ends the machine's session.
 */
#include <algorithm>
#include <atomic>
#include <future>
#include <thread>

#include "display/host_thread.h"
#include "display/sdl/sdl_input.h"
#include "display/sdl/sdl_library.h"
#include "gdi/internal.h"
#include "w32/display.h"
#include "w32/machine.h"
#include "w32/kernel.h"
#include "w32/user.h"

namespace w32::display {
namespace {

HostThread g_host;

void run(HostThread& host) {
  std::string error;
  const sdl::Library* lib = sdl::library(&error);
  if (!lib || !sdl::init_video(*lib, &error)) {
    host.started(false, error);
    return;
  }
  const sdl::Library& sdl = *lib;
  int w = screen_width(), h = screen_height();
  SDL_DisplayMode dm;
  double scale = 1.0;
  if (sdl.SDL_GetDesktopDisplayMode(0, &dm) == 0 && dm.w > 0 && dm.h > 0) {
    scale = std::min({1.0, (dm.w - 40.0) / w, (dm.h - 80.0) / h});
    if (scale <= 0.1) scale = 1.0;
  }
  SDL_Window* win = sdl.SDL_CreateWindow("Kestrane desktop", SDL_WINDOWPOS_CENTERED,
                                         SDL_WINDOWPOS_CENTERED, int(w * scale), int(h * scale), 0);
  // The software renderer: a machine without a GPU must not spin a GL rasteriser on the CPU.
  SDL_Renderer* ren = win ? sdl.SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  if (!win || !ren) {
    const std::string why = sdl.SDL_GetError();
    if (win) sdl.SDL_DestroyWindow(win);
    sdl.SDL_QuitSubSystem(SDL_INIT_VIDEO);
    host.started(false, why);
    return;
  }
  sdl.SDL_RenderSetLogicalSize(ren, w, h);
  SDL_Texture* tex =
      sdl.SDL_CreateTexture(ren, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
  sdl.SDL_StartTextInput();
  host.started(true);
  gdi::Surface frame;
  uint64_t shown = 0;
  while (host.running()) {
    SDL_Event e;
    while (sdl.SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_WINDOWEVENT:
          if (e.window.event != SDL_WINDOWEVENT_CLOSE) break;
          [[fallthrough]];
        case SDL_QUIT:
          host.end();
          // Closing the host is switching the machine off: the session ends.
          sdl::switch_machine_off();
          break;
        case SDL_MOUSEMOTION:
          mouse_move(e.motion.x, e.motion.y);
          break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
          mouse_button(e.button.x, e.button.y, sdl::button_of(e.button.button),
                       e.type == SDL_MOUSEBUTTONDOWN);
          break;
        }
        case SDL_MOUSEWHEEL: {
          const int notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
          if (notches) mouse_wheel(e.wheel.mouseX, e.wheel.mouseY, notches);
          break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
          if (int vk = sdl::vk_of(e.key.keysym.sym)) key(vk, e.type == SDL_KEYDOWN);
          break;
        case SDL_TEXTINPUT:
          text(e.text.text);
          break;
      }
    }
    int nw = screen_width(), nh = screen_height();
    if (nw != w || nh != h) {
      w = nw;
      h = nh;
      sdl.SDL_DestroyTexture(tex);
      tex = sdl.SDL_CreateTexture(ren, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
      sdl.SDL_RenderSetLogicalSize(ren, w, h);
      // A switched mode fills the monitor (the logical size keeps the aspect); the machine's
      // own mode brings the window back.
      const bool switched = w != w32::machine::screen_width() || h != w32::machine::screen_height();
      sdl.SDL_SetWindowFullscreen(win, switched ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
      shown = 0;
    }
    uint64_t gen = generation();
    if (gen != shown) {
      shown = gen;
      compose_desktop(frame);
      sdl.SDL_UpdateTexture(tex, nullptr, frame.pixels.data(), frame.width * 4);
      sdl.SDL_RenderClear(ren);
      sdl.SDL_RenderCopy(ren, tex, nullptr, nullptr);
      sdl.SDL_RenderPresent(ren);
    }
    sdl.SDL_Delay(15);
  }
  sdl.SDL_StopTextInput();
  sdl.SDL_DestroyTexture(tex);
  sdl.SDL_DestroyRenderer(ren);
  sdl.SDL_DestroyWindow(win);
  sdl.SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace

bool start_sdl_host(std::string* error) {
  return g_host.start(run, error);
}

void stop_sdl_host() {
  g_host.stop();
}

}  // namespace w32::display
