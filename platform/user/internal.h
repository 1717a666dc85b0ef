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

#endif
