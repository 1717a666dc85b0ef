/*
 * The main frame's one-shot timers. Four of them find the capture driver's source and format
 * dialogs while those run their own modal loops, adjust them to a single button, and watch
 * that the driver does not bring the hidden button back; the others run the size restore
 * after full screen and the two stages of a delayed snapshot.
 *
 * A dialog is found by its title: first the one the platform's driver gives it in the machine's
 * language (so the program never depends on its own translation agreeing with the driver's),
 * then the program's own titles, for a driver whose titles are not the platform's.
 *
 * The search timers give up after 19999 misses, the watching ones after 1999 polls: a driver
 * without dialogs lets them run out.
 */
#include <algorithm>
#include <iterator>
#include <string>

#include "shell/driver_dialogs.h"
#include "shell/main_frame.h"
#include "shell/resource_ids.h"
#include "w32/avicap.h"

int g_nPollCount = 0;

namespace {
constexpr UINT kPollMs = 5;
constexpr int kSearchLimit = 19999;
constexpr int kRecheckLimit = 1999;

HWND FindByTitles(UINT nDialogMessage, UINT nTitle, UINT nSecondTitle) {
  char driverTitle[256] = {};
  capGetDriverDialogTitleA(nDialogMessage, driverTitle, sizeof driverTitle);
  // Each title once, in this order: the searches run every few milliseconds.
  const std::string titles[] = {driverTitle, AfxLoadString(nTitle),
                                nSecondTitle ? AfxLoadString(nSecondTitle) : std::string()};
  for (size_t i = 0; i < std::size(titles); ++i) {
    if (titles[i].empty() || std::find(titles, titles + i, titles[i]) != titles + i) continue;
    if (HWND dialog = FindDriverDialog(titles[i])) return dialog;
  }
  return nullptr;
}
}  // namespace

void CMainFrame::OnTimer(UINT_PTR nIDEvent) {
  KillTimer(nIDEvent);
  switch (nIDEvent) {
    case TIMER_ADJUST_SOURCE:
      SearchDriverDialog(nIDEvent, WM_CAP_DLG_VIDEOSOURCE, IDS_TITLE_VIDEO_SOURCE, 0,
                         TIMER_RECHECK_SOURCE);
      break;
    case TIMER_ADJUST_FORMAT:
      SearchDriverDialog(nIDEvent, WM_CAP_DLG_VIDEOFORMAT, IDS_TITLE_VIDEO_FORMAT,
                         IDS_TITLE_VIDEO_FORMAT_EN, TIMER_RECHECK_FORMAT);
      break;
    case TIMER_RECHECK_FORMAT:
      RecheckDriverDialog(nIDEvent, WM_CAP_DLG_VIDEOFORMAT, IDS_TITLE_VIDEO_FORMAT,
                          IDS_TITLE_VIDEO_FORMAT_EN);
      break;
    case TIMER_RECHECK_SOURCE:
      RecheckDriverDialog(nIDEvent, WM_CAP_DLG_VIDEOSOURCE, IDS_TITLE_VIDEO_SOURCE, 0);
      break;
    case TIMER_RESTORE_SIZE:
      OnDecreaseSize();
      break;
    case TIMER_SNAPSHOT_FIRST:
      // Half a second of the delay has gone on the dialog closing; a delay under that fires
      // at once rather than wrapping around to weeks.
      SetTimer(TIMER_SNAPSHOT_SECOND, static_cast<UINT>(std::max(0, m_nSnapDelay * 1000 - 500)));
      break;
    case TIMER_SNAPSHOT_SECOND:
      OnSnapshot();
      break;
    default:
      break;
  }
  CFrameWnd::OnTimer(nIDEvent);
}

void CMainFrame::SearchDriverDialog(UINT_PTR nTimer, UINT nDialogMessage, UINT nTitle,
                                    UINT nSecondTitle, UINT_PTR nRecheck) {
  if (HWND dialog = FindByTitles(nDialogMessage, nTitle, nSecondTitle)) {
    AdjustDriverDialog(dialog);
    g_nPollCount = 0;
    SetTimer(nRecheck, kPollMs);
    return;
  }
  if (g_nPollCount++ < kSearchLimit) SetTimer(nTimer, kPollMs);
}

void CMainFrame::RecheckDriverDialog(UINT_PTR nTimer, UINT nDialogMessage, UINT nTitle,
                                     UINT nSecondTitle) {
  HWND dialog = FindByTitles(nDialogMessage, nTitle, nSecondTitle);
  if (!dialog) return;
  if (IsDriverOkButtonVisible(dialog)) {
    AdjustDriverDialog(dialog);
    return;
  }
  if (g_nPollCount++ < kRecheckLimit) SetTimer(nTimer, kPollMs);
}
