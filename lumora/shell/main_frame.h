/*
 * CMainFrame: lumora's main window and the hub of the program. It owns the toolbar (inside a
 * rebar) from which every camera command comes, the two pop-up menus, the three-pane status
 * bar, the settings record, the tables of snapshot viewers and playback windows, the enable
 * flags of the commands, and the size and full-screen state. Its one-shot timers adjust the
 * capture driver's own dialogs; child windows and the capture code report to it through the
 * private messages WM_USER+10 to WM_USER+15.
 *
 * The frame has no menu bar and cannot be resized by dragging; its size follows the video
 * through the layout procedure, never narrower than the toolbar.
 */
#ifndef LUMORA_SHELL_MAIN_FRAME_H
#define LUMORA_SHELL_MAIN_FRAME_H

#include <string>
#include <vector>

#include "afx/afxext.h"
#include "afx/afxwin.h"
#include "shell/flat_toolbar.h"
#include "shell/settings.h"
#include "shell/settings_store.h"

// The product caption: the frame's, the playback windows' and every message box's caption.
#define LUMORA_BRAND "Kestrane"
#define LUMORA_MODEL "Skivra-USB 300"

constexpr int kBrowserSlots = 20;
constexpr int kPlaybackSlots = 100;

class CPelionView;

class CMainFrame : public CFrameWnd {
  DECLARE_DYNCREATE(CMainFrame)

 protected:
  CMainFrame();

 public:
  ~CMainFrame() override;

  // ---- bars and menus ----
  CStatusBar m_wndStatusBar;
  CReBar m_wndReBar;
  CFlatToolBar m_wndToolBar;
  CImageList m_imgNormal;
  CImageList m_imgHot;
  CMenu m_menuOptions;
  CMenu m_menuHelp;

  // ---- identity ----
  std::string m_strBrand;
  std::string m_strChipTag;
  std::string m_strModel;
  std::string m_strDriverName;  // the capture driver description the connection looks for
  std::string ProductCaption() const { return m_strBrand + " " + m_strModel; }
  std::string m_strHelpFile;  // named by the help command

  // ---- settings record ----
  Settings m_settings;
  CSettingsStore m_settingsStore;

  // ---- child windows ----
  CWnd* pBrowser[kBrowserSlots] = {};  // snapshot viewers
  int nBrowserCount = 0;
  CWnd* m_pPlaybackWnd[kPlaybackSlots] = {};
  int m_nPlaybackCount = 0;
  CDialog* m_pProgressDlg = nullptr;  // the mail copy's compression progress
  CWnd* m_pMpegWnd = nullptr;         // the MPEG record window
  int m_bMpegMode = 0;

  // ---- command enable flags ----
  int m_bEnableOptions = 1;   // 1001
  int m_bEnableFormat = 1;    // 61214
  int m_bEnableCapture = 1;   // 1003
  int m_bEnableSnapshot = 1;  // 1005
  int m_bEnablePlayback = 1;  // 1007
  int m_bEnableDecrease = 1;  // 1011
  int m_bEnableIncrease = 1;  // 1013
  int m_bEnableOthers = 1;    // 1100, 1038, 1014
  int m_bSavedDecrease = 1;   // the size flags while a capture runs
  int m_bSavedIncrease = 1;

  // ---- capture state ----
  int m_bCapturing = 0;
  char m_szLastCaptureFile[260] = {};

  // ---- size state ----
  int m_nSizeIndex = 0;
  int m_nMinSizeIndex = 0;
  int m_nMaxSizeIndex = 0;
  int m_nMinFrameWidth = 352;  // replaced by the toolbar's width once the bars exist
  int m_nFrameWidth = 0;
  int m_nFrameHeight = 0;

  // ---- full screen ----
  int m_bFullScreen = 0;
  int m_bDisplayModeChanged = 0;
  CRect m_rcSavedFrame;
  CRect m_rcSavedView;
  unsigned char m_savedVideoFormat[44] = {};
  int m_nSavedSizeIndex = 0;

  // ---- timed snapshots ----
  int m_nSnapDelay = 0;
  int m_bSeriesRunning = 0;
  int m_bTimedPending = 0;
  std::string m_strTimedTarget;
  int m_nTimedFormat = 0;
  int m_nSeriesPicture = 0;  // the number of the series' last picture name, for the whole run
  int m_nSeriesTaken = 0;    // pictures toward the series' total; 0 again when one completes
  // One picture of a series: base is the file name without extension; format 0 JPEG, 1 BMP.
  void TimedSnapshot(const std::string& base, int format);

