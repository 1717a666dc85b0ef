/*
 * libavformat, libavcodec and libavutil, loaded when the first system stream is written,
 * through the platform's loader of host libraries: a program that links the multiplexer but
 * never records maps none of FFmpeg. The headers give the types only.
 */
#ifndef PLEXER_AVFORMAT_CALLS_H
#define PLEXER_AVFORMAT_CALLS_H

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/mathematics.h>
#include <libavutil/mem.h>
}

#include "w32/host_library.h"

namespace plexer {

#define PLEXER_AVFORMAT_FUNCTIONS(X) \
  X(av_interleaved_write_frame)      \
  X(av_stream_add_side_data)         \
  X(av_write_trailer)                \
  X(avformat_alloc_output_context2)  \
  X(avformat_free_context)           \
  X(avformat_new_stream)             \
  X(avformat_write_header)           \
  X(avio_alloc_context)              \
  X(avio_context_free)               \
  X(avio_flush)                      \
  X(avio_write)

#define PLEXER_AVCODEC_FUNCTIONS(X) \
  X(av_cpb_properties_alloc)        \
  X(av_new_packet)                  \
  X(av_packet_alloc)                \
  X(av_packet_free)                 \
  X(av_packet_unref)

#define PLEXER_AVUTIL_FUNCTIONS(X) \
  X(av_channel_layout_default)     \
  X(av_free)                       \
  X(av_freep)                      \
  X(av_malloc)                     \
  X(av_rescale_q)

struct Avformat {
  PLEXER_AVFORMAT_FUNCTIONS(W32_HOST_FUNCTION)
  PLEXER_AVCODEC_FUNCTIONS(W32_HOST_FUNCTION)
  PLEXER_AVUTIL_FUNCTIONS(W32_HOST_FUNCTION)
};

// The loaded libraries, or null when one is missing. Loaded once for the process.
const Avformat* avformat();

}  // namespace plexer

#endif
