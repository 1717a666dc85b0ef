/*
 * The copy dialog and the next-disk prompt; see copy_dlg.h. The copy runs inside the timer
 * message; after each record the pending messages are dispatched so the bar repaints.
 */
#include "copy/copy_dlg.h"

#include <cstdint>
#include <cstring>

#include "app/message_pump.h"
#include "app/product.h"
#include "app/setup_app.h"
#include "copy/copy_list.h"
#include "copy/install_result.h"
#include "copy/progress_bar.h"
#include "copy/write_failure.h"
#include "res/resource_ids.h"
#include "w32/kernel.h"
#include "w32/winver.h"
#include "wizard/wizard_pages.h"

namespace setup {

// Installs the copy list record by record and shows progress as a share of a fixed byte total. The
// copy dialog's timer starts the loop, which picks each target folder, calls VerInstallFileA and
// lets JudgeInstallResult choose between going on, a message and the next-disk prompt. The prompt
// hands its folder back in m_strPath, and its directory chooser's hook finds it through a
// file-level pointer. The loop closes the dialog with IDCANCEL when m_bAbort is set and with IDOK
// otherwise, unless the window is already gone.
int CopyPercent(unsigned copied_bytes) {
  return static_cast<int>(static_cast<uint64_t>(copied_bytes) * 100u / kTotalSourceBytes);
}

namespace {

CNextDiskDlg* g_pNextDisk = nullptr;

// The hook gets no object of its own, so it works through g_pNextDisk, which OnBrowse sets just
// around the chooser. It shows the prompt's path at the start and, on OK, saves the chosen text in
// m_szPath while the control still exists. Returning 0 leaves the message to the chooser.
UINT_PTR CALLBACK NextDiskChooserHook(HWND dlg, UINT message, WPARAM wp, LPARAM) {
  if (!g_pNextDisk) return 0;
  if (message == WM_INITDIALOG) {
    ::SetDlgItemTextA(dlg, stc1, g_pNextDisk->m_strPath.c_str());
    return TRUE;
  }
  if (message == WM_COMMAND && LOWORD(wp) == IDOK)
    ::GetDlgItemTextA(dlg, stc1, g_pNextDisk->m_szPath, sizeof g_pNextDisk->m_szPath);
  return 0;
}

// A file that cannot be opened or measured counts as 0 bytes, so the error value never enters the
// progress sum.
DWORD FileSize(const std::string& path) {
  HANDLE h = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return 0;
  DWORD size = ::GetFileSize(h, nullptr);
  ::CloseHandle(h);
  return size == INVALID_FILE_SIZE ? 0 : size;
}

// Existence is tested by entering the folder, so a folder that exists also becomes the process's
// current directory. Just the last path level is created; the parent must be there already.
void EnsureFolder(const std::string& path) {
  if (!::SetCurrentDirectoryA(path.c_str())) ::CreateDirectoryA(path.c_str(), nullptr);
}

}  // namespace
}  // namespace setup

BEGIN_MESSAGE_MAP(CCopyDlg, CDialog)
ON_WM_TIMER()
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CCopyDlg::CCopyDlg(const std::string& destination, CWnd* parent)
    : CDialog(IDD_COPY, parent), m_strDestination(destination) {}

BOOL CCopyDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_nCopiedBytes = 0;
  m_nPercent = 0;
  m_bAbort = 0;
  m_rcBar = setup::ProgressBarRect(m_hWnd, IDC_PROGRESS_FRAME);
  RECT r;
  GetWindowRect(&r);
  const int w = r.right - r.left, h = r.bottom - r.top;
  const int sw = ::GetSystemMetrics(SM_CXSCREEN), sh = ::GetSystemMetrics(SM_CYSCREEN);
  ::SetWindowPos(m_hWnd, HWND_TOPMOST, (sw - w) / 2, sh - (h * 6) / 5, w, h, SWP_SHOWWINDOW);
  SetTimer(101, 50);
  return TRUE;
}

