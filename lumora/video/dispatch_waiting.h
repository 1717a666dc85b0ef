/*
 * Dispatches every message already waiting in the user-interface thread's queue, as the
 * commands do before a driver dialog, a capture start or a display-mode switch, so that what
 * was queued (timers, private messages, paints) runs first.
 */
#ifndef LUMORA_VIDEO_DISPATCH_WAITING_H
#define LUMORA_VIDEO_DISPATCH_WAITING_H

void DispatchWaitingMessages();

#endif
