/*
 * The SDL2 host: one window on the real desktop showing the virtual desktop, scaled down when
 * the real screen is smaller, with mouse and keyboard fed back as the platform's input.
 * It runs on a thread of its own; the programs' windows stay on their threads, since input
 * reaches them as posted messages. Closing the host window ends the machine's session.
 */
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <algorithm>
#include <atomic>
#include <future>
#include <thread>

#include "display/sdl/sdl_input.h"
#include "display/sdl/sdl_library.h"
#include "gdi/surface.h"
#include "w32/display.h"
#include "w32/kernel.h"
#include "w32/user.h"

namespace w32::display {
namespace {

std::atomic<bool> g_running{false};
std::thread* g_thread = nullptr;
std::promise<bool>* g_started = nullptr;
std::string g_error;

void report_start(bool ok) {
  if (g_started) {
    g_started->set_value(ok);
    g_started = nullptr;
  }
}

void run() {
#if defined(__SANITIZE_ADDRESS__)
  // SDL, X and D-Bus keep caches on this thread until the process ends; they are theirs.
  __lsan_disable();
#endif
  const sdl::Library* lib = sdl::library(&g_error);
  if (!lib || !sdl::init_video(*lib, &g_error)) {
    g_running = false;
    report_start(false);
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
    g_error = sdl.SDL_GetError();
    if (win) sdl.SDL_DestroyWindow(win);
    sdl.SDL_QuitSubSystem(SDL_INIT_VIDEO);
    g_running = false;
    report_start(false);
    return;
  }
  sdl.SDL_RenderSetLogicalSize(ren, w, h);
  SDL_Texture* tex =
      sdl.SDL_CreateTexture(ren, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
  sdl.SDL_StartTextInput();
  report_start(true);
  gdi::Surface frame;
  uint64_t shown = 0;
  while (g_running) {
    SDL_Event e;
    while (sdl.SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_WINDOWEVENT:
          if (e.window.event != SDL_WINDOWEVENT_CLOSE) break;
          [[fallthrough]];
        case SDL_QUIT:
          g_running = false;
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

void stop_sdl_host();

bool start_sdl_host(std::string* error) {
  if (g_running.exchange(true)) return true;
  std::promise<bool> started;
  auto result = started.get_future();
  g_started = &started;
  g_thread = new std::thread(run);
  bool ok = result.get();
  if (!ok) {
    stop_sdl_host();
    if (error) *error = g_error;
  }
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