  // ---- the layout after the capture window changed size ----
  // Sizes the "Live Video" window around the capture window and lets the view place it.
  void FitLiveVideoWindow();
  // Shrinks the capture window (aspect kept) so that the frame holding it fits the screen's
  // work area; the video format stays.
  void FitCaptureWindowToWorkArea();
  // The frame size whose view client area equals the "Live Video" window (never narrower
  // than the toolbar), stored in m_nFrameWidth and m_nFrameHeight.
  void ComputeFrameSize();
  // Both of the above, then the frame takes that size (no move, no z-order change).
  void LayoutForVideo();

  // ---- status bar ----
  void SetStatusText(const std::string& text);
  void SetPaneTextById(UINT nID, const std::string& text);
  std::string GetPaneTextById(UINT nID) const;
  // Pane 1029: the caption of the current video format.
  void ShowFormatCaption();

  CPelionView* GetPelionView() const;

  // ---- commands ----
  void OnOptions();
  void OnFullMotionCapture();
  void OnSnapshot();
  void OnPlayback();
  void OnIncreaseSize();
  void OnDecreaseSize();
  void OnFullScreen();
  void OnEnhanceSnapshot();
  void OnHelpAbout();
  void OnVideoFormat();
  void OnVideoSource();
  void OnVideoCompression();
  void OnAudioFormat();
  void OnCaptureSetting();
  void OnPreference();
  void OnExit();
  void OnHelpContents();
  void OnAbout();
  void OnSendMail();
  void OnPreviewMode();
  void LeaveFullScreen();

  void OnUpdateOptions(CCmdUI* pCmdUI);
  void OnUpdateFormat(CCmdUI* pCmdUI);
  void OnUpdateCapture(CCmdUI* pCmdUI);
  void OnUpdateSnapshot(CCmdUI* pCmdUI);
  void OnUpdatePlayback(CCmdUI* pCmdUI);
  void OnUpdateDecrease(CCmdUI* pCmdUI);
  void OnUpdateIncrease(CCmdUI* pCmdUI);
  void OnUpdateOthers(CCmdUI* pCmdUI);

  // ---- messages ----
  BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
  int OnCreate(LPCREATESTRUCTA lpcs);
  void OnClose();
  void OnDestroy();
  void OnTimer(UINT_PTR nIDEvent);
  void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
  LRESULT OnViewerEnded(WPARAM wParam, LPARAM lParam);
  LRESULT OnShowFormat(WPARAM wParam, LPARAM lParam);
  LRESULT OnShowText(WPARAM wParam, LPARAM lParam);
  LRESULT OnShowStatus(WPARAM wParam, LPARAM lParam);
  LRESULT OnNoDriver(WPARAM wParam, LPARAM lParam);
  LRESULT OnPlaybackEnded(WPARAM wParam, LPARAM lParam);

  DECLARE_MESSAGE_MAP()

 private:
  bool CreateBars();
  void BuildPopupMenus();
  // Sends the capture window the stop and disconnect requests and posts it a close message.
  void ReleaseCaptureWindow();
  // Timers 197 to 200: search for a driver dialog, or check an adjusted one again. The dialog
  // is the one nDialogMessage opens, under the driver's title for it or the string resources.
  void SearchDriverDialog(UINT_PTR nTimer, UINT nDialogMessage, UINT nTitle, UINT nSecondTitle,
                          UINT_PTR nRecheck);
  void RecheckDriverDialog(UINT_PTR nTimer, UINT nDialogMessage, UINT nTitle, UINT nSecondTitle);

  // ---- size steps, capture and full screen (video/, capture/, fullscreen/) ----
 public:
  // m_bEnableDecrease and m_bEnableIncrease from the size step and the allowed range.
  void ApplySizeEnableRule();
  // The format request of the two size buttons.
  void RequestSizeStep(bool bIncrease);
  // The first name szAviName<n>.AVI of the application folder that does not exist yet.
  std::string SuggestCaptureName() const;
  // The enable flags while a capture runs, and back.
  void DisableForCapture();
  void RestoreAfterCapture();
  // A capture the service would not start: the user is told, the toolbar comes back.
  void CaptureCannotStart();
  // After an MPEG recording ended by its time limit: the picture comes back in the format
  // it had before the recording (m_recordingVideoFormat).
  void ReconnectLivePicture();
  std::vector<unsigned char> m_recordingVideoFormat;
  LRESULT OnCaptureEvent(WPARAM wParam, LPARAM lParam);
  void EnterFullScreen();
  std::string m_strCaptureError;  // told once the capture has ended
};

// The poll counter of the driver-dialog timers, shared by the four of them; the commands that
// open a driver dialog set it to 0 first.
extern int g_nPollCount;

#endif
