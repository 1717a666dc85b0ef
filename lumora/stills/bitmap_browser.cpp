/*
 * The snapshot viewer's window: creation on the picture file, painting, the timed store and
 * the ways the user ends it (Save, delete, close). Save As is in bitmap_browser_save_as.cpp.
 */
#include "stills/bitmap_browser.h"

#include <algorithm>

#include "lumora/image/dib.h"
#include "lumora/image/jpeg_writer.h"
#include "lumora/product.h"
#include "shell/main_frame.h"
#include "shell/resource_ids.h"
#include "stills/still_files.h"

// Holds one still picture in memory and settles what becomes of its file. The constructor takes
// over any pending timed store before CreateEx, inside which OnCreate loads the picture;
// FitToPicture then sizes and shows the window. After that the store timer or a user command
// renames, converts or deletes the file, and ReportEnd tells the main window which slot is
// finished. Painting works from the loaded copy, so it does not need the file again.
BEGIN_MESSAGE_MAP(CBitmapBrowser, CWnd)
ON_WM_CREATE()
ON_WM_PAINT()
ON_WM_TIMER()
ON_WM_CLOSE()
ON_WM_NCDESTROY()
ON_COMMAND(ID_VIEWER_SAVE, OnSave)
ON_COMMAND(ID_VIEWER_SAVE_AS, OnSaveAs)
ON_COMMAND(ID_VIEWER_DELETE, OnDelete)
END_MESSAGE_MAP()

namespace {

constexpr UINT kTimedStoreMs = 4000;
// Slot 3 opens at (75, 75), so neighbouring viewers do not cover each other completely.
constexpr int kSlotOffset = 25;

CMainFrame* MainFrame() {
  return dynamic_cast<CMainFrame*>(AfxGetMainWnd());
}

std::string Caption() {
  CMainFrame* frame = MainFrame();
  return frame ? frame->ProductCaption() : lumora::kProductCaption;
}

}  // namespace

CBitmapBrowser::CBitmapBrowser(const char* fileName, int slot) : m_nSlot(slot) {
  lstrcpynA(m_szFileName, fileName, sizeof m_szFileName);
  m_menu.LoadMenu(IDR_VIEWER_MENU);
  LPCSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(nullptr, IDC_ARROW),
                                   static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)),
                                   ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(128)));
  const std::string caption = Caption();
  CMainFrame* frame = MainFrame();
  const bool timed = frame && frame->m_bTimedPending;
  if (timed) {
    m_bTimed = true;
    m_strTarget = frame->m_strTimedTarget;
    m_nFormat = frame->m_nTimedFormat;
    // Consumed by this browser, whether or not its window opens.
    frame->m_bTimedPending = 0;
  }
  // Without WS_VISIBLE in the style nothing shows until FitToPicture has set the size. When
  // OnCreate returns -1 this call fails, and neither resizing nor timer follows.
  if (!CreateEx(0, cls, caption.c_str(), WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, 0, 0, 320, 240,
                nullptr, m_menu.GetSafeHmenu()))
    return;
  FitToPicture();
  if (m_bTimed) {
    SetWindowText(m_strTarget.c_str());
    SetTimer(TIMER_VIEWER_STORE, kTimedStoreMs);
  }
}

CBitmapBrowser::~CBitmapBrowser() {
  // Destroyed here, while the object is still a CBitmapBrowser, so that OnNcDestroy runs and
  // detaches the menu before m_menu itself is destroyed.
  if (m_hWnd) DestroyWindow();
  if (m_hDib) ::GlobalFree(m_hDib);
  m_hDib = nullptr;
}

int CBitmapBrowser::OnCreate(LPCREATESTRUCTA lpcs) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  HANDLE file = ::CreateFileA(m_szFileName, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return -1;
  m_hDib = LoadDibFromBmpFile(file);
  ::CloseHandle(file);
  // Returning 0 keeps a window without a picture, where the -1 above prevents one; OnPaint and
  // FitToPicture both accept a null m_hDib.
  if (!m_hDib) return 0;
  const void* header = ::GlobalLock(m_hDib);
  const bool refused = !header || GetDibWidth(header) < 0 || GetDibHeight(header) < 0;
  ::GlobalUnlock(m_hDib);
  if (refused) {
    ::GlobalFree(m_hDib);
    m_hDib = nullptr;
    ::MessageBoxA(m_hWnd, "Dib error", lumora::kApplicationTitle, MB_OK);
    return 0;
  }
  HPALETTE pal = nullptr;
  // From here m_palette owns the palette; if none was made, palette() gives null.
  if (MakeDibPalette(m_hDib, &pal)) m_palette.Attach(pal);
  return 0;
}

