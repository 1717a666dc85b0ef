/*
 * The capture service's two callbacks: every frame is coded in its slots of the picture rate,
 * every sound buffer is coded as it comes, and both encoders' outputs are queued for the
 * multiplexer.
 *
 * A callback may run at any moment relative to start and stop, also after stop (the service
 * can deliver one more buffer). It counts itself in before it looks for its lock and out after
 * leaving it, and stop waits for that count to fall to zero before it deletes the locks, so a
 * callback never enters a deleted lock.
 */
#ifndef REELREC_CALLBACKS_H
#define REELREC_CALLBACKS_H

#include "w32/avicap.h"

namespace reelrec {

LRESULT CALLBACK video_callback(HWND hwnd, LPVIDEOHDR header);
LRESULT CALLBACK wave_callback(HWND hwnd, LPWAVEHDR header);

// Waits until no callback is between counting itself in and out.
void wait_for_callbacks_to_leave();

}  // namespace reelrec

#endif
