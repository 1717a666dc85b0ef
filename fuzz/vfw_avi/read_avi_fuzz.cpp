/*
 * Fuzz target: a file of any bytes opened as the AVI file library and the media window open
 * one: the file and its streams, their information, then, through whichever container the
 * media window recognises (AVI, MP4, Matroska, WebM, MPEG, ...), every picture and all the
 * sound decoded to the end, a seek back, and everything released. A hostile file must be
 * refused or read to its end without a fault, a hang or a leak.
 */
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <w32/machine.h>
#include <w32/vfw.h>

#include "../lumora_image/fuzz_machine.h"
#include "vfw/media_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::open_fuzz_machine();
  const std::string path = fuzz::write_input("in.avi", data, size);
  PAVIFILE file = nullptr;
  if (AVIFileOpenA(&file, path.c_str(), OF_READ, nullptr) == AVIERR_OK) {
    for (DWORD type : {streamtypeVIDEO, streamtypeAUDIO, DWORD{0}}) {
      for (LONG i = 0; i < 3; ++i) {
        PAVISTREAM s = nullptr;
        if (AVIFileGetStream(file, &s, type, i) != AVIERR_OK) break;
        W32_AVISTREAMINFO info{};
        AVIStreamInfoW32(s, &info);
        AVIStreamRelease(s);
      }
    }
    AVIFileRelease(file);
  }
  std::filesystem::path host;
  if (!w32::path::to_host(path, host)) std::abort();
  if (auto d = w32::vfw::MediaDecoder::open(host)) {
    // Bounded: a file may claim any length, but decoding stops at its real end.
    for (long pos = 0; pos < 100000 && d->advance_to(pos); pos += 1 + pos / 8) {
      d->read_audio_until(static_cast<uint64_t>(pos) * 100);
      d->take_audio();
    }
    d->seek(0);
  }
  return 0;
}
