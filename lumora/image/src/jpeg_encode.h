/*
 * The JPEG encoder with its outcome, for the converter, which must know whether a file was
 * written before it deletes the picture it came from.
 */
#ifndef LUMORA_IMAGE_JPEG_ENCODE_H
#define LUMORA_IMAGE_JPEG_ENCODE_H

#include <cstddef>

#include <w32/types.h>

namespace lumora::image {

enum class JpegOutcome {
  Written,
  CannotCreate,  // "can't open" went to the error stream; no file
  Failed,        // libjpeg reported an error (shown to the user) or the file could not be
                 // completed; the partial file was removed
};

// Where the encoder finds the picture's rows, 3 bytes a pixel: the top row, and the distance
// from each row to the one below it (negative for a bottom-up DIB, whose rows are then read in
// place). bgr: blue, green, red, as a 24-bit DIB holds them; the file is the same as for the
// picture in red, green, blue.
struct JpegRows {
  const BYTE* top = nullptr;
  ptrdiff_t stride = 0;
  bool bgr = false;
};

// WriteJpegFile's work: libjpeg's defaults for 3-component RGB input, then the quality with
// baseline forced, all tables written, one row per call.
JpegOutcome encode_jpeg_file(LPCSTR file_name, const BYTE* rgb, int width, int height, int quality);
JpegOutcome encode_jpeg_file(LPCSTR file_name, const JpegRows& rows, int width, int height,
                             int quality);

}  // namespace lumora::image

#endif
