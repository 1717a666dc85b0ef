/*
 * Saving pictures as JPEG: the conversion of a 16- or 24-bit BMP file into a baseline JFIF file
 * at quality 80, and the encoder of a top-down RGB picture underneath it.
 *
 * Failures that the user must see are message boxes (the converter's refusals with the
 * application title, libjpeg's own messages under "JPEG Library Error"); the program always
 * carries on and never leaves a partly written JPEG file behind.
 */
#ifndef LUMORA_IMAGE_JPEG_WRITER_H
#define LUMORA_IMAGE_JPEG_WRITER_H

#include <w32/types.h>

// Converts the BMP file bmpName into the JPEG file jpegName and deletes the BMP file. A BMP file
// that is refused, or that no JPEG file could be written from, is kept.
void ConvertBmpToJpeg(LPCSTR jpegName, LPCSTR bmpName);

// Encodes a top-down picture of width x height pixels, three bytes each (red, green, blue), rows
// without padding, into fileName. A file that cannot be created is reported on the error stream.
void WriteJpegFile(LPCSTR fileName, const BYTE* rgb, int width, int height, int quality);

#endif
