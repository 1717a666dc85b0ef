/*
 * What the other modules of the platform may use of the multimedia module, and all they include
 * of it: the sound sources recordings read.
 */
#ifndef W32_WINMM_INTERNAL_H
#define W32_WINMM_INTERNAL_H

#include "winmm/wave_source.h"

#endif
