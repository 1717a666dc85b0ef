/*
 * plexer: the MPEG-1 system stream multiplexer of the recorder.
 *
 * mplex runs on the recorder's writer thread for a whole recording. It reads the coded video
 * and its picture records (videnc's format, videnc/videnc.h) and the coded Layer II audio and
 * its frame records (a 60-byte header and one 12-byte entry per frame) from four FIFOs,
 * interleaves them into an MPEG-1 system stream and writes that through the block file writer,
 * never more than one block per call. It returns once all four FIFOs have been flushed by
 * their producer and read empty. It neither opens nor closes the file, and reports only by its
 * result: when the file writer fails it returns at once, after ending the four FIFOs itself
 * (FifoFlush) and reading them empty, so that no producer ever blocks on a FIFO nobody reads
 * and the caller knows of the loss while the producers still run.
 */
#ifndef PLEXER_PLEXER_H
#define PLEXER_PLEXER_H

#include "fifokit/fifokit.h"

#define PLEXER_API W32_EXTERN_C __attribute__((visibility("default")))

/* The first three arguments are reserved and must be 0. A track whose two FIFOs are flushed
 * before its header arrives is left out of the stream. Returns 0 when the complete stream was
 * written, -1 when the file writer failed, -2 when the stream could not be set up. */
PLEXER_API int mplex(int reserved1, int reserved2, int reserved3, LFile* outputFile,
                     Fifo* videoStreamFifo, Fifo* videoInfoFifo, Fifo* audioStreamFifo,
                     Fifo* audioInfoFifo);

#endif
