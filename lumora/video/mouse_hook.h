/*
 * The mouse hook of full screen: while installed, every mouse message aimed at the capture
 * window is also sent to the "Live Video" window, in its client coordinates, so that a double
 * click on the picture reaches it. Installing again replaces the hook; destroying the "Live
 * Video" window removes it.
 */
#ifndef LUMORA_VIDEO_MOUSE_HOOK_H
#define LUMORA_VIDEO_MOUSE_HOOK_H

#include "w32/user.h"

void InstallLiveVideoMouseHook(HWND hLiveVideo);
void RemoveLiveVideoMouseHook();
bool IsLiveVideoMouseHookInstalled();

#endif
