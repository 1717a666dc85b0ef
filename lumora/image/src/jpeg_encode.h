/*
 * The JPEG encoder with its outcome, for the converter, which must know whether a file was
 * written before it deletes the picture it came from.
 */
#ifndef LUMORA_IMAGE_JPEG_ENCODE_H
#define LUMORA_IMAGE_JPEG_ENCODE_H

#include <w32/types.h>

namespace lumora::image {

enum class JpegOutcome {
  Written,
  CannotCreate,  // "can't open" went to the error stream; no file
  Failed,        // libjpeg reported an error (shown to the user) or the file could not be
                 // completed; the partial file was removed
};

// WriteJpegFile's work: libjpeg's defaults for 3-component RGB input, then the quality with
// baseline forced, all tables written, one row per call.
JpegOutcome encode_jpeg_file(LPCSTR file_name, const BYTE* rgb, int width, int height, int quality);

}  // namespace lumora::image

#endif
