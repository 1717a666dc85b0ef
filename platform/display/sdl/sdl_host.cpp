/*
 * The SDL2 host: one window on the real desktop showing the virtual desktop, scaled down when
 * the real screen is smaller, with mouse and keyboard fed back as the platform's input. It runs
 * in the hosts' shared loop (display_host.h). Closing the host window ends the machine's
 * session.
 */
#include <algorithm>
#include <memory>

#include "display/changes.h"
#include "display/display_host.h"
#include "display/sdl/sdl_input.h"
#include "display/sdl/sdl_library.h"
#include "gdi/internal.h"
#include "w32/display.h"
#include "w32/machine.h"

namespace w32::display {
namespace {

HostThread g_host;

class SdlHost final : public Host {
 public:
  static std::unique_ptr<Host> make() { return std::make_unique<SdlHost>(); }

  static void wake() { sdl::wake_host(); }

  bool open(Opened* opened, std::string* error) override {
    const sdl::Library* lib = sdl::library(error);
    if (!lib || !sdl::init_video(*lib, error)) return false;
    sdl_ = lib;
    const sdl::Library& sdl = *lib;
    w_ = screen_width();
    h_ = screen_height();
    SDL_DisplayMode dm;
    double scale = 1.0;
    if (sdl.SDL_GetDesktopDisplayMode(0, &dm) == 0 && dm.w > 0 && dm.h > 0) {
      scale = std::min({1.0, (dm.w - 40.0) / w_, (dm.h - 80.0) / h_});
      if (scale <= 0.1) scale = 1.0;
    }
    win_ = sdl.SDL_CreateWindow("Kestrane desktop", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                int(w_ * scale), int(h_ * scale), 0);
    // The software renderer: a machine without a GPU must not spin a GL rasteriser on the CPU.
    ren_ = win_ ? sdl.SDL_CreateRenderer(win_, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (!win_ || !ren_) {
      if (error) *error = sdl.SDL_GetError();
      if (win_) sdl.SDL_DestroyWindow(win_);
      sdl.SDL_QuitSubSystem(SDL_INIT_VIDEO);
      return false;
    }
    sdl.SDL_RenderSetLogicalSize(ren_, w_, h_);
    tex_ =
        sdl.SDL_CreateTexture(ren_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w_, h_);
    sdl.SDL_StartTextInput();
    // The whole desktop is composed when anything changed, as often as the host used to look.
    opened->frame_ms = 15;
    return true;
  }

  void close() override {
    sdl_->SDL_StopTextInput();
    sdl_->SDL_DestroyTexture(tex_);
    sdl_->SDL_DestroyRenderer(ren_);
    sdl_->SDL_DestroyWindow(win_);
    sdl_->SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  bool pump(int timeout_ms) override {
    SDL_Event e;
    if (!sdl_->SDL_WaitEventTimeout(&e, timeout_ms)) return false;
    handle(e);
    while (sdl_->SDL_PollEvent(&e)) handle(e);
    return true;
  }

  bool changed() override {
    return screen_width() != w_ || screen_height() != h_ || generation() != shown_;
  }

  bool present() override {
    const sdl::Library& sdl = *sdl_;
    int nw = screen_width(), nh = screen_height();
    if (nw != w_ || nh != h_) {
      w_ = nw;
      h_ = nh;
      sdl.SDL_DestroyTexture(tex_);
      tex_ = sdl.SDL_CreateTexture(ren_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w_,
                                   h_);
      sdl.SDL_RenderSetLogicalSize(ren_, w_, h_);
      // A switched mode fills the monitor (the logical size keeps the aspect); the machine's
      // own mode brings the window back.
      const bool switched =
          w_ != w32::machine::screen_width() || h_ != w32::machine::screen_height();
      sdl.SDL_SetWindowFullscreen(win_, switched ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
      shown_ = 0;
    }
    uint64_t gen = generation();
    if (gen != shown_) {
      shown_ = gen;
      compose_desktop(frame_);
      sdl.SDL_UpdateTexture(tex_, nullptr, frame_.pixels.data(), frame_.width * 4);
      sdl.SDL_RenderClear(ren_);
      sdl.SDL_RenderCopy(ren_, tex_, nullptr, nullptr);
      sdl.SDL_RenderPresent(ren_);
    }
    return false;
  }

 private:
  void handle(const SDL_Event& e) {
    if (sdl::hand_on_keys(e)) return;
    switch (e.type) {
      case SDL_WINDOWEVENT:
        if (e.window.event != SDL_WINDOWEVENT_CLOSE) break;
        [[fallthrough]];
      case SDL_QUIT:
        end();
        // Closing the host is switching the machine off: the session ends.
        sdl::switch_machine_off();
        break;
      case SDL_MOUSEMOTION:
        mouse_move(e.motion.x, e.motion.y);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        mouse_button(e.button.x, e.button.y, sdl::button_of(e.button.button),
                     e.type == SDL_MOUSEBUTTONDOWN);
        break;
      case SDL_MOUSEWHEEL: {
        const int notches = sdl::wheel_notches(e.wheel);
        if (notches) mouse_wheel(e.wheel.mouseX, e.wheel.mouseY, notches);
        break;
      }
    }
  }

  const sdl::Library* sdl_ = nullptr;
  SDL_Window* win_ = nullptr;
  SDL_Renderer* ren_ = nullptr;
  SDL_Texture* tex_ = nullptr;
  int w_ = 0, h_ = 0;
  gdi::Surface frame_;
  uint64_t shown_ = 0;
};

bool never_lost() {
  return false;
}

}  // namespace

const HostKind kSdlHost{
    "sdl",
    [](std::string* error) { return g_host.start(SdlHost::make, SdlHost::wake, error); },
    [] { g_host.stop(); },
    never_lost,
};

}  // namespace w32::display