void CCopyDlg::OnTimer(UINT_PTR id) {
  if (id == 101) {
    // CopyFiles dispatches messages between records, so a timer left running would start a nested
    // copy.
    KillTimer(101);
    CopyFiles();
  }
}

void CCopyDlg::OnLButtonDown(UINT flags, POINT point) {
  ::SetCursor(::LoadCursorA(nullptr, IDC_SIZEALL));
  CDialog::OnLButtonDown(flags, point);
}

void CCopyDlg::OnPaint() {
  CPaintDC dc(this);
  setup::PaintProgressBar(dc, m_rcBar, m_nPercent, RGB(0, 255, 0));
}

void CCopyDlg::CopyFiles() {
  using namespace setup;
  const HWND own = m_hWnd;
  CSetupApp* app = SetupApp();
  const bool win2000 = app->m_bWin2000 != 0;
  m_strSourceDir = app->m_szSourceDir;
  const StandardFolders folders = CurrentStandardFolders();
  // Both captions are read before the loop, which overwrites the same controls with caption plus
  // path.
  const std::string from_label = GetDlgItem(IDC_COPY_FROM)->GetWindowText();
  const std::string to_label = GetDlgItem(IDC_COPY_TO)->GetWindowText();
  m_rcBar = ProgressBarRect(m_hWnd, IDC_PROGRESS_FRAME);
  const std::vector<CopyRecord>& list = CopyList();
  // Kept across records, because an unknown folder code reuses it; if the first record has one,
  // its file goes to the Windows folder.
  std::string target_dir = folders.windows;

  for (size_t i = 0; i < list.size(); ++i) {
    const CopyRecord& rec = list[i];
    if (std::strcmp(rec.group_item, kDoNotCopy) == 0) continue;
    // The copy knows codes 0 to 7 and 11; any other keeps the folder of the record before.
    if ((rec.folder_code >= 0 && rec.folder_code <= 7) || rec.folder_code == 11)
      FolderOfCode(rec.folder_code, folders, win2000, m_strDestination, target_dir);
    // The bare ini name resolves to the Windows folder; the full path given to WriteOrAsk serves
    // its message.
    if (rec.folder_code == 5 && win2000 && !WriteOrAsk(folders.windows + "\\kestrane.ini", [&] {
          return ::WritePrivateProfileStringA("DestPath", "DestPath", m_strDestination.c_str(),
                                              "kestrane.ini") != FALSE;
        })) {
      m_bAbort = 1;
      break;
    }
    // The parent comes first, since EnsureFolder cannot create both levels at once.
    if (rec.folder_code == 6 || rec.folder_code == 7) EnsureFolder(folders.windows + "\\TWAIN_32");
    if (rec.folder_code == 7) EnsureFolder(folders.windows + "\\TWAIN_32\\KT");

    const std::string target = target_dir + "\\" + rec.target;
    SetDlgItemText(IDC_COPY_TO, (to_label + " " + target).c_str());
    bool leave = false;
    DWORD size = 0;
    // Each pass tries the same record again, after Retry, a new source folder or a declined exit.
    // The size is measured anew because the source folder may have changed.
    while (true) {
      SetDlgItemText(IDC_COPY_FROM, (from_label + " " + m_strSourceDir + "\\" +
                                     (rec.show_source_name == 1 ? rec.source : ""))
                                        .c_str());
      const std::string source = m_strSourceDir + "\\" + rec.source;
      size = FileSize(source);
      char temp[260] = {};
      UINT temp_len = sizeof temp;
      DWORD bits =
          ::VerInstallFileA(VIFF_FORCEINSTALL, rec.source, rec.target, m_strSourceDir.c_str(),
                            target_dir.c_str(), nullptr, temp, &temp_len);
      // The index counts skipped records too: in a list of 10, the next-disk record is index 8.
      InstallVerdict v = JudgeInstallResult(bits, win2000, target, source, i + 2 == list.size());
      if (v.kind == InstallVerdict::Success) break;
      if (v.kind == InstallVerdict::Message) {
        int answer = ::MessageBoxA(nullptr, v.message.c_str(), kBoxCaption,
                                   MB_ABORTRETRYIGNORE | MB_ICONWARNING);
        if (answer == IDRETRY) continue;
        if (answer == IDABORT) {
          m_bAbort = 1;
          leave = true;
        }
        // Ignore also ends up here, and the size is still added below, so the bar moves on past a
        // file that was not installed.
        break;
      }
      // The next disk.
      if (!WriteOrAsk(folders.windows + "\\temp.ini", [&] {
            return ::WritePrivateProfileStringA("src", "src", m_strSourceDir.c_str(), "temp.ini") !=
                   FALSE;
          })) {
        m_bAbort = 1;
        leave = true;
        break;
      }
      // The prompt reads its starting folder from temp.ini, so the write above has to come first.
      CNextDiskDlg disk(2, this);
      if (disk.DoModal() == IDOK) {
        // The new folder holds for this record and for those after it.
        m_strSourceDir = disk.m_strPath;
        continue;
      }
      if (!ConfirmExitSetup(this)) continue;
      m_bAbort = 1;
      break;
    }
    if (leave) break;
    m_nCopiedBytes += size;
    // For example, 676000 copied bytes give 67600000 / 1352000 = 50.
    m_nPercent = CopyPercent(m_nCopiedBytes);
    InvalidateRect(&m_rcBar);
    dispatch_pending_messages();
    // The session ended while the messages ran (its windows are gone): no further file.
    if (!::IsWindow(own)) return;
  }

  // The unsigned difference stays right even when the tick count wraps to zero during the wait.
  const DWORD start = ::GetTickCount();
  while (::GetTickCount() - start < 100) ::Sleep(1);
  EndDialog(m_bAbort ? IDCANCEL : IDOK);
}

