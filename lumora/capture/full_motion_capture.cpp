/*
 * The full-motion capture command: a suggested name in the application folder, the Save
 * dialog, the overwrite question, then either an AVI capture by the capture service or, for a
 * name ending in ".mpg" in any letter case, the MPEG record window. While a capture runs only the
 * capture button stays enabled; the status callback's end gives the others back. Also the capture
 * settings command.
 */
#include <cstdio>
#include <string>

#include "capture/app_folder.h"
#include "capture/capture_parms.h"
#include "capture/capture_setting_dlg.h"
#include "capture/capture_status.h"
#include "capture/mpeg_wnd.h"
#include "shell/file_places.h"
#include "shell/main_frame.h"
#include "shell/resource_ids.h"
#include "video/capture_state.h"
#include "video/dispatch_waiting.h"
#include "video/live_video_wnd.h"
#include "video/restart_preview.h"
#include "w32/avicap.h"
#include "w32/kernel.h"

namespace {

constexpr size_t kMaxOutputPath = 255;

bool CanOpenForReading(const std::string& path) {
  HANDLE h = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  ::CloseHandle(h);
  return true;
}

// The message's "%s" replaced by the name, so that nothing of the name is read as a format.
std::string FillName(const std::string& message, const std::string& name) {
  std::string out = message;
  const size_t at = out.find("%s");
  if (at != std::string::npos) out.replace(at, 2, name);
  return out;
}

}  // namespace

bool NamesMpegFile(const std::string& path) {
  const std::string name = NameAndExtension(path);
  const size_t dot = name.rfind('.');
  return dot != std::string::npos && ::lstrcmpiA(name.c_str() + dot, ".mpg") == 0;
}

std::string CMainFrame::SuggestCaptureName() const {
  const std::string folder = VideosFolder();
  for (unsigned n = 0;; ++n) {
    const std::string path = InFolder(folder, m_settings.szAviName + std::to_string(n) + ".AVI");
    if (!CanOpenForReading(path)) return path;
  }
}

void CMainFrame::DisableForCapture() {
  m_bSavedDecrease = m_bEnableDecrease;
  m_bSavedIncrease = m_bEnableIncrease;
  m_bEnableSnapshot = m_bEnablePlayback = m_bEnableDecrease = m_bEnableIncrease = 0;
  m_bEnableOthers = m_bEnableOptions = 0;
}

void CMainFrame::RestoreAfterCapture() {
  m_bEnableOthers = m_bEnablePlayback = m_bEnableSnapshot = m_bEnableOptions = 1;
  m_bEnableDecrease = m_bSavedDecrease;
  m_bEnableIncrease = m_bSavedIncrease;
}

void CMainFrame::CaptureCannotStart() {
  ::MessageBoxA(m_hWnd,
                (AfxLoadString(IDS_CAPTURE_CANT_START) + "\n" + m_szLastCaptureFile).c_str(),
                ProductCaption().c_str(), MB_OK | MB_ICONEXCLAMATION);
  RestartPreview();
  RestoreAfterCapture();
}

