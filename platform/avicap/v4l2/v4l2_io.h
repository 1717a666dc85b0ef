/*
 * What the V4L2 camera's parts share: ioctls retried after a signal, the byte sizes of a
 * picture format worked out when a driver or libv4lconvert leaves them at 0, and whether an
 * error means the device has gone.
 */
#ifndef W32_AVICAP_V4L2_V4L2_IO_H
#define W32_AVICAP_V4L2_V4L2_IO_H

#include <libv4lconvert.h>
#include <linux/videodev2.h>

#include <cerrno>
#include <cstddef>
#include <vector>

#include "avicap/driver.h"
#include "avicap/v4l2/video_node.h"

namespace w32::avicap {

inline int xioctl(VideoNode& node, unsigned long request, void* arg) {
  int r;
  do {
    r = node.ioctl(request, arg);
  } while (r < 0 && errno == EINTR);
  return r;
}

// A removed device answers ENODEV; one whose USB link failed (a reset) answers EIO or ENXIO.
inline bool device_gone(int error) {
  return error == ENODEV || error == EIO || error == ENXIO || error == EBADF;
}

// The smallest bytes a row and a picture of an uncompressed format take (0 for compressed or
// unknown formats).
size_t natural_bytesperline(uint32_t pixelformat, uint32_t width);
size_t natural_sizeimage(uint32_t pixelformat, uint32_t width, uint32_t height,
                         size_t bytesperline);
// Fills in bytesperline and sizeimage where they are 0 or too small for the format.
void complete_sizes(v4l2_pix_format& p);

// The device's controls as the "Video Source" dialog shows them.
std::vector<Control> read_controls(VideoNode& node, v4lconvert_data* conv);

}  // namespace w32::avicap

#endif
