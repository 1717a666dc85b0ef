/*
 * The full-screen mouse hook; see mouse_hook.h.
 */
#include "video/mouse_hook.h"

#include "video/capture_state.h"
#include "w32/kernel.h"

namespace {

HHOOK s_hHook = nullptr;
HWND s_hTarget = nullptr;

LRESULT CALLBACK LiveVideoMouseProc(int nCode, WPARAM wParam, LPARAM lParam) {
  // Only messages really taken from the queue: a peek that leaves one there comes again.
  if (nCode == HC_ACTION && lParam) {
    const auto* m = reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam);
    if (m->hwnd && m->hwnd == g_hCapWnd && ::IsWindow(s_hTarget)) {
      POINT p = m->pt;
      ::ScreenToClient(s_hTarget, &p);
      ::SendMessageA(s_hTarget, static_cast<UINT>(wParam), 0, MAKELPARAM(p.x, p.y));
    }
  }
  return ::CallNextHookEx(s_hHook, nCode, wParam, lParam);
}

}  // namespace

void InstallLiveVideoMouseHook(HWND hLiveVideo) {
  RemoveLiveVideoMouseHook();
  s_hTarget = hLiveVideo;
  s_hHook = ::SetWindowsHookExA(WH_MOUSE, LiveVideoMouseProc, nullptr, ::GetCurrentThreadId());
}

void RemoveLiveVideoMouseHook() {
  if (s_hHook) ::UnhookWindowsHookEx(s_hHook);
  s_hHook = nullptr;
  s_hTarget = nullptr;
}

bool IsLiveVideoMouseHookInstalled() {
  return s_hHook != nullptr;
}
