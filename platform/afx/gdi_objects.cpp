/*
 * The drawing-object wrappers: device contexts that release themselves, brushes, pens, fonts,
 * bitmaps and palettes that delete themselves.
 */
#include <mutex>
#include <unordered_map>

#include "afx/afxwin.h"

// Wraps GDI handles in objects that give them back. The creation calls pass the new handle to
// Attach and return its result, while the deletion calls empty the wrapper before destroying the
// handle, so a second call finds nothing to delete. The paint, client and window contexts acquire
// in the constructor and release in the destructor against the same stored window.
BOOL CGdiObject::DeleteObject() {
  if (!m_hObject) return FALSE;
  HGDIOBJ h = m_hObject;
  m_hObject = nullptr;
  return ::DeleteObject(h);
}

BOOL CFont::CreatePointFont(int tenths, LPCSTR face, CDC* dc) {
  HDC h = dc ? dc->m_hDC : ::GetDC(nullptr);
  // There are 720 tenths of a point to an inch, so 120 (12 points) at 96 pixels per inch gives 16.
  // The minus sign asks for character height, not cell height.
  int height = -::MulDiv(tenths, ::GetDeviceCaps(h, LOGPIXELSY), 720);
  if (!dc) ::ReleaseDC(nullptr, h);
  LOGFONTA lf{};
  lf.lfHeight = height;
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", face ? face : "");
  return CreateFontIndirect(&lf);
}

BOOL CBitmap::LoadBitmap(UINT id) {
  return Attach(::LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCEA(id)));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int w, int h) {
  return Attach(::CreateCompatibleBitmap(dc ? dc->m_hDC : nullptr, w, h));
}

BOOL CDC::DeleteDC() {
  if (!m_hDC) return FALSE;
  HDC h = Detach();
  return ::DeleteDC(h);
}

CDC* CDC::FromHandle(HDC h) {
  // One wrapper per handle for the life of the process: wrappers of window DCs are cheap and
  // the handles are few.
  static std::mutex mu;
  // Never freed, and entries are never erased, so a returned pointer stays good until the process
  // ends. The unique_ptr keeps each wrapper's address fixed when the map rehashes.
  static auto* map = new std::unordered_map<HDC, std::unique_ptr<CDC>>;
  std::lock_guard<std::mutex> g(mu);
  auto& slot = (*map)[h];
  if (!slot) slot = std::make_unique<CDC>();
  slot->m_hDC = h;
  return slot.get();
}

void CDC::FillSolidRect(LPCRECT r, COLORREF c) {
  HBRUSH b = ::CreateSolidBrush(c);
  ::FillRect(m_hDC, r, b);
  ::DeleteObject(b);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF c) {
  RECT r{x, y, x + cx, y + cy};
  FillSolidRect(&r, c);
}

CPoint CDC::MoveTo(int x, int y) {
  POINT old{0, 0};
  ::MoveToEx(m_hDC, x, y, &old);
  return CPoint(old);
}

CSize CDC::GetTextExtent(const std::string& s) const {
  SIZE sz{0, 0};
  ::GetTextExtentPoint32A(m_hDC, s.c_str(), static_cast<int>(s.size()), &sz);
  return CSize(sz.cx, sz.cy);
}

CPaintDC::CPaintDC(CWnd* w) : m_hWnd(w->m_hWnd) {
  Attach(::BeginPaint(m_hWnd, &m_ps));
}
CPaintDC::~CPaintDC() {
  ::EndPaint(m_hWnd, &m_ps);
  // EndPaint has already finished with the DC, so the wrapper must only let go of it.
  Detach();
}

// A null window becomes a null HWND, for which GetDC gives the DC of the whole screen.
CClientDC::CClientDC(CWnd* w) : m_hWnd(w ? w->m_hWnd : nullptr) {
  Attach(::GetDC(m_hWnd));
}
CClientDC::~CClientDC() {
  ::ReleaseDC(m_hWnd, Detach());
}

CWindowDC::CWindowDC(CWnd* w) : m_hWnd(w ? w->m_hWnd : nullptr) {
  Attach(::GetWindowDC(m_hWnd));
}
CWindowDC::~CWindowDC() {
  ::ReleaseDC(m_hWnd, Detach());
}

CWaitCursor::CWaitCursor() {
  if (CWinApp* app = AfxGetApp()) app->DoWaitCursor(1);
}
CWaitCursor::~CWaitCursor() {
  if (CWinApp* app = AfxGetApp()) app->DoWaitCursor(-1);
}
void CWaitCursor::Restore() {
  if (CWinApp* app = AfxGetApp()) app->DoWaitCursor(0);
}
