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

#endif
