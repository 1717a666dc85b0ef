/*
 * The writer thread of a recording: it runs the multiplexer over the four FIFOs for the whole
 * recording and closes the output file when the multiplexer returns.
 */
#ifndef REELREC_WRITER_THREAD_H
#define REELREC_WRITER_THREAD_H

#include "w32/kernel.h"

namespace reelrec {

// The running thread's handle, or null when it cannot be created.
HANDLE start_writer_thread();

}  // namespace reelrec

#endif
