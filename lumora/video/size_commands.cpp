/*
 * The main frame's size commands: the two size buttons stepping along the ladder, the
 * driver's format, source and compression dialogs, and the audio format chooser. Every size
 * change ends with the capture window, the "Live Video" window and the frame taking the new
 * size and pane 1029 naming the format.
 */
#include <algorithm>
#include <cstring>
#include <vector>

#include "shell/main_frame.h"
#include "shell/resource_ids.h"
#include "video/capture_state.h"
#include "video/dispatch_waiting.h"
#include "video/restart_preview.h"
#include "video/size_steps.h"
#include "w32/avicap.h"
#include "w32/msacm.h"

namespace {

// Carries out the size buttons and the driver dialogs. A step request reads the driver's present
// header, rewrites it for another step and submits it; the answer settles the current format and
// step, from which the capture window, the buttons, the layout and the caption are then refreshed.
// The format dialog leaves the change to the driver and reads the result back before the same
// refresh.
constexpr DWORD kI420 = MAKEFOURCC('I', '4', '2', '0');
constexpr DWORD kR888 = MAKEFOURCC('R', '8', '8', '8');

void SizeCaptureWindowToCurrent() {
  ::SetWindowPos(g_hCapWnd, nullptr, 0, 0, static_cast<int>(g_curFormat.width),
                 static_cast<int>(g_curFormat.height), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

// Needs m_nSizeIndex already updated. With limits 1 and 5, step 5 leaves only the decrease button
// enabled and step 3 enables both.
void CMainFrame::ApplySizeEnableRule() {
  m_bEnableDecrease = m_nSizeIndex > m_nMinSizeIndex;
  m_bEnableIncrease = m_nSizeIndex < m_nMaxSizeIndex;
}

void CMainFrame::RequestSizeStep(bool bIncrease) {
  if (!CaptureWindowExists()) return;
  if (!bIncrease && m_bFullScreen) {
    // Run by timer 501 after full screen: this request restores the size of before.
    m_bFullScreen = 0;
    g_bRestoreSizeStep = 1;
  }
  unsigned char buffer[44] = {};
  if (!capGetVideoFormat(g_hCapWnd, buffer, sizeof buffer)) return;
  BITMAPINFOHEADER h;
  std::memcpy(&h, buffer, sizeof h);
  // The start is the driver's own width, not m_nSizeIndex: a width of 320 is step 3, so an
  // increase asks for step 4, 352 wide.
  const int from = SizeStepOfWidth(h.biWidth);
  int target = bIncrease ? from + 1 : from - 1;
  // After full screen a decrease goes straight to the saved step, however far away it is.
  if (!bIncrease && g_bRestoreSizeStep) target = m_nSavedSizeIndex;
  target = std::clamp(target, 0, kSizeStepCount - 1);
  const SIZE size = SizeOfStep(target);

  PrepareSizeRequest(h, size.cx, size.cy);
  if (m_strChipTag == "OVT") {
    if (h.biCompression == kI420) {
      h.biBitCount = 12;
      g_prefCompression = PreferredCompression{kI420, 12};
    } else {
      h.biCompression = g_prefCompression.compression;
      h.biBitCount = g_curFormat.bitCount;
    }
  } else {
    h.biCompression = kR888;
  }
  std::memcpy(buffer, &h, sizeof h);

  CWaitCursor wait;
  const bool accepted = capSetVideoFormat(g_hCapWnd, buffer, sizeof buffer) != FALSE;
  if (accepted) {
    TakeAsCurrentFormat(h);
    m_nSizeIndex = target;
  } else {
    // After a refusal g_curFormat is untouched, so the capture window below keeps its former size.
    m_nSizeIndex = from;
  }
  SizeCaptureWindowToCurrent();
  if (!accepted) RestartPreview();
  ApplySizeEnableRule();
  LayoutForVideo();
  ShowFormatCaption();
  // A refused restore leaves the flag set, so the next decrease tries the saved step again.
  if (!bIncrease && accepted && g_bRestoreSizeStep) {
    g_bRestoreSizeStep = 0;
    ShowWindow(SW_SHOW);
  }
}

void CMainFrame::OnIncreaseSize() {
  RequestSizeStep(true);
}

void CMainFrame::OnDecreaseSize() {
  RequestSizeStep(false);
}

void CMainFrame::OnVideoFormat() {
  if (!CaptureWindowExists()) return;
  g_nPollCount = 0;
  // Armed before the dialog opens, because the dialog call returns only when the user closes it.
  SetTimer(TIMER_ADJUST_FORMAT, 5);
  DispatchWaitingMessages();
  capDlgVideoFormat(g_hCapWnd);

  {
    CWaitCursor wait;
    if (ReadCurrentVideoFormat()) {
      SizeCaptureWindowToCurrent();
      g_prefCompression = PreferredCompression{g_curFormat.compression, g_curFormat.bitCount};
    }
    // If the read failed, this still works from the last known width.
    m_nSizeIndex = SizeStepOfWidth(g_curFormat.width);
    ApplySizeEnableRule();
  }
  LayoutForVideo();
  ShowFormatCaption();
}

void CMainFrame::OnVideoSource() {
  if (!CaptureWindowExists()) return;
  g_nPollCount = 0;
  SetTimer(TIMER_ADJUST_SOURCE, 5);
  DispatchWaitingMessages();
  capDlgVideoSource(g_hCapWnd);
}

void CMainFrame::OnVideoCompression() {
  if (!CaptureWindowExists()) return;
  capDlgVideoCompression(g_hCapWnd);
  // The format now names the chosen compressor; as after the format dialog, the size steps
  // keep asking for it.
  if (ReadCurrentVideoFormat())
    g_prefCompression = PreferredCompression{g_curFormat.compression, g_curFormat.bitCount};
  ShowFormatCaption();
}

void CMainFrame::OnAudioFormat() {
  if (!CaptureWindowExists()) return;
  DWORD largest = 0;
  if (acmMetrics(nullptr, ACM_METRIC_MAX_SIZE_FORMAT, &largest) != MMSYSERR_NOERROR) largest = 0;
  const DWORD current = capGetAudioFormatSize(g_hCapWnd);
  // The chooser writes its result into this same buffer, so it must hold the largest installed
  // format: sizes 50, 18 and 18 give 50. A failed metric query counts as 0 and the other two
  // decide.
  const DWORD size = std::max<DWORD>({largest, current, sizeof(WAVEFORMATEX)});
  std::vector<unsigned char> format(size);
  capGetAudioFormat(g_hCapWnd, format.data(), size);

  ACMFORMATCHOOSEA choose{};
  choose.cbStruct = sizeof choose;
  choose.fdwStyle = ACMFORMATCHOOSE_STYLEF_INITTOWFXSTRUCT;
  choose.hwndOwner = m_hWnd;
  choose.pwfx = reinterpret_cast<LPWAVEFORMATEX>(format.data());
  choose.cbwfx = size;
  choose.pszTitle = nullptr;
  choose.fdwEnum = ACM_FORMATENUMF_INPUT | ACM_FORMATENUMF_HARDWARE;
  // Cancelling returns a different code, and the capture window's audio format stays as it was.
  if (acmFormatChooseA(&choose) == MMSYSERR_NOERROR)
    capSetAudioFormat(g_hCapWnd, format.data(), size);
}
