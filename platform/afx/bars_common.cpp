/*
 * What the control bars share: making a bar's control window and docking it in its frame,
 * the image-list object, and the parts of the control wrappers that are more than one
 * message.
 */
#include <mutex>
#include <unordered_map>

#include "afx/afxwin.h"
#include "afx/internal.h"

namespace afx {

// Shared by the bars' create methods. It refuses a parent without a window and a bar that already
// has one, so a bar object gets at most one control window at a time. The CBRS_ bits of style stay
// in the bar object; the other bits go to the window together with ctrl_style.
bool create_control_bar(CControlBar& bar, CWnd* parent, LPCSTR cls, DWORD ctrl_style, DWORD style,
                        UINT id) {
  if (!parent || !parent->m_hWnd || bar.m_hWnd) return false;
  // CBRS_ALL masks out the ordinary window bits, so later tests of m_dwStyle, such as the
  // toolbar's for CBRS_FLYBY, see bar options alone.
  bar.m_dwStyle = style & CBRS_ALL;
  // Any style without CBRS_ALIGN_BOTTOM ends up at the top, including one with no alignment bits.
  bar.m_side = (style & CBRS_ALIGN_BOTTOM) ? CControlBar::Bottom : CControlBar::Top;
  // The frame places its bars; the controls must not place themselves.
  DWORD window_style = (style & ~CBRS_ALL) | ctrl_style | WS_CHILD | CCS_NORESIZE |
                       CCS_NOPARENTALIGN | CCS_NODIVIDER;
  HWND h = ::CreateWindowExA(0, cls, nullptr, window_style, 0, 0, 0, 0, parent->m_hWnd,
                             reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)),
                             AfxGetInstanceHandle(), nullptr);
  if (!h) return false;
  // Until subclassing succeeds no object stands for the window, so a failure has to destroy it
  // here.
  if (!bar.SubclassWindow(h)) {
    ::DestroyWindow(h);
    return false;
  }
  // With a parent that is not a frame the bar is still created, but it keeps its zero size until
  // the caller places it. With a frame, the bar must be added before the layout is recalculated,
  // or the layout would not include it.
  if (auto* frame = dynamic_cast<CFrameWnd*>(parent)) {
    frame->AddControlBar(&bar);
    frame->RecalcLayout();
  }
  return true;
}

}  // namespace afx

// ---- image lists ----
BOOL CImageList::Create(int cx, int cy, UINT flags, int initial, int grow) {
  return Attach(ImageList_Create(cx, cy, flags, initial, grow));
}

// cx is the width of one image, and the control library derives the count from the bitmap: a strip
// 64 pixels wide with cx 16 gives 4 images. A failed load yields null, which Attach turns into
// FALSE.
BOOL CImageList::Create(UINT id, int cx, int grow, COLORREF mask) {
  return Attach(ImageList_LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCEA(id), cx, grow, mask));
}

BOOL CImageList::Create(LPCSTR name, int cx, int grow, COLORREF mask) {
  return Attach(ImageList_LoadBitmap(AfxGetResourceHandle(), name, cx, grow, mask));
}

// Takes over h only when this object holds no list yet. On FALSE the handle still belongs to the
// caller.
BOOL CImageList::Attach(HIMAGELIST h) {
  if (!h || m_hImageList) return FALSE;
  m_hImageList = h;
  return TRUE;
}

// Hands the list to the caller without destroying it; the object is empty afterwards and can
// attach another.
HIMAGELIST CImageList::Detach() {
  HIMAGELIST h = m_hImageList;
  m_hImageList = nullptr;
  return h;
}

// Detach clears the member before the list is destroyed, so no stale handle remains and a second
// call returns FALSE.
BOOL CImageList::DeleteImageList() {
  if (!m_hImageList) return FALSE;
  return ImageList_Destroy(Detach());
}

// Returns the index of the first new image, or -1 on failure.
int CImageList::Add(CBitmap* image, CBitmap* mask) {
  return ImageList_Add(m_hImageList, image ? static_cast<HBITMAP>(*image) : nullptr,
                       mask ? static_cast<HBITMAP>(*mask) : nullptr);
}

int CImageList::Add(CBitmap* image, COLORREF mask) {
  return ImageList_AddMasked(m_hImageList, image ? static_cast<HBITMAP>(*image) : nullptr, mask);
}

BOOL CImageList::Draw(CDC* dc, int image, POINT pt, UINT style) {
  return ImageList_Draw(m_hImageList, image, dc ? dc->m_hDC : nullptr, pt.x, pt.y, style);
}

