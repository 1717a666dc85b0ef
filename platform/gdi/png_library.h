/*
 * libpng, loaded when a picture is first saved or read as PNG (the headless host's snapshots,
 * the tests), so that no other program maps it. The header gives the types only.
 */
#ifndef W32_GDI_PNG_LIBRARY_H
#define W32_GDI_PNG_LIBRARY_H

#include <png.h>

#include <string>

#include "w32/host_library.h"

namespace w32::gdi::png {

#define W32_PNG_FUNCTIONS(X)    \
  X(png_create_info_struct)     \
  X(png_create_read_struct)     \
  X(png_create_write_struct)    \
  X(png_destroy_read_struct)    \
  X(png_destroy_write_struct)   \
  X(png_error)                  \
  X(png_get_image_height)       \
  X(png_get_image_width)        \
  X(png_get_io_ptr)             \
  X(png_init_io)                \
  X(png_longjmp)                \
  X(png_read_end)               \
  X(png_read_image)             \
  X(png_read_info)              \
  X(png_read_update_info)       \
  X(png_set_IHDR)               \
  X(png_set_add_alpha)          \
  X(png_set_expand)             \
  X(png_set_gray_to_rgb)        \
  X(png_set_interlace_handling) \
  X(png_set_longjmp_fn)         \
  X(png_set_read_fn)            \
  X(png_set_strip_16)           \
  X(png_write_end)              \
  X(png_write_info)             \
  X(png_write_row)

struct Library {
  W32_PNG_FUNCTIONS(W32_HOST_FUNCTION)
};

// The loaded library, or null when it is missing. Loaded once.
const Library* library();

}  // namespace w32::gdi::png

#endif
