/*
 * libavcodec and libavutil, loaded when the first encoder opens, through the platform's loader
 * of host libraries: a program that links the encoder but never records (lumora previewing,
 * taking snapshots) maps none of FFmpeg. The headers give the types only.
 */
#ifndef VIDENC_AVCODEC_CALLS_H
#define VIDENC_AVCODEC_CALLS_H

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/buffer.h>
#include <libavutil/frame.h>
}

#include "w32/host_library.h"

namespace videnc {

#define VIDENC_AVCODEC_FUNCTIONS(X) \
  X(av_packet_alloc)                \
  X(av_packet_free)                 \
  X(av_packet_unref)                \
  X(avcodec_alloc_context3)         \
  X(avcodec_find_encoder)           \
  X(avcodec_free_context)           \
  X(avcodec_open2)                  \
  X(avcodec_receive_packet)         \
  X(avcodec_send_frame)

#define VIDENC_AVUTIL_FUNCTIONS(X) \
  X(av_buffer_allocz)              \
  X(av_buffer_pool_get)            \
  X(av_buffer_pool_init)           \
  X(av_buffer_pool_uninit)         \
  X(av_frame_alloc)                \
  X(av_frame_free)                 \
  X(av_frame_unref)

struct Avcodec {
  VIDENC_AVCODEC_FUNCTIONS(W32_HOST_FUNCTION)
  VIDENC_AVUTIL_FUNCTIONS(W32_HOST_FUNCTION)
};

// The loaded libraries, or null when one is missing. Loaded once for the process.
const Avcodec* avcodec();

}  // namespace videnc

#endif
