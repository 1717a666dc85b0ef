/*
 * acmMetrics: with no compressors installed, the largest format the manager knows is PCM's.
 */
#include "w32/msacm.h"

MMRESULT acmMetrics(HACMOBJ, UINT metric, LPVOID out) {
  if (!out) return MMSYSERR_INVALPARAM;
  switch (metric) {
    case ACM_METRIC_MAX_SIZE_FORMAT:
      *static_cast<DWORD*>(out) = sizeof(WAVEFORMATEX);
      return MMSYSERR_NOERROR;
    case ACM_METRIC_COUNT_DRIVERS:
    case ACM_METRIC_COUNT_CODECS:
      *static_cast<DWORD*>(out) = 0;
      return MMSYSERR_NOERROR;
    default:
      return MMSYSERR_NOTSUPPORTED;
  }
}
