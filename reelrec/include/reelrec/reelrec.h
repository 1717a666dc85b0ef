/*
 * reelrec: records an MPEG-1 system stream file from a connected capture window.
 *
 * start sets the capture window to 12-bit YUV 4:2:0 at the given size and to 44100 Hz 16-bit
 * stereo, encodes every frame and sound buffer as they are captured and multiplexes them into
 * the output file on a thread of its own; stop ends the capture and returns when the file is
 * complete. One recording per process. A start that fails shows the reason in an
 * "Error Message" box; the recorder then stays taken until stop.
 */
#ifndef REELREC_REELREC_H
#define REELREC_REELREC_H

#include "w32/types.h"

#define REELREC_API W32_EXTERN_C __attribute__((visibility("default")))

/* bitRate in bits per second; pictureRateCode 1 to 8 (23.976, 24, 25, 29.97, 30, 50, 59.94,
 * 60 pictures per second); outputPath at most 255 characters. 1 when recording, else 0. */
REELREC_API int quorra_mpeg1_recorder_start(HWND captureWindow, int width, int height, int bitRate,
                                            int pictureRateCode, const char* outputPath);
/* Ends the recording started last (or what a failed start left). Always 1. */
REELREC_API int quorra_mpeg1_recorder_stop(void);
/* 1 while the recording's stream reaches its file whole (and after stop, when the last one
 * did), 0 from the moment the file writer failed (a full disk): the file ends there, and
 * nothing more is written however long the capture goes on. */
REELREC_API int quorra_mpeg1_recorder_written_whole(void);

#endif
