/*
 * Full screen's program-wide DirectDraw object: made by the frame's constructor (a failure
 * leaves it null and full screen then keeps the display mode), released by its destructor,
 * which also gives back a display mode the program left switched.
 */
#ifndef LUMORA_FULLSCREEN_FULL_SCREEN_H
#define LUMORA_FULLSCREEN_FULL_SCREEN_H

#include "w32/ddraw.h"

extern LPDIRECTDRAW g_pDirectDraw;

void CreateDirectDrawObject();
void ReleaseDirectDrawObject();

#endif
