/* Public interface of the MPEG-1 Layer II audio encoder library.
 *
 * One encoder per process: open, feed 16-bit PCM blocks of any length, close. Each call hands
 * back pointers into the library's own storage (coded stream bytes in whole 32-bit words, and
 * the multiplexer information records); they stay valid until the next call, so a caller copies
 * what it needs at once. Calls must not overlap. */
#ifndef AUDENC_AUDENC_H
#define AUDENC_AUDENC_H

#define AUDENC_API __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

/* channels 2 selects stereo, any other value a single channel; kbps is a Layer II bit rate
 * (32 ... 384). Returns 0 on success, a negative value on failure (the encoder stays closed). */
AUDENC_API int MPEG1_openAudio(int channels, int kbps);

/* sampleCount counts 16-bit values of both channels together (interleaved left, right). Returns
 * the coded bytes (a multiple of 4) and the information bytes produced since the previous call.
 * Always 0. */
AUDENC_API int MPEG1_encodeAudio(const short* pcm, int sampleCount, unsigned char** streamBytes,
                                 int* streamLength, unsigned char** infoBytes, int* infoLength);

/* Returns the last partial word of the stream (zero-filled) and the final information entry.
 * Always 0. */
AUDENC_API int MPEG1_closeAudio(unsigned char** streamBytes, int* streamLength,
                                unsigned char** infoBytes, int* infoLength);

#ifdef __cplusplus
}
#endif

#endif /* AUDENC_AUDENC_H */
