/*
 * The one way the still-image code talks to the user: a modal message box owned by the active
 * window.
 */
#ifndef LUMORA_IMAGE_MESSAGE_BOX_H
#define LUMORA_IMAGE_MESSAGE_BOX_H

#include <w32/user.h>
#include <w32/user_dialogs.h>

namespace lumora::image {

void show_message_box(const char* text, const char* caption, UINT style);

}  // namespace lumora::image

#endif
