// The library's three C exports, thin shells over the frame loop that hand out pointers into the
// encoder's own buffers.
#include "audenc/audenc.h"

#include <cstdint>

#include "musicin.h"

namespace {

// Each output is optional, and a null pointer just skips it. Nothing is copied: the caller
// receives the encoder's own pointers, with const removed only to fit the C signature.
void handOut(const audenc::EncodeOutput& out, unsigned char** streamBytes, int* streamLength,
             unsigned char** infoBytes, int* infoLength) {
  if (streamBytes != nullptr) *streamBytes = const_cast<unsigned char*>(out.stream);
  if (streamLength != nullptr) *streamLength = out.streamLength;
  if (infoBytes != nullptr) *infoBytes = const_cast<unsigned char*>(out.info);
  if (infoLength != nullptr) *infoLength = out.infoLength;
}

}  // namespace

extern "C" {

AUDENC_API int MPEG1_openAudio(int channels, int kbps) {
  return audenc::openEncoder(channels, kbps);
}

AUDENC_API int MPEG1_encodeAudio(const short* pcm, int sampleCount, unsigned char** streamBytes,
                                 int* streamLength, unsigned char** infoBytes, int* infoLength) {
  // The cast below reads the caller's shorts as int16_t, which holds only while both have the same
  // size.
  static_assert(sizeof(short) == sizeof(int16_t));
  handOut(audenc::encodeSamples(reinterpret_cast<const int16_t*>(pcm), sampleCount), streamBytes,
          streamLength, infoBytes, infoLength);
  // The result is 0 on every call, so only the lengths tell the caller whether any bytes were
  // produced.
  return 0;
}

AUDENC_API int MPEG1_closeAudio(unsigned char** streamBytes, int* streamLength,
                                unsigned char** infoBytes, int* infoLength) {
  // Closing can also yield output, so the caller should collect these bytes after those of the
  // last encode call.
  handOut(audenc::closeEncoder(), streamBytes, streamLength, infoBytes, infoLength);
  return 0;
}

}  // extern "C"
