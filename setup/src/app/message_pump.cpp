/*
 * Dispatching pending messages; see message_pump.h.
 */
#include "app/message_pump.h"

#include "w32/user.h"

namespace setup {

void dispatch_pending_messages() {
  MSG m;
  while (::PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    if (m.message == WM_QUIT) {
      // The quit belongs to the program's own loop.
      ::PostQuitMessage(static_cast<int>(m.wParam));
      break;
    }
    ::TranslateMessage(&m);
    ::DispatchMessageA(&m);
  }
}

}  // namespace setup
