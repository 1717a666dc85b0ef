/*
 * What the other modules of the platform may use of the window manager, and all they include of
 * it: its windows, queues and dialogs, the helpers of its controls, and the platform's own
 * translated texts.
 */
#ifndef W32_USER_INTERNAL_H
#define W32_USER_INTERNAL_H

#include "user/controls/control_support.h"
#include "user/dialog_internal.h"
#include "user/message_queue.h"
#include "user/texts/platform_texts.h"
#include "user/window_manager.h"

// For avicap: the capture window's class in every process, and a capture's threads waking and
// answering the window's thread. All avicap uses of user beside the platform's texts.
#include <cstdint>
#include <functional>

#include "w32/user.h"

namespace w32::user {
void register_system_class(const WNDCLASSEXA& wc);
void wake_thread(DWORD thread);
bool process_incoming();
void wait_for_sent_message(uint32_t timeout_ms, const std::function<bool()>& done);
}  // namespace w32::user

#endif
