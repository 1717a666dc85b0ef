/*
 * A program of the platform alone, for the test of a machine without FFmpeg (which the test
 * arranges through the library path):
 *   avi_open_helper ROOT PATH   prints, in hex, what AVIFileOpenA answers for PATH
 */
#include <cstdint>
#include <cstdio>

#include "w32/machine.h"
#include "w32/vfw.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  w32::machine::reopen(argv[1]);
  AVIFileInit();
  PAVIFILE file = nullptr;
  const HRESULT r = AVIFileOpenA(&file, argv[2], OF_READ, nullptr);
  if (file) AVIFileRelease(file);
  AVIFileExit();
  std::printf("%08x\n", static_cast<unsigned>(static_cast<uint32_t>(r)));
  return 0;
}
