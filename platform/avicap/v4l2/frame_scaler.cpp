/*
 * See frame_scaler.h. The context is kept from frame to frame; libswscale rebuilds it only
 * when the sizes change.
 *
 * libswscale is loaded alone (with the libavutil it needs), not with the rest of FFmpeg: a
 * camera's first picture at a size it lacks then waits for one small library rather than for
 * every codec FFmpeg brings, and a preview maps no codec at all.
 */
#include "avicap/v4l2/frame_scaler.h"

extern "C" {
#include <libswscale/swscale.h>
}

#include "w32/host_library.h"

namespace w32::avicap {
namespace {

#define W32_SCALER_FUNCTIONS(X) \
  X(sws_freeContext)            \
  X(sws_getCachedContext)       \
  X(sws_scale)

struct Scaler {
  W32_SCALER_FUNCTIONS(W32_HOST_FUNCTION)
};

std::string fill(Scaler& table) {
  kernel::HostLibrary library({W32_HOST_SONAME("swscale", LIBSWSCALE_VERSION_MAJOR)},
                              "FFmpeg's libswscale");
  W32_SCALER_FUNCTIONS(W32_HOST_RESOLVE)
  return library.ok() ? std::string() : library.error();
}

const Scaler* scaler() {
  return kernel::load_host_table(fill, nullptr);
}

// Only inside a scaler whose context was made, which needed scaler().
const Scaler& av() {
  return *scaler();
}

}  // namespace

FrameScaler::~FrameScaler() {
  if (ctx_) av().sws_freeContext(ctx_);
}

bool FrameScaler::scale(const uint8_t* bgr, size_t stride, int from_width, int from_height,
                        int width, int height, uint8_t* out) {
  if (from_width <= 0 || from_height <= 0 || width <= 0 || height <= 0) return false;
  if (!scaler()) return false;  // a size the camera lacks needs FFmpeg's scaler
  // The largest centred part of the camera's picture with the wanted aspect.
  int crop_w = from_width, crop_h = from_height;
  if (int64_t(from_width) * height > int64_t(width) * from_height)
    crop_w = static_cast<int>(int64_t(from_height) * width / height);
  else
    crop_h = static_cast<int>(int64_t(from_width) * height / width);
  crop_w = crop_w > 0 ? crop_w : 1;
  crop_h = crop_h > 0 ? crop_h : 1;
  const int x0 = (from_width - crop_w) / 2, y0 = (from_height - crop_h) / 2;
  ctx_ = av().sws_getCachedContext(ctx_, crop_w, crop_h, AV_PIX_FMT_BGR24, width, height,
                                   AV_PIX_FMT_BGR24, SWS_BILINEAR | SWS_ACCURATE_RND, nullptr,
                                   nullptr, nullptr);
  if (!ctx_) return false;
  const uint8_t* src[4] = {bgr + size_t(y0) * stride + size_t(x0) * 3, nullptr, nullptr, nullptr};
  const int src_stride[4] = {static_cast<int>(stride), 0, 0, 0};
  uint8_t* dst[4] = {out, nullptr, nullptr, nullptr};
  const int dst_stride[4] = {width * 3, 0, 0, 0};
  return av().sws_scale(ctx_, src, src_stride, 0, crop_h, dst, dst_stride) == height;
}

}  // namespace w32::avicap
