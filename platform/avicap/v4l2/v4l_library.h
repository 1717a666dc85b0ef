/*
 * libv4l2 and libv4lconvert, loaded when a camera is first opened: the V4L2 camera calls them
 * through these tables, so a program that never captures maps neither. libv4l2 reaches real
 * device nodes only; libv4lconvert also serves cameras behind other nodes (the tests' fakes),
 * so each loads on its own. The headers give the types only.
 */
#ifndef W32_AVICAP_V4L2_V4L_LIBRARY_H
#define W32_AVICAP_V4L2_V4L_LIBRARY_H

#include <libv4l2.h>
#include <libv4lconvert.h>

#include <string>

#include "w32/host_library.h"

namespace w32::avicap::v4l {

#define W32_LIBV4L2_FUNCTIONS(X) \
  X(v4l2_fd_open)                \
  X(v4l2_close)                  \
  X(v4l2_ioctl)                  \
  X(v4l2_read)                   \
  X(v4l2_mmap)                   \
  X(v4l2_munmap)

#define W32_LIBV4LCONVERT_FUNCTIONS(X) \
  X(v4lconvert_create_with_dev_ops)    \
  X(v4lconvert_destroy)                \
  X(v4lconvert_try_format)             \
  X(v4lconvert_enum_framesizes)        \
  X(v4lconvert_convert)                \
  X(v4lconvert_vidioc_queryctrl)       \
  X(v4lconvert_vidioc_g_ctrl)          \
  X(v4lconvert_vidioc_s_ctrl)

struct Libv4l2 {
  W32_LIBV4L2_FUNCTIONS(W32_HOST_FUNCTION)
};

struct Libv4lconvert {
  W32_LIBV4LCONVERT_FUNCTIONS(W32_HOST_FUNCTION)
};

// Each loaded library, or null when it is not installed (why in *error). Loaded once.
const Libv4l2* libv4l2(std::string* error = nullptr);
const Libv4lconvert* libv4lconvert(std::string* error = nullptr);

// libv4lconvert's table for a camera that opened, which needed it.
inline const Libv4lconvert& convert() {
  return *libv4lconvert();
}

}  // namespace w32::avicap::v4l

#endif