// Keeps one viewer for each handle, so asking twice for the same list gives the same pointer. The
// map owns the viewers; callers must not delete them.
CImageList* CImageList::FromHandle(HIMAGELIST h) {
  if (!h) return nullptr;
  // Objects of lists made elsewhere: they never own (or destroy) the list.
  struct Viewer : CImageList {
    ~Viewer() { m_hImageList = nullptr; }
  };
  static std::mutex mu;
  // Allocated once and never deleted, so no static destructor takes the viewers away at exit.
  static auto* views = new std::unordered_map<HIMAGELIST, std::unique_ptr<Viewer>>;
  std::lock_guard<std::mutex> g(mu);
  auto& slot = (*views)[h];
  if (!slot) slot = std::make_unique<Viewer>();
  // Set on every call, not just on creation, because a holder of the shared viewer may have called
  // Detach on it.
  slot->m_hImageList = h;
  return slot.get();
}

// ---- controls ----
BOOL CToolBarCtrl::Create(DWORD style, const RECT& r, CWnd* parent, UINT id) {
  HWND h = ::CreateWindowExA(0, TOOLBARCLASSNAMEA, nullptr, style | WS_CHILD, r.left, r.top,
                             r.right - r.left, r.bottom - r.top, parent ? parent->m_hWnd : nullptr,
                             reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)),
                             AfxGetInstanceHandle(), nullptr);
  if (!h) return FALSE;
  if (!SubclassWindow(h)) {
    ::DestroyWindow(h);
    return FALSE;
  }
  // The control needs the structure size before any button or bitmap is added.
  SendMessage(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
  return TRUE;
}

// Installs a list, or removes the current one when list is null, and returns the previous one as a
// viewer, null if there was none. The control gets just the raw handle, so the list must stay
// alive while the control uses it.
static CImageList* swap_list(const CWnd& w, UINT msg, CImageList* list) {
  LRESULT old =
      w.SendMessage(msg, 0, reinterpret_cast<LPARAM>(list ? list->m_hImageList : nullptr));
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(old));
}

CImageList* CToolBarCtrl::SetImageList(CImageList* l) {
  return swap_list(*this, TB_SETIMAGELIST, l);
}
CImageList* CToolBarCtrl::SetHotImageList(CImageList* l) {
  return swap_list(*this, TB_SETHOTIMAGELIST, l);
}
CImageList* CToolBarCtrl::SetDisabledImageList(CImageList* l) {
  return swap_list(*this, TB_SETDISABLEDIMAGELIST, l);
}
CImageList* CToolBarCtrl::GetImageList() const {
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(TB_GETIMAGELIST)));
}
CImageList* CToolBarCtrl::GetHotImageList() const {
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(TB_GETHOTIMAGELIST)));
}
CImageList* CToolBarCtrl::GetDisabledImageList() const {
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(TB_GETDISABLEDIMAGELIST)));
}

int CToolBarCtrl::AddBitmap(int count, UINT id) {
  TBADDBITMAP ab{AfxGetResourceHandle(), id};
  return static_cast<int>(SendMessage(TB_ADDBITMAP, count, reinterpret_cast<LPARAM>(&ab)));
}

// With a null instance the control reads the second field as a bitmap handle instead of a resource
// id.
int CToolBarCtrl::AddBitmap(int count, CBitmap* bm) {
  TBADDBITMAP ab{nullptr, reinterpret_cast<UINT_PTR>(bm ? static_cast<HBITMAP>(*bm) : nullptr)};
  return static_cast<int>(SendMessage(TB_ADDBITMAP, count, reinterpret_cast<LPARAM>(&ab)));
}

// The reply packs two values: the length in the low word and the drawing type in the high word.
int CStatusBarCtrl::GetTextLength(int pane, int* type) const {
  LRESULT r = SendMessage(SB_GETTEXTLENGTHA, pane);
  if (type) *type = HIWORD(r);
  return LOWORD(r);
}

std::string CStatusBarCtrl::GetText(int pane, int* type) const {
  int n = GetTextLength(pane, type);
  // The control also writes a terminating null: "Ready" has length 5 and needs 6 bytes. The resize
  // below drops the extra one.
  std::string s(static_cast<size_t>(n) + 1, '\0');
  SendMessage(SB_GETTEXTA, pane, reinterpret_cast<LPARAM>(s.data()));
  s.resize(static_cast<size_t>(n));
  return s;
}
