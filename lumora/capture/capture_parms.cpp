/*
 * The capture parameters; see capture_parms.h.
 */
#include "capture/capture_parms.h"

// Turns the stored settings into a complete capture record. The frame time comes from an integer
// division, 1000005 / 30 = 33333, and the rest of the record is built from zero, so nothing is
// taken over from the service's current parameters.
DWORD FrameTimeOf(int nFrameRate) {
  // A stored rate of 0 would divide by zero; the dialog only ever gives 1 to 30.
  const unsigned rate = nFrameRate > 0 ? static_cast<unsigned>(nFrameRate) : 1u;
  return 1000005u / rate;
}

CAPTUREPARMS BuildCaptureParms(const CaptureSettings& s) {
  CAPTUREPARMS p{};
  p.dwRequestMicroSecPerFrame = FrameTimeOf(s.nFrameRate);
  p.fMakeUserHitOKToCapture = FALSE;
  p.wPercentDropForError = 10;
  p.fYield = TRUE;
  p.dwIndexSize = 0x8888;
  p.wChunkGranularity = 0;
  p.fUsingDOSMemory = FALSE;
  p.wNumVideoRequested = 5;
  p.fCaptureAudio = s.bCanAudio;
  p.wNumAudioRequested = 4;
  p.vKeyAbort = VK_ESCAPE;
  p.fAbortLeftMouse = FALSE;
  p.fAbortRightMouse = TRUE;
  p.fLimitEnabled = s.bCanTimeLimit;
  // A negative limit becomes 0, as the cast to unsigned would turn it into a huge number of
  // seconds.
  p.wTimeLimit = static_cast<UINT>(s.nTimeLimit > 0 ? s.nTimeLimit : 0);
  p.fMCIControl = FALSE;
  p.fStepMCIDevice = FALSE;
  p.dwMCIStartTime = 0;
  p.dwMCIStopTime = 0;
  p.fStepCaptureAt2x = FALSE;
  p.wStepCaptureAverageFrames = 0;
  p.dwAudioBufferSize = 0;
  p.fDisableWriteCache = FALSE;
  p.AVStreamMaster = AVSTREAMMASTER_AUDIO;
  return p;
}
