/*
 * videnc: the MPEG-1 video encoder the recorder feeds, one picture in and one coded picture out.
 *
 * One encoder per process: open, encode pictures of planar 4:2:0 (I420 plane order: Y, U, V;
 * width x height x 3 / 2 bytes), close. Each call hands back two runs in the encoder's own
 * storage, valid until the next call: the coded elementary-stream bytes and the picture
 * information records below, which the multiplexer reads to time and cut the stream. Calls must
 * not overlap.
 *
 * Information stream (all words little-endian):
 *   a VidencStreamInfo header, once, in front of the first record of the stream;
 *   one VidencPictureInfo record per coded picture, giving the size of that picture's bytes in
 *   the stream output of the same call;
 *   at close, one record of type VIDENC_SEQUENCE_END for the sequence end code.
 * The coded bytes of the calls, concatenated, are exactly the pictures the records describe, in
 * order, with nothing between them.
 */
#ifndef VIDENC_VIDENC_H
#define VIDENC_VIDENC_H

#include <stdint.h>

#define VIDENC_API __attribute__((visibility("default")))

#define VIDENC_INFO_MAGIC 0x31434E56u /* "VNC1" */

/* picture types, as the picture header codes them; 0 marks the sequence end code */
#define VIDENC_SEQUENCE_END 0
#define VIDENC_PICTURE_I 1
#define VIDENC_PICTURE_P 2

typedef struct VidencStreamInfo {
  uint32_t magic;           /* VIDENC_INFO_MAGIC */
  uint32_t headerBytes;     /* sizeof(VidencStreamInfo): 32 */
  uint32_t recordBytes;     /* sizeof(VidencPictureInfo): 16 */
  uint32_t width;           /* pixels */
  uint32_t height;          /* pixels */
  uint32_t pictureRateCode; /* 1 to 8, the picture_rate of the sequence header */
  uint32_t bitRate;         /* bits per second */
  uint32_t vbvBufferBits;   /* the decoder buffer the stream was coded for */
} VidencStreamInfo;

typedef struct VidencPictureInfo {
  uint32_t size;        /* coded bytes of this picture (of the end code for SEQUENCE_END) */
  uint32_t pictureType; /* VIDENC_PICTURE_I, VIDENC_PICTURE_P or VIDENC_SEQUENCE_END */
  uint32_t ptsLow;      /* presentation time on the 90 kHz clock, low 32 bits */
  uint32_t ptsHigh;     /* ... high bits; the first picture is at 0 */
} VidencPictureInfo;

#ifdef __cplusplus
extern "C" {
#endif

/* pictureRateCode 1 to 8 (23.976, 24, 25, 29.97, 30, 50, 59.94, 60 pictures per second);
 * bitRate in bits per second; the last three arguments are reserved and must be 0. width and
 * height must be even. Opens a new stream (an open stream is dropped first). Returns 0, or a
 * negative value when the arguments are refused or the encoder cannot be opened. */
VIDENC_API int MPEG1_openVideo(int width, int height, int pictureRateCode, int bitRate,
                               int reserved1, int reserved2, int reserved3);

/* Pictures arrive with the chroma planes in YV12 order (Y, V, U) when yv12 is nonzero, in I420
 * order otherwise. Reset to I420 by every open; the setting holds until the next open. */
VIDENC_API void MPEG1_setVideoPlaneOrder(int yv12);

/* Encodes one picture (reserved must be 0). Returns 0 with the picture's coded bytes and
 * information, or a negative value (then both outputs are empty and must not be used). */
VIDENC_API int MPEG1_encodeVideo(const unsigned char* picture, int reserved,
                                 unsigned char** streamBytes, int* streamLength,
                                 unsigned char** infoBytes, int* infoLength);

/* Ends the stream: returns the sequence end code and its record (with the stream header when no
 * picture was coded). Returns 0, or a negative value when no stream was open (outputs empty). */
VIDENC_API int MPEG1_closeVideo(unsigned char** streamBytes, int* streamLength,
                                unsigned char** infoBytes, int* infoLength);

#ifdef __cplusplus
}
#endif

#endif /* VIDENC_VIDENC_H */
