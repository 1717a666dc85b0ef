/*
 * Makes a picture size the camera lacks out of one it has: the camera's picture is cropped
 * around its centre to the wanted aspect (nothing is stretched) and scaled with libswscale.
 */
#ifndef W32_AVICAP_V4L2_FRAME_SCALER_H
#define W32_AVICAP_V4L2_FRAME_SCALER_H

#include <cstddef>
#include <cstdint>
#include <vector>

struct SwsContext;

namespace w32::avicap {

class FrameScaler {
 public:
  FrameScaler() = default;
  FrameScaler(const FrameScaler&) = delete;
  FrameScaler& operator=(const FrameScaler&) = delete;
  ~FrameScaler();

  // A top-down BGR picture (stride bytes a row) into a top-down BGR picture of width * 3 bytes
  // a row; false when the sizes cannot be scaled.
  bool scale(const uint8_t* bgr, size_t stride, int from_width, int from_height, int width,
             int height, uint8_t* out);

 private:
  SwsContext* ctx_ = nullptr;
};

}  // namespace w32::avicap

#endif
