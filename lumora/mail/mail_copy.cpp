/*
 * The mail copy; see mail_copy.h.
 *
 * The save dispatches messages from its progress function, so everything that could start a
 * second save or free what the save uses waits: the frame is disabled and its commands check
 * MailCompressionRunning(). Every stream handed out is released, whatever the outcome.
 */
#include "mail/mail_copy.h"

#include <cstdio>

#include "afx/afxwin.h"
#include "mail/compress_progress_dlg.h"
#include "shell/main_frame.h"
#include "shell/resource_ids.h"
#include "w32/vfw.h"

namespace {

bool g_bCompressing = false;
HWND g_hCloseAfter = nullptr;

BOOL CALLBACK OnCompressProgress(int nPercent) {
  // The dialog counts to 100% over the first half of the save.
  if (nPercent <= 50 && g_hCompressDlg && ::IsWindow(g_hCompressDlg)) {
    char text[16];
    std::snprintf(text, sizeof text, "%d%%", nPercent * 2);
    ::SetDlgItemTextA(g_hCompressDlg, IDC_PROGRESS_PERCENT, text);
  }
  MSG msg;
  while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // The program is ending: stop the save and leave the quit for the main loop.
      ::PostQuitMessage(static_cast<int>(msg.wParam));
      return TRUE;
    }
    if (!g_hCompressDlg || !::IsDialogMessageA(g_hCompressDlg, &msg)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageA(&msg);
    }
  }
  return g_bAbortCompress;
}

std::string NameOf(const std::string& path) {
  size_t cut = path.find_last_of("\\/:");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

}  // namespace

bool MailCompressionRunning() {
  return g_bCompressing;
}

void CloseWhenCompressionEnds(HWND frame) {
  g_hCloseAfter = frame;
  g_bAbortCompress = 1;
}

MailCopy CompressToMailFile(const std::string& source, const std::string& destination,
                            CCompressProgressDlg* dialog) {
  AVIFileInit();
  AVICOMPRESSOPTIONS video{}, audio{};
  PAVIFILE file = nullptr;
  if (AVIFileOpenA(&file, source.c_str(), OF_READ, nullptr) != AVIERR_OK) {
    char text[512];
    std::snprintf(text, sizeof text, AfxLoadString(IDS_CANT_OPEN_FILE).c_str(), source.c_str());
    CWnd* main = AfxGetMainWnd();
    ::MessageBoxA(main ? main->m_hWnd : nullptr, text,
                  (std::string(LUMORA_BRAND) + " " + LUMORA_MODEL).c_str(), MB_OK);
    AVIFileExit();
    return MailCopy::Told;
  }
  PAVISTREAM streams[2] = {};
  MailCopy result = MailCopy::Told;  // no video stream
  if (AVIFileGetStream(file, &streams[0], streamtypeVIDEO, 0) == AVIERR_OK) {
    int count = AVIFileGetStream(file, &streams[1], streamtypeAUDIO, 0) == AVIERR_OK ? 2 : 1;
    video.fccType = streamtypeVIDEO;
    video.fccHandler = mmioFOURCC('I', 'V', '3', '2');
    video.dwQuality = 6500;
    video.dwFlags = AVICOMPRESSF_VALID;
    LPAVICOMPRESSOPTIONS options[2] = {&video, &audio};

    CWnd* main = AfxGetMainWnd();
    HWND frame = main ? main->m_hWnd : nullptr;
    bool was_enabled = frame && ::IsWindowEnabled(frame);
    if (was_enabled) ::EnableWindow(frame, FALSE);
    g_bCompressing = true;
    // A Stop that came after the save's last progress call must not stop the next one.
    g_bAbortCompress = 0;
    if (dialog) dialog->Show(NameOf(source));
    HRESULT r =
        AVISaveVA(destination.c_str(), nullptr, OnCompressProgress, count, streams, options);
    // Stop may have destroyed the window already.
    if (dialog && dialog->m_hWnd && ::IsWindow(dialog->m_hWnd)) dialog->DestroyWindow();
    g_hCompressDlg = nullptr;
    g_bCompressing = false;
    if (was_enabled && ::IsWindow(frame)) ::EnableWindow(frame, TRUE);
    if (r != AVIERR_OK) g_bAbortCompress = 0;
    result = r == AVIERR_OK ? MailCopy::Written : MailCopy::Failed;
  }
  for (PAVISTREAM s : streams)
    if (s) AVIStreamRelease(s);
  AVIFileRelease(file);
  AVIFileExit();
  if (g_hCloseAfter) {
    HWND frame = g_hCloseAfter;
    g_hCloseAfter = nullptr;
    if (::IsWindow(frame)) ::PostMessageA(frame, WM_CLOSE, 0, 0);
    return MailCopy::Told;
  }
  return result;
}
