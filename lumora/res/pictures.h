/*
 * lumora's pictures, drawn at build time by tools/lumora_art: the normal and hot toolbar
 * strips (packed 4-bit DIBs of nine 24 x 24 images on magenta) and the program icon's image.
 */
#ifndef LUMORA_RES_PICTURES_H
#define LUMORA_RES_PICTURES_H

#include <cstddef>

namespace lumora::res {

extern const unsigned char kToolbarNormalDib[];
extern const size_t kToolbarNormalDibSize;
extern const unsigned char kToolbarHotDib[];
extern const size_t kToolbarHotDibSize;
extern const unsigned char kProgramIconImage[];
extern const size_t kProgramIconImageSize;

}  // namespace lumora::res

#endif
