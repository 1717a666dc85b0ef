/*
 * FFmpeg (libavformat, libavcodec, libavutil, libswscale), loaded when a file is first read or
 * written: the AVI file library, the media window's decoder and the capture window's writer
 * and scaler call it through this table, so a program that never touches a video maps none of
 * it. The headers give the types only. The four libraries load together or not at all, each
 * under the soname of the headers the platform was built with.
 */
#ifndef W32_VFW_FFMPEG_LIBRARY_H
#define W32_VFW_FFMPEG_LIBRARY_H

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libavutil/mathematics.h>
#include <libavutil/mem.h>
#include <libavutil/rational.h>
#include <libavutil/samplefmt.h>
#include <libswscale/swscale.h>
}

#include <string>

#include "w32/host_library.h"

namespace w32::vfw::ffmpeg {

#define W32_AVFORMAT_FUNCTIONS(X)   \
  X(av_codec_get_id)                \
  X(av_find_input_format)           \
  X(av_interleaved_write_frame)     \
  X(av_read_frame)                  \
  X(av_seek_frame)                  \
  X(av_write_frame)                 \
  X(av_write_trailer)               \
  X(avformat_alloc_context)         \
  X(avformat_alloc_output_context2) \
  X(avformat_close_input)           \
  X(avformat_find_stream_info)      \
  X(avformat_free_context)          \
  X(avformat_new_stream)            \
  X(avformat_open_input)            \
  X(avformat_seek_file)             \
  X(avformat_write_header)          \
  X(avio_alloc_context)             \
  X(avio_closep)                    \
  X(avio_context_free)              \
  X(avio_flush)                     \
  X(avio_open)                      \
  X(avio_seek)                      \
  X(avio_size)                      \
  X(avio_write)

#define W32_AVCODEC_FUNCTIONS(X)     \
  X(av_new_packet)                   \
  X(av_packet_alloc)                 \
  X(av_packet_free)                  \
  X(av_packet_rescale_ts)            \
  X(av_packet_unref)                 \
  X(avcodec_alloc_context3)          \
  X(avcodec_find_decoder)            \
  X(avcodec_find_encoder)            \
  X(avcodec_find_encoder_by_name)    \
  X(avcodec_flush_buffers)           \
  X(avcodec_free_context)            \
  X(avcodec_open2)                   \
  X(avcodec_parameters_copy)         \
  X(avcodec_parameters_from_context) \
  X(avcodec_parameters_to_context)   \
  X(avcodec_receive_frame)           \
  X(avcodec_receive_packet)          \
  X(avcodec_send_frame)              \
  X(avcodec_send_packet)

#define W32_AVUTIL_FUNCTIONS(X) \
  X(av_channel_layout_default)  \
  X(av_dict_free)               \
  X(av_dict_set)                \
  X(av_frame_alloc)             \
  X(av_frame_free)              \
  X(av_frame_get_buffer)        \
  X(av_frame_make_writable)     \
  X(av_frame_move_ref)          \
  X(av_frame_unref)             \
  X(av_free)                    \
  X(av_freep)                   \
  X(av_get_packed_sample_fmt)   \
  X(av_log_set_level)           \
  X(av_malloc)                  \
  X(av_reduce)                  \
  X(av_rescale_q)               \
  X(av_sample_fmt_is_planar)

#define W32_SWSCALE_FUNCTIONS(X) \
  X(sws_freeContext)             \
  X(sws_getCachedContext)        \
  X(sws_scale)

struct Library {
  W32_AVFORMAT_FUNCTIONS(W32_HOST_FUNCTION)
  W32_AVCODEC_FUNCTIONS(W32_HOST_FUNCTION)
  W32_AVUTIL_FUNCTIONS(W32_HOST_FUNCTION)
  W32_SWSCALE_FUNCTIONS(W32_HOST_FUNCTION)
};

// The loaded libraries, or null when one is missing (why in *error). Loaded once.
const Library* library(std::string* error = nullptr);

// The table for code that runs only inside an object whose opening needed library().
inline const Library& av() {
  return *library();
}

}  // namespace w32::vfw::ffmpeg

#endif
