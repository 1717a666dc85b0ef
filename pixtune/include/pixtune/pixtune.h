/* Public interface of the pixtune still-image enhancement library.
 *
 * The library exports exactly one function. It is declared with C linkage and plain C types so
 * any C or C++ caller can load it by name.
 */
#ifndef PIXTUNE_PIXTUNE_H_
#define PIXTUNE_PIXTUNE_H_

#include <stdint.h>

#if defined(PIXTUNE_BUILDING)
#define PIXTUNE_API __attribute__((visibility("default")))
#else
#define PIXTUNE_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Enhances a 24-bit picture in place: `height` rows of `width` pixels, each pixel three bytes in
 * the order blue, green, red, rows packed with no padding (stride width * 3). Only the low four
 * bits of `mode` count: 0 asks for full processing (automatic levels and a final chroma
 * reduction as well), any other value skips those two steps.
 *
 * `pixels` is a pointer to bytes (BYTE * in the platform's own terms; the same ABI). Returns 1
 * when the picture was processed and 0 when it was not, in which case it is left unchanged:
 * the working memory could not be had, or the arguments describe no picture (null pointer,
 * a width or height below 1, or a size too large to address). */
PIXTUNE_API int ProcessBMP(uint8_t* pixels, int width, int height, int mode);

#ifdef __cplusplus
}
#endif

#endif /* PIXTUNE_PIXTUNE_H_ */
