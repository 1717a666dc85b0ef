/*
 * ConvertBmpToJpeg as a program of its own, so it can be timed process against process beside
 * cjpeg: converts the BMP at a platform path into a JPEG at another (the BMP is consumed, as
 * the snapshot viewer's conversion consumes its temporary file).
 *
 *   bmp_to_jpeg JPEG BMP      (platform paths, e.g. C:\bench\frame.jpg C:\bench\frame.bmp)
 */
#include <cstdio>

#include "lumora/image/jpeg_writer.h"
#include "w32/kernel.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: bmp_to_jpeg JPEG BMP\n");
    return 2;
  }
  ConvertBmpToJpeg(argv[1], argv[2]);
  return GetFileAttributesA(argv[1]) != INVALID_FILE_ATTRIBUTES ? 0 : 1;
}