void CBitmapBrowser::FitToPicture() {
  CRect window, client;
  GetWindowRect(&window);
  GetClientRect(&client);
  int cx = window.Width(), cy = window.Height();
  if (m_hDib) {
    const void* header = ::GlobalLock(m_hDib);
    // Window minus client size is the room for frame, caption and menu: a 320 wide window with a
    // 304 wide client adds 16, so a 640 wide picture needs 656.
    cx = window.Width() - client.Width() + static_cast<int>(GetDibWidth(header));
    cy = window.Height() - client.Height() + static_cast<int>(GetDibHeight(header));
    ::GlobalUnlock(m_hDib);
  }
  // A header may claim any size; the window stays within the screen.
  cx = std::min(cx, ::GetSystemMetrics(SM_CXSCREEN));
  cy = std::min(cy, ::GetSystemMetrics(SM_CYSCREEN));
  SetWindowPos(nullptr, kSlotOffset * m_nSlot, kSlotOffset * m_nSlot, cx, cy, SWP_NOZORDER);
  ShowWindow(SW_SHOW);
}

void CBitmapBrowser::OnPaint() {
  // Constructed before the test for a picture, because it validates the window; otherwise WM_PAINT
  // would keep coming back.
  CPaintDC dc(this);
  if (!m_hDib) return;
  const void* header = ::GlobalLock(m_hDib);
  const RECT whole = {0, 0, static_cast<LONG>(GetDibWidth(header)),
                      static_cast<LONG>(GetDibHeight(header))};
  ::GlobalUnlock(m_hDib);
  DrawDib(dc, whole, m_hDib, whole, palette());
}

void CBitmapBrowser::ReportEnd() {
  // Posted rather than sent, so the calling handler returns before the main frame deletes this
  // object.
  if (CWnd* main = AfxGetMainWnd())
    ::PostMessageA(main->m_hWnd, WM_VIEWER_ENDED, static_cast<WPARAM>(m_nSlot), 0);
}

void CBitmapBrowser::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != TIMER_VIEWER_STORE) {
    CWnd::OnTimer(nIDEvent);
    return;
  }
  // Window timers repeat; without this the store and the report could happen twice.
  KillTimer(nIDEvent);
  StoreTimedPicture(m_szFileName, m_strTarget, m_nFormat);
  ReportEnd();
}

void StoreTimedPicture(const std::string& file, const std::string& target, int format) {
  // The series chose a number no picture of its folder has: nothing there is replaced.
  if (format != 0) {
    ::MoveFileA(file.c_str(), target.c_str());
    return;
  }
  ConvertBmpToJpeg(target.c_str(), file.c_str());
  // A picture the conversion could not write (a full disk; the converter has said so) is
  // kept as what it is, a BMP, rather than as a file without an extension in the folder.
  if (StillFileExists(file)) ::MoveFileA(file.c_str(), ReplaceExtension(target, ".bmp").c_str());
}

std::string BrowserBmpName(const CBitmapBrowser& browser) {
  return ReplaceExtension(browser.m_szFileName, ".BMP");
}

void CBitmapBrowser::OnSave() {
  CFile::Rename(m_szFileName, BrowserBmpName(*this).c_str());
  DestroyWindow();
  ReportEnd();
}

void CBitmapBrowser::OnDelete() {
  DestroyWindow();
  ::DeleteFileA(m_szFileName);
  ReportEnd();
}

void CBitmapBrowser::OnClose() {
  const std::string display = FileNamePart(BrowserBmpName(*this));
  const std::string caption = Caption() + " : " + display;
  const int answer = ::MessageBoxA(m_hWnd, AfxLoadString(IDS_SAVE_IT).c_str(), caption.c_str(),
                                   MB_ICONWARNING | MB_YESNO);
  // There is no way to cancel: either answer settles the file, and the window closes.
  if (answer == IDYES)
    CFile::Rename(m_szFileName, BrowserBmpName(*this).c_str());
  else
    ::DeleteFileA(m_szFileName);
  CWnd::OnClose();
  ReportEnd();
}

void CBitmapBrowser::OnNcDestroy() {
  // The window takes its menu with it.
  m_menu.Detach();
  CWnd::OnNcDestroy();
}
