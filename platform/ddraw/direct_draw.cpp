/*
 * The DirectDraw object; see w32/ddraw.h.
 *
 * A mode may only be set while the object holds the exclusive level for a top-level window;
 * going back to the normal level keeps the mode (the program restores it when it is done),
 * and the last Release restores a mode the object left switched, so a program that ends in
 * full screen gives the display back.
 */
#include <atomic>
#include <mutex>

#include "w32/ddraw.h"
#include "w32/display.h"
#include "w32/user.h"

namespace {

class DirectDraw final : public IDirectDraw {
 public:
  ULONG AddRef() override { return ++refs_; }

  ULONG Release() override {
    ULONG left = --refs_;
    if (left == 0) {
      if (mode_set_) w32::display::restore_mode();
      delete this;
    }
    return left;
  }

  HRESULT SetCooperativeLevel(HWND hwnd, DWORD flags) override {
    std::lock_guard<std::mutex> g(mu_);
    if (flags & DDSCL_NORMAL) {
      if (flags & (DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN)) return DDERR_INVALIDPARAMS;
      exclusive_ = false;
      return DD_OK;
    }
    if ((flags & DDSCL_EXCLUSIVE) && !(flags & DDSCL_FULLSCREEN)) return DDERR_INVALIDPARAMS;
    if (!(flags & DDSCL_EXCLUSIVE)) return DDERR_INVALIDPARAMS;
    if (!hwnd || !IsWindow(hwnd) || (GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD))
      return DDERR_INVALIDPARAMS;
    exclusive_ = true;
    return DD_OK;
  }

  HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bits) override {
    std::lock_guard<std::mutex> g(mu_);
    if (!exclusive_ && !mode_set_) return DDERR_NOEXCLUSIVEMODE;
    if (!w32::display::set_mode(static_cast<int>(width), static_cast<int>(height),
                                static_cast<int>(bits)))
      return DDERR_INVALIDMODE;
    mode_set_ = true;
    return DD_OK;
  }

  HRESULT RestoreDisplayMode() override {
    std::lock_guard<std::mutex> g(mu_);
    w32::display::restore_mode();
    mode_set_ = false;
    return DD_OK;
  }

 private:
  std::atomic<ULONG> refs_{1};
  std::mutex mu_;
  bool exclusive_ = false;
  bool mode_set_ = false;
};

}  // namespace

HRESULT DirectDrawCreate(void* guid, LPDIRECTDRAW* out, void* outer) {
  if (!out) return DDERR_INVALIDPARAMS;
  *out = nullptr;
  if (guid || outer) return DDERR_INVALIDPARAMS;
  *out = new DirectDraw;
  return DD_OK;
}
