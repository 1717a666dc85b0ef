/*
 * ALSA, loaded when a program first asks for a wave device: wave input and output call it
 * through this table, so a program without sound maps none of it. The header gives the types
 * only; its snd_pcm_hw_params_alloca calls the library directly and is not used.
 */
#ifndef W32_WINMM_ALSA_LIBRARY_H
#define W32_WINMM_ALSA_LIBRARY_H

#include <alsa/asoundlib.h>

#include <string>

#include "w32/host_library.h"

namespace w32::winmm::alsa {

#define W32_ALSA_FUNCTIONS(X)               \
  X(snd_lib_error_set_handler)              \
  X(snd_pcm_open)                           \
  X(snd_pcm_close)                          \
  X(snd_pcm_type)                           \
  X(snd_pcm_set_params)                     \
  X(snd_pcm_hw_params_sizeof)               \
  X(snd_pcm_hw_params_any)                  \
  X(snd_pcm_hw_params_set_access)           \
  X(snd_pcm_hw_params_set_format)           \
  X(snd_pcm_hw_params_set_channels)         \
  X(snd_pcm_hw_params_set_rate)             \
  X(snd_pcm_hw_params_set_buffer_time_near) \
  X(snd_pcm_hw_params)                      \
  X(snd_pcm_prepare)                        \
  X(snd_pcm_start)                          \
  X(snd_pcm_readi)                          \
  X(snd_pcm_writei)                         \
  X(snd_pcm_recover)                        \
  X(snd_pcm_pause)                          \
  X(snd_pcm_drop)

struct Library {
  W32_ALSA_FUNCTIONS(W32_HOST_FUNCTION)
};

// The loaded library, or null when ALSA is not installed (why in *error). Loaded once.
const Library* library(std::string* error = nullptr);

// The table for code that runs only with a device that library() made possible.
inline const Library& snd() {
  return *library();
}

}  // namespace w32::winmm::alsa

#endif
