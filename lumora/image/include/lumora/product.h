/*
 * The names lumora shows its user in window and message-box captions.
 *
 * Kept in one place so that the still-image code and the program's frame agree on them; the
 * program reads the application title from its string table later and must keep the same text.
 */
#ifndef LUMORA_PRODUCT_H
#define LUMORA_PRODUCT_H

namespace lumora {

// Brand, one blank, model: the caption of the main frame, the playback windows and the
// program's own message boxes.
inline constexpr char kProductCaption[] = "Kestrane Skivra-USB 300";

// The application title (string 57344, also the profile name): the caption of the boxes the
// framework shows on the program's behalf, such as the picture converter's refusals.
inline constexpr char kApplicationTitle[] = "Kestrane USB Tavro";

}  // namespace lumora

#endif