void CMainFrame::OnFullMotionCapture() {
  if (!CaptureWindowExists()) return;
  if (m_bCapturing) {
    capCaptureStop(g_hCapWnd);
    return;
  }

  const std::string suggestion = SuggestCaptureName();
  CFileDialog dialog(FALSE, "AVI", suggestion.c_str(), OFN_HIDEREADONLY,
                     "AVI Files (*.AVI)|*.AVI||", this);
  if (dialog.DoModal() != IDOK) return;
  const std::string path = dialog.GetPathName();
  if (path.size() > kMaxOutputPath) {
    ::MessageBoxA(m_hWnd, AfxLoadString(IDS_PATH_TOO_LONG).c_str(), ProductCaption().c_str(),
                  MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  std::snprintf(m_szLastCaptureFile, sizeof m_szLastCaptureFile, "%s", path.c_str());

  if (CanOpenForReading(path)) {
    const std::string question = FillName(AfxLoadString(IDS_FILE_EXISTS), NameAndExtension(path));
    if (::MessageBoxA(m_hWnd, question.c_str(), ProductCaption().c_str(), MB_YESNO) != IDYES)
      return;
    // Another capture of the machine (this program running twice) may be writing the file:
    // the platform keeps it, and nothing else changes here either.
    if (!::DeleteFileA(path.c_str()) && ::GetLastError() == ERROR_SHARING_VIOLATION) {
      const std::string refused =
          FillName(AfxLoadString(IDS_CAPTURE_FILE_IN_USE), NameAndExtension(path));
      ::MessageBoxA(m_hWnd, refused.c_str(), ProductCaption().c_str(), MB_OK | MB_ICONEXCLAMATION);
      return;
    }
  }

  DisableForCapture();
  // The file's contents always match its name, whatever the capture before it wrote.
  m_bMpegMode = NamesMpegFile(path) ? 1 : 0;

  if (m_bMpegMode) {
    RECT rc{};
    ::GetWindowRect(g_hCapWnd, &rc);
    // The recording sets the camera to its own size; the picture afterwards is the one of now.
    m_recordingVideoFormat.assign(capGetVideoFormatSize(g_hCapWnd), 0);
    if (m_recordingVideoFormat.empty() ||
        !capGetVideoFormat(g_hCapWnd, m_recordingVideoFormat.data(),
                           static_cast<UINT>(m_recordingVideoFormat.size())))
      m_recordingVideoFormat.clear();
    capDriverDisconnect(g_hCapWnd);
    if (auto* mpeg = dynamic_cast<CMpegWnd*>(m_pMpegWnd)) mpeg->Start(rc);
    return;
  }

  const CAPTUREPARMS parms = BuildCaptureParms(m_settings);
  InstallCaptureCallbacks(m_hWnd);
  // A refused start records nothing and says so; the toolbar comes back at once.
  if (!capCaptureSetSetup(g_hCapWnd, &parms, sizeof parms) ||
      !capFileSetCaptureFile(g_hCapWnd, m_szLastCaptureFile)) {
    CaptureCannotStart();
    return;
  }
  DispatchWaitingMessages();
  if (!capCaptureSequence(g_hCapWnd)) CaptureCannotStart();
}

LRESULT CMainFrame::OnCaptureEvent(WPARAM wParam, LPARAM) {
  if (wParam == IDS_CAP_BEGIN) {
    m_bCapturing = 1;
  } else if (wParam == IDS_CAP_END) {
    m_bCapturing = 0;
    RestoreAfterCapture();
    // A failure inside the capture (a full disk) is told once, after the file is closed.
    const std::string error = TakeCaptureError();
    if (!error.empty()) PostMessage(WM_CAPTURE_EVENT, kShowCaptureError, 0);
    m_strCaptureError = error;
  } else if (wParam == kReconnectAfterRecording) {
    ReconnectLivePicture();
  } else if (wParam == kShowCaptureError && !m_strCaptureError.empty()) {
    const std::string error = m_strCaptureError;
    m_strCaptureError.clear();
    ::MessageBoxA(m_hWnd, error.c_str(), ProductCaption().c_str(), MB_OK | MB_ICONEXCLAMATION);
  }
  return 1;
}

void CMainFrame::ReconnectLivePicture() {
  // The disconnected capture window is made afresh by the connection.
  if (g_hCapWnd) ::DestroyWindow(g_hCapWnd);
  g_hCapWnd = nullptr;
  if (g_pLiveVideoWnd && g_pLiveVideoWnd->Connect() && !m_recordingVideoFormat.empty() &&
      capSetVideoFormat(g_hCapWnd, m_recordingVideoFormat.data(),
                        static_cast<UINT>(m_recordingVideoFormat.size())))
    g_pLiveVideoWnd->FitToVideo(true);
  m_recordingVideoFormat.clear();
  RestoreAfterCapture();
}

void CMainFrame::OnCaptureSetting() {
  CCaptureSettingDlg dialog(m_settings, this);
  if (dialog.DoModal() != IDOK) return;
  static_cast<CaptureSettings&>(m_settings) = dialog.m_fields;
}
