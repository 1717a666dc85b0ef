/*
 * The writer thread: multiplex until the FIFOs are flushed and drained, then complete the file.
 */
#include "writer_thread.h"

#include "plexer/plexer.h"
#include "recorder_state.h"

namespace reelrec {

namespace {

DWORD WINAPI writer_main(LPVOID) {
  Recorder& r = recorder();
  // Failures inside are the file's loss only; the recording still ends normally, and the
  // caller can ask afterwards whether the file got everything.
  const int result = mplex(0, 0, 0, &r.outputFile, r.fifo[kVideoStream], r.fifo[kVideoInfo],
                           r.fifo[kAudioStream], r.fifo[kAudioInfo]);
  r.writeFailed = result == -1;
  LCloseFile(&r.outputFile);
  return 0;
}

}  // namespace

HANDLE start_writer_thread() {
  DWORD id = 0;
  return CreateThread(nullptr, 0, &writer_main, nullptr, 0, &id);
}

}  // namespace reelrec
