/*
 * Picture byte sizes of the formats a camera or libv4lconvert hands over. libv4lconvert
 * reports 0 for both when it passes a camera's own format through unconverted (a camera that
 * sends I420 or BGR24 itself), so the buffers are sized from the format, never from a 0.
 */
#include <algorithm>

#include "avicap/v4l2/v4l2_io.h"

namespace w32::avicap {

size_t natural_bytesperline(uint32_t pf, uint32_t width) {
  switch (pf) {
    case V4L2_PIX_FMT_BGR24:
    case V4L2_PIX_FMT_RGB24:
      return size_t(width) * 3;
    case V4L2_PIX_FMT_YUYV:
    case V4L2_PIX_FMT_YVYU:
    case V4L2_PIX_FMT_UYVY:
    case V4L2_PIX_FMT_VYUY:
    case V4L2_PIX_FMT_RGB565:
    case V4L2_PIX_FMT_RGB555:
      return size_t(width) * 2;
    case V4L2_PIX_FMT_BGR32:
    case V4L2_PIX_FMT_RGB32:
    case V4L2_PIX_FMT_XBGR32:
    case V4L2_PIX_FMT_ABGR32:
      return size_t(width) * 4;
    case V4L2_PIX_FMT_YUV420:
    case V4L2_PIX_FMT_YVU420:
    case V4L2_PIX_FMT_NV12:
    case V4L2_PIX_FMT_NV21:
    case V4L2_PIX_FMT_GREY:
      return width;
    default:
      return 0;
  }
}

size_t natural_sizeimage(uint32_t pf, uint32_t width, uint32_t height, size_t bpl) {
  bpl = std::max(bpl, natural_bytesperline(pf, width));
  if (bpl == 0) return 0;
  switch (pf) {
    case V4L2_PIX_FMT_YUV420:
    case V4L2_PIX_FMT_YVU420:
      // Chroma rows are half the luma's, as the planes' own bytesperline.
      return bpl * height + 2 * (bpl / 2) * ((height + 1) / 2);
    case V4L2_PIX_FMT_NV12:
    case V4L2_PIX_FMT_NV21:
      return bpl * height + bpl * ((height + 1) / 2);
    default:
      return bpl * height;
  }
}

void complete_sizes(v4l2_pix_format& p) {
  size_t bpl = std::max<size_t>(p.bytesperline, natural_bytesperline(p.pixelformat, p.width));
  size_t size =
      std::max<size_t>(p.sizeimage, natural_sizeimage(p.pixelformat, p.width, p.height, bpl));
  p.bytesperline = static_cast<uint32_t>(bpl);
  p.sizeimage = static_cast<uint32_t>(size);
}

}  // namespace w32::avicap
