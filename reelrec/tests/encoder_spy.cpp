/*
 * The encoders' exports defined once more in the test program: the recorder's objects, linked
 * into it, bind to these, and these pass every call on to the libraries.
 */
#include "encoder_spy.h"

#include <dlfcn.h>

#include "audenc/audenc.h"
#include "videnc/videnc.h"

namespace spy {

Counts& counts() {
  static Counts c;
  return c;
}
// Assigning a fresh value in place keeps references from counts() valid and also empties the list
// of sample counts.
void reset() {
  counts() = Counts{};
}

}  // namespace spy

namespace {

// RTLD_NEXT searches the objects loaded after this one, so the lookup finds the library's
// function. A plain lookup by name could find the definition below again, and the call would
// recurse without end. Fn must match the export's exact signature, since the cast checks nothing.
template <class Fn>
Fn real(const char* name) {
  return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

int MPEG1_openVideo(int w, int h, int code, int rate, int a, int b, int c) {
  // Counted before the call goes on, so an open that the encoder refuses counts too.
  ++spy::counts().openVideo;
  // A static local, so the lookup runs on the first call only.
  static auto fn = real<int (*)(int, int, int, int, int, int, int)>("MPEG1_openVideo");
  return fn(w, h, code, rate, a, b, c);
}

int MPEG1_encodeVideo(const unsigned char* picture, int reserved, unsigned char** s, int* sl,
                      unsigned char** i, int* il) {
  ++spy::counts().encodeVideo;
  static auto fn =
      real<int (*)(const unsigned char*, int, unsigned char**, int*, unsigned char**, int*)>(
          "MPEG1_encodeVideo");
  return fn(picture, reserved, s, sl, i, il);
}

int MPEG1_closeVideo(unsigned char** s, int* sl, unsigned char** i, int* il) {
  ++spy::counts().closeVideo;
  static auto fn = real<int (*)(unsigned char**, int*, unsigned char**, int*)>("MPEG1_closeVideo");
  return fn(s, sl, i, il);
}

int MPEG1_openAudio(int channels, int kbps) {
  ++spy::counts().openAudio;
  static auto fn = real<int (*)(int, int)>("MPEG1_openAudio");
  return fn(channels, kbps);
}

int MPEG1_encodeAudio(const short* pcm, int samples, unsigned char** s, int* sl, unsigned char** i,
                      int* il) {
  ++spy::counts().encodeAudio;
  // One entry per call, holding the count exactly as the recorder passed it: a test can check the
  // unit as well as the number of buffers.
  spy::counts().audioSampleCounts.push_back(samples);
  static auto fn = real<int (*)(const short*, int, unsigned char**, int*, unsigned char**, int*)>(
      "MPEG1_encodeAudio");
  return fn(pcm, samples, s, sl, i, il);
}

int MPEG1_closeAudio(unsigned char** s, int* sl, unsigned char** i, int* il) {
  ++spy::counts().closeAudio;
  static auto fn = real<int (*)(unsigned char**, int*, unsigned char**, int*)>("MPEG1_closeAudio");
  return fn(s, sl, i, il);
}

}  // extern "C"
