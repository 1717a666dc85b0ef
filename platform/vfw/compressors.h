/*
 * The video compressors installed on the machine, found by the FOURCC a program asks for.
 *
 * Some FOURCCs name formats nobody can decode any longer; asking for one of them gets the
 * closest format that today's players read, written under a FOURCC they recognise, because a
 * file that cannot be played is worse than a file in another format of the same family.
 */
#ifndef W32_VFW_COMPRESSORS_H
#define W32_VFW_COMPRESSORS_H

#include "w32/types.h"

namespace w32::vfw {

struct Compressor {
  DWORD handler;  // the FOURCC asked for
  int codec;      // the libavcodec encoder (an AVCodecID) that serves it
  DWORD written;  // the FOURCC written into the file
};

// The compressor for a FOURCC (compared ignoring case), or null when none is installed.
const Compressor* find_compressor(DWORD handler);

// The encoder's fixed quantiser for a quality of 0 (worst) to 10000 (best); anything outside
// that range asks for the compressor's default.
int quantiser_for_quality(DWORD quality);

}  // namespace w32::vfw

#endif
