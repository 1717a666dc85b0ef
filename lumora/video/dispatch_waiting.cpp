/*
 * Dispatching the waiting messages; see dispatch_waiting.h.
 */
#include "video/dispatch_waiting.h"

#include "w32/user.h"

void DispatchWaitingMessages() {
  MSG msg;
  while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // The quit belongs to the main loop; it is put back for it.
      ::PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
}