BEGIN_MESSAGE_MAP(CNextDiskDlg, CDialog)
ON_BN_CLICKED(IDC_BROWSE, OnBrowse)
END_MESSAGE_MAP()

CNextDiskDlg::CNextDiskDlg(int disk, CWnd* parent)
    : CDialog(IDD_NEXT_DISK, parent), m_nDisk(disk) {}

BOOL CNextDiskDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  std::string label = GetDlgItem(IDC_DISK_LABEL)->GetWindowText();
  // The digit replaces the second-to-last character, so a label ending in "1:" ends in "2:" for
  // disk 2. One digit is used, which suits disks 0 to 9.
  if (label.size() >= 2) label[label.size() - 2] = std::to_string(m_nDisk)[0];
  SetDlgItemText(IDC_DISK_LABEL, label.c_str());
  char path[256] = {};
  ::GetPrivateProfileStringA("src", "src", "C:\\TEMP", path, sizeof path, "temp.ini");
  m_strPath = path;
  SetDlgItemText(IDC_DISK_PATH, m_strPath.c_str());
  return TRUE;
}

void CNextDiskDlg::OnOK() {
  // Read before the base class closes the dialog, because CopyFiles takes the folder from
  // m_strPath afterwards.
  m_strPath = GetDlgItem(IDC_DISK_PATH)->GetWindowText();
  CDialog::OnOK();
}

void CNextDiskDlg::OnBrowse() {
  m_strPath = GetDlgItem(IDC_DISK_PATH)->GetWindowText();
  setup::g_pNextDisk = this;
  INT_PTR r = setup::RunDirectoryChooser(this, m_strPath, setup::NextDiskChooserHook);
  setup::g_pNextDisk = nullptr;
  if (r == IDOK) {
    m_strPath = m_szPath;
    SetDlgItemText(IDC_DISK_PATH, m_strPath.c_str());
  }
}
