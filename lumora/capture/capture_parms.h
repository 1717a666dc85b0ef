/*
 * The capture parameters of a full-motion capture, every field set from the settings record:
 * the frame time from the frame rate, sound and the time limit as the user chose them, the
 * capture running in the service's background, Escape and the right mouse button ending it.
 */
#ifndef LUMORA_CAPTURE_CAPTURE_PARMS_H
#define LUMORA_CAPTURE_CAPTURE_PARMS_H

#include "shell/settings.h"
#include "w32/avicap.h"

// 1000005 / nFrameRate microseconds (33333 for 30); a rate below 1 counts as 1.
DWORD FrameTimeOf(int nFrameRate);
CAPTUREPARMS BuildCaptureParms(const CaptureSettings& settings);

#endif
