/*
 * grabwin: sixteen plain functions over the platform's video-capture window service, used by
 * the MPEG-1 recording path to create and connect a capture window, set the 12-bit YUV and
 * PCM formats, register the frame and sound callbacks and start and stop a capture without a
 * file.
 *
 * Every function takes the capture window first and keeps no state between calls. A window
 * that is empty or no longer exists is never sent anything: the function returns 0 (and
 * VFW_GetVideoFormat writes 0 and 0).
 */
#ifndef GRABWIN_GRABWIN_H
#define GRABWIN_GRABWIN_H

#include "w32/avicap.h"

#if defined(GRABWIN_BUILDING)
#define GRABWIN_API W32_EXTERN_C __attribute__((visibility("default")))
#else
#define GRABWIN_API W32_EXTERN_C
#endif

GRABWIN_API int VFW_CaptureSequenceNoFile(HWND captureWindow);
GRABWIN_API int VFW_CaptureStop(HWND captureWindow);
GRABWIN_API int VFW_CheckVideoFormat(HWND captureWindow, int width, int height, int bitsPerPixel);
GRABWIN_API int VFW_DisconnectDriver(HWND captureWindow);
GRABWIN_API int VFW_DlgVideoDisplay(HWND captureWindow);
GRABWIN_API int VFW_DlgVideoFormat(HWND captureWindow);
GRABWIN_API int VFW_DlgVideoSource(HWND captureWindow);
GRABWIN_API void VFW_GetVideoFormat(HWND captureWindow, int* width, int* height);
GRABWIN_API int VFW_InitializeCaptureWindow(HWND parentWindow, int visible, int x, int y, int width,
                                            int height, HWND* captureWindow, int driverIndex,
                                            double framesPerSecond);
GRABWIN_API int VFW_SetAudioFormat(HWND captureWindow, int channels, int samplesPerSecond,
                                   int bitsPerSample);
GRABWIN_API int VFW_SetCallbackOnVideoStream(HWND captureWindow, CAPVIDEOCALLBACK callback);
GRABWIN_API int VFW_SetCallbackOnWaveStream(HWND captureWindow, CAPWAVECALLBACK callback);
GRABWIN_API int VFW_SetCaptureParam(HWND captureWindow, int captureAudio, double framesPerSecond);
GRABWIN_API int VFW_SetOverlay(HWND captureWindow);
GRABWIN_API int VFW_SetPreview(HWND captureWindow, double framesPerSecond);
GRABWIN_API int VFW_SetVideoFormat(HWND captureWindow, int width, int height);

#endif
