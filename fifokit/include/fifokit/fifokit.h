/*
 * fifokit: bounded byte FIFOs between one producer and one consumer thread, and a file writer
 * that writes a new file in whole fixed-size blocks past the system's file cache.
 *
 * The recorder queues its encoders' output in FIFOs and the multiplexer drains them into the
 * output file through the block writer. The records belong to the caller, which lays them out
 * with this header; the library keeps no state of its own.
 */
#ifndef FIFOKIT_FIFOKIT_H
#define FIFOKIT_FIFOKIT_H

#include "w32/kernel.h"

#define FIFOKIT_API W32_EXTERN_C __attribute__((visibility("default")))

/* One queue. Zero-filled by its owner before FifoOpen. */
typedef struct Fifo {
  int size;      /* capacity in bytes */
  int freeBytes; /* bytes free; held = size - freeBytes */
  int writePos;  /* where the next written byte goes, 0 <= writePos < size */
  int readPos;   /* where the next byte is read from, 0 <= readPos < size */
  int flushed;   /* 1 once the producer has ended the stream */
  BYTE* ring;
  CRITICAL_SECTION* lock; /* the caller's; several FIFOs may share one */
  HANDLE spaceEvent;      /* auto-reset, set by a read while the writer sleeps on it */
  HANDLE dataEvent;       /* auto-reset, set by every write */
} Fifo;

/* One output file. */
typedef struct LFile {
  char path[MAX_PATH];
  HANDLE handle; /* null when closed */
  BYTE* block;   /* blockSize bytes of page-aligned memory */
  int fill;      /* bytes held in block */
  int blockSize;
} LFile;

/* 1, or 0 when the ring (or its events) cannot be had. */
FIFOKIT_API int FifoOpen(Fifo* fifo, unsigned size, CRITICAL_SECTION* lock);
/* Always 1. Leaves the lock alone. */
FIFOKIT_API int FifoClose(Fifo* fifo);
/* Ends the stream: writes and reads stop blocking. */
FIFOKIT_API void FifoFlush(Fifo* fifo);
/* Blocks until the whole run fits (while open); returns the bytes queued. */
FIFOKIT_API int FifoWrite(Fifo* fifo, const BYTE* data, int len);
/* Blocks until len bytes are held (while open); returns the bytes delivered, fewer only once
   the stream has ended and been drained. */
FIFOKIT_API int FifoRead(Fifo* fifo, BYTE* dest, int len);
/* Bytes currently held. */
FIFOKIT_API int FifoUsed(Fifo* fifo);

/* 0; -1 when the file cannot be created; -2 when the block buffer cannot be had. */
FIFOKIT_API int LCreateFile(const char* path, int blockSize, LFile* file);
/* 0; -1 when no file is open, data is null, or a block write falls short. */
FIFOKIT_API int LWriteFile(LFile* file, const BYTE* data, int len);
/* Writes the last block, zero-filled, and closes. Always 0. */
FIFOKIT_API int LCloseFile(LFile* file);

#endif
