/*
 * Message boxes of the still-image code; see message_box.h.
 */
#include "message_box.h"

namespace lumora::image {

void show_message_box(const char* text, const char* caption, UINT style) {
  MessageBoxA(GetActiveWindow(), text, caption, style);
}

}  // namespace lumora::image
