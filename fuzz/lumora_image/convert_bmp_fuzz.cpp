/*
 * Fuzz target: a BMP file of any bytes through ConvertBmpToJpeg. Whatever the file claims, the
 * conversion must refuse it or write a JPEG, never read or write outside its buffers; the
 * message boxes it shows close at once.
 */
#include <cstddef>
#include <cstdint>

#include "fuzz_machine.h"
#include "lumora/image/jpeg_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::open_fuzz_machine();
  const std::string bmp = fuzz::write_input("in.bmp", data, size);
  ConvertBmpToJpeg("C:\\fuzz\\out.jpg", bmp.c_str());
  fuzz::remove_file("out.jpg");
  fuzz::remove_file("in.bmp");
  return 0;
}
