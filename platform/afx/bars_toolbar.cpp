/*
 * CToolBar: the toolbar control as a bar of a frame. Its buttons' enabled and checked states
 * come from the frame's update handlers whenever the program goes idle, through a command-UI
 * object that sets them on the control; with CBRS_FLYBY the frame's status bar shows the
 * prompt of the button under the mouse, and without CBRS_TOOLTIPS no tips show.
 */
#include <cstring>

#include "afx/afxwin.h"
#include "afx/internal.h"

namespace {

// The command state of one button, set on the control as the handler decides it.
class CToolCmdUI : public CCmdUI {
 public:
  // Setting m_bEnableChanged tells DoUpdate that the handler has decided, so its default does not
  // override the choice. The control is asked for its present state first, and a message goes out
  // just when that differs, since this runs on each idle update.
  void Enable(BOOL on) override {
    m_bEnableChanged = TRUE;
    m_bEnabled = on;
    HWND tb = m_pOther->m_hWnd;
    bool now = ::SendMessageA(tb, TB_ISBUTTONENABLED, m_nID, 0) != 0;
    if (now != (on != FALSE))
      ::SendMessageA(tb, TB_ENABLEBUTTON, m_nID, MAKELONG(on ? TRUE : FALSE, 0));
  }
  // 0 clears both states, 1 checks the button and 2 makes it indeterminate. Both messages are sent
  // each time so that the state left from the previous value is cleared, as when going from 2 to
  // 1.
  void SetCheck(int check) override {
    m_nCheck = check;
    HWND tb = m_pOther->m_hWnd;
    ::SendMessageA(tb, TB_CHECKBUTTON, m_nID, MAKELONG(check == 1, 0));
    ::SendMessageA(tb, TB_INDETERMINATE, m_nID, MAKELONG(check == 2, 0));
  }
  // An update handler may set text for a command; a button's label does not follow it.
  void SetText(LPCSTR) override {}
};

#pragma pack(push, 2)
// Mirrors the head of the toolbar resource, 8 bytes with this packing; the item ids start right
// behind it.
struct ToolbarResource {
  WORD version;
  WORD width;
  WORD height;
  WORD count;
  // WORD items[count] follow
};
#pragma pack(pop)

}  // namespace

CToolBar::CToolBar() = default;

CToolBar::~CToolBar() {
  // The view must not outlive the bar's hold on the window.
  m_ctrl.m_hWnd = nullptr;
  // SetBitmap took ownership of this handle, so the last bitmap set is freed here.
  if (m_hbmImageWell) ::DeleteObject(m_hbmImageWell);
}

BOOL CToolBar::Create(CWnd* parent, DWORD style, UINT id) {
  return CreateEx(parent, 0, style, CRect(0, 0, 0, 0), id);
}

BOOL CToolBar::CreateEx(CWnd* parent, DWORD ctrl_style, DWORD style, CRect, UINT id) {
  // The control always has its tooltip; the bar style decides whether tips show.
  if (!afx::create_control_bar(*this, parent, TOOLBARCLASSNAMEA, ctrl_style | TBSTYLE_TOOLTIPS,
                               style, id))
    return FALSE;
  // Must precede the first button added, because the control uses the size to tell which structure
  // layout it is given.
  SendMessage(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
  // Applies the sizes held in the members, which a SetSizes call before creation may have changed.
  SetSizes(m_sizeButton, m_sizeImage);
  return TRUE;
}

// The wrapper is pointed at the current window on each call, so it follows the bar if its window
// changes. It does not own the window.
CToolBarCtrl& CToolBar::GetToolBarCtrl() const {
  m_ctrl.ViewOf(m_hWnd);
  return m_ctrl;
}

// Works before creation too: the sizes are then just remembered, and CreateEx passes them to the
// control.
void CToolBar::SetSizes(SIZE button, SIZE image) {
  m_sizeButton = CSize(button.cx, button.cy);
  m_sizeImage = CSize(image.cx, image.cy);
  if (!m_hWnd) return;
  SendMessage(TB_SETBITMAPSIZE, 0, MAKELONG(image.cx, image.cy));
  SendMessage(TB_SETBUTTONSIZE, 0, MAKELONG(button.cx, button.cy));
  Invalidate();
}

void CToolBar::SetHeight(int cy) {
  m_sizeButton.cy = cy;
  if (m_hWnd) SendMessage(TB_SETBUTTONSIZE, 0, MAKELONG(m_sizeButton.cx, cy));
}

// Replaces all buttons. A null ids makes count separators, and a count of 0 leaves the bar empty.
// Should the control refuse a button, those added before it stay.
BOOL CToolBar::SetButtons(const UINT* ids, int count) {
  if (!m_hWnd || count < 0) return FALSE;
  while (SendMessage(TB_BUTTONCOUNT) > 0) SendMessage(TB_DELETEBUTTON, 0);
  int image = 0;
  for (int i = 0; i < count; ++i) {
    TBBUTTON b{};
    // -1 means the button has no string.
    b.iString = -1;
    b.fsState = TBSTATE_ENABLED;
    UINT id = ids ? ids[i] : ID_SEPARATOR;
    if (id == ID_SEPARATOR) {
      b.fsStyle = TBSTYLE_SEP;
      // For a separator this field is the width in pixels, not an image index.
      b.iBitmap = 8;
    } else {
      b.fsStyle = TBSTYLE_BUTTON;
      b.idCommand = static_cast<int>(id);
      // Separators use up no image: a button, a separator and a button get image 0, none and image
      // 1. The bitmap strip must therefore hold the buttons' images without gaps.
      b.iBitmap = image++;
    }
    if (!SendMessage(TB_ADDBUTTONSA, 1, reinterpret_cast<LPARAM>(&b))) return FALSE;
  }
  return TRUE;
}

BOOL CToolBar::LoadToolBar(UINT id) {
  return LoadToolBar(MAKEINTRESOURCEA(id));
}

// Reads the ids from a toolbar resource, makes the buttons, sets the sizes and then loads the
// bitmap. Nothing on the bar changes until the resource has passed its checks.
BOOL CToolBar::LoadToolBar(LPCSTR name) {
  HINSTANCE inst = AfxGetResourceHandle();
  HRSRC r = ::FindResourceA(inst, name, RT_TOOLBAR);
  if (!r) return FALSE;
  auto* data = static_cast<const uint8_t*>(::LockResource(::LoadResource(inst, r)));
  DWORD size = ::SizeofResource(inst, r);
  if (!data || size < sizeof(ToolbarResource)) return FALSE;
  ToolbarResource head;
  // Copied out rather than read through a cast pointer, so the alignment of the resource data does
  // not matter.
  std::memcpy(&head, data, sizeof head);
  // The count comes from the resource itself, so it is checked against the real size before any
  // item is read: 5 items need 8 + 10 = 18 bytes. A larger resource is accepted, as its end may be
  // padded.
  if (head.version != 1 || size < sizeof head + head.count * sizeof(WORD)) return FALSE;
  std::vector<UINT> ids(head.count);
  for (WORD i = 0; i < head.count; ++i) {
    WORD v;
    std::memcpy(&v, data + sizeof head + i * sizeof(WORD), sizeof v);
    ids[i] = v;
  }
  if (!SetButtons(ids.data(), head.count)) return FALSE;
  // The resource gives the image size; buttons are the platform's 7 and 6 pixels larger.
  SetSizes(CSize(head.width + 7, head.height + 6), CSize(head.width, head.height));
  // The bitmap has the same integer id as the toolbar. It comes last because the control cuts the
  // strip into images by the size set just above.
  return IS_INTRESOURCE(name) ? LoadBitmap(static_cast<UINT>(reinterpret_cast<ULONG_PTR>(name)))
                              : FALSE;
}

BOOL CToolBar::LoadBitmap(UINT id) {
  HBITMAP bm = ::LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCEA(id));
  if (!bm) return FALSE;
  return SetBitmap(bm);
}

// Once the window and handle checks pass, the bar owns bm, even if the control then reports
// failure; the caller must not delete it.
BOOL CToolBar::SetBitmap(HBITMAP bm) {
  if (!m_hWnd || !bm) return FALSE;
  HBITMAP old = m_hbmImageWell;
  BOOL ok;
  if (old) {
    // Null instances mark both ids as bitmap handles.
    TBREPLACEBITMAP rb{nullptr, reinterpret_cast<UINT_PTR>(old), nullptr,
                       reinterpret_cast<UINT_PTR>(bm), 0};
    ok = static_cast<BOOL>(SendMessage(TB_REPLACEBITMAP, 0, reinterpret_cast<LPARAM>(&rb)));
  } else {
    TBADDBITMAP ab{nullptr, reinterpret_cast<UINT_PTR>(bm)};
    // Adding returns the index of the first new image, where 0 is a success and -1 a failure;
    // replacing returns a plain success flag.
    ok = SendMessage(TB_ADDBITMAP, 0, reinterpret_cast<LPARAM>(&ab)) >= 0;
  }
  // The old bitmap goes only after the control has been told of the new one, and not at all when
  // the same handle is set again.
  if (old && old != bm) ::DeleteObject(old);
  m_hbmImageWell = bm;
  return ok;
}

// Gives -1 when no button has this command.
int CToolBar::CommandToIndex(UINT id) const {
  return static_cast<int>(SendMessage(TB_COMMANDTOINDEX, id));
}

UINT CToolBar::GetItemID(int index) const {
  TBBUTTON b{};
  if (!SendMessage(TB_GETBUTTON, index, reinterpret_cast<LPARAM>(&b))) return 0;
  return (b.fsStyle & TBSTYLE_SEP) ? ID_SEPARATOR : static_cast<UINT>(b.idCommand);
}

void CToolBar::GetItemRect(int index, LPRECT r) const {
  if (!SendMessage(TB_GETITEMRECT, index, reinterpret_cast<LPARAM>(r))) ::SetRectEmpty(r);
}

// Packs the style into the low word and the state into the high word, with the enabled bit
// inverted so that a normal button has state 0. Enabled and checked is 4 + 1 = 5, which becomes 1;
// disabled and unchecked is 0, which becomes 4.
UINT CToolBar::GetButtonStyle(int index) const {
  TBBUTTON b{};
  if (!SendMessage(TB_GETBUTTON, index, reinterpret_cast<LPARAM>(&b))) return 0;
  return MAKELONG(b.fsStyle, b.fsState ^ TBSTATE_ENABLED);
}

// Takes the packing of GetButtonStyle; the second inversion restores the enabled bit. The whole
// state is replaced, so start from the current value to change a single bit.
void CToolBar::SetButtonStyle(int index, UINT style) {
  TBBUTTONINFOA info{};
  info.cbSize = sizeof info;
  // TBIF_BYINDEX makes the message's first parameter a position; without it the control would take
  // it for a command id.
  info.dwMask = TBIF_BYINDEX | TBIF_STYLE | TBIF_STATE;
  info.fsStyle = static_cast<BYTE>(LOWORD(style));
  info.fsState = static_cast<BYTE>(HIWORD(style) ^ TBSTATE_ENABLED);
  SendMessage(TB_SETBUTTONINFOA, index, reinterpret_cast<LPARAM>(&info));
}

void CToolBar::GetButtonInfo(int index, UINT& id, UINT& style, int& image) const {
  TBBUTTON b{};
  // A bad index zeroes all three outputs. A style of 0 alone does not show failure, since an
  // enabled plain button gives it too.
  if (!SendMessage(TB_GETBUTTON, index, reinterpret_cast<LPARAM>(&b))) {
    id = 0;
    style = 0;
    image = 0;
    return;
  }
  id = (b.fsStyle & TBSTYLE_SEP) ? ID_SEPARATOR : static_cast<UINT>(b.idCommand);
  style = MAKELONG(b.fsStyle, b.fsState ^ TBSTATE_ENABLED);
  image = b.iBitmap;
}

void CToolBar::SetButtonInfo(int index, UINT id, UINT style, int image) {
  TBBUTTONINFOA info{};
  info.cbSize = sizeof info;
  info.dwMask = TBIF_BYINDEX | TBIF_COMMAND | TBIF_STYLE | TBIF_STATE | TBIF_IMAGE;
  info.idCommand = static_cast<int>(id);
  info.fsStyle = static_cast<BYTE>(LOWORD(style));
  info.fsState = static_cast<BYTE>(HIWORD(style) ^ TBSTATE_ENABLED);
  // A separator's image is its width.
  info.iImage = image;
  SendMessage(TB_SETBUTTONINFOA, index, reinterpret_cast<LPARAM>(&info));
}

BOOL CToolBar::SetButtonText(int index, LPCSTR text) {
  TBBUTTONINFOA info{};
  info.cbSize = sizeof info;
  info.dwMask = TBIF_BYINDEX | TBIF_TEXT;
  info.pszText = const_cast<LPSTR>(text ? text : "");
  return static_cast<BOOL>(SendMessage(TB_SETBUTTONINFOA, index, reinterpret_cast<LPARAM>(&info)));
}

std::string CToolBar::GetButtonText(int index) const {
  // Zeroed first, so a failed query returns an empty string.
  char buf[256] = {};
  TBBUTTONINFOA info{};
  info.cbSize = sizeof info;
  info.dwMask = TBIF_BYINDEX | TBIF_TEXT;
  info.pszText = buf;
  info.cchText = sizeof buf;
  SendMessage(TB_GETBUTTONINFOA, index, reinterpret_cast<LPARAM>(&info));
  return buf;
}

int CToolBar::GetCount() const {
  return static_cast<int>(SendMessage(TB_BUTTONCOUNT));
}

SIZE CToolBar::CalcFixedLayout(BOOL, BOOL) {
  SIZE max{0, 0};
  SendMessage(TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&max));
  LRESULT button = SendMessage(TB_GETBUTTONSIZE);
  // A bar without buttons could report no height; the button height is the minimum, so 0 with
  // 22-pixel buttons becomes 22.
  if (max.cy < HIWORD(button)) max.cy = HIWORD(button);
  return max;
}

// Sends each button's command through the target's handlers, reusing one state object whose id and
// index are set anew for each button.
void CToolBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disable_if_no_handler) {
  if (!m_hWnd || !target) return;
  CToolCmdUI state;
  state.m_pOther = this;
  int count = GetCount();
  for (int i = 0; i < count; ++i) {
    TBBUTTON b{};
    if (!SendMessage(TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&b)) || (b.fsStyle & TBSTYLE_SEP))
      continue;
    state.m_nID = static_cast<UINT>(b.idCommand);
    state.m_nIndex = static_cast<UINT>(i);
    state.DoUpdate(target, disable_if_no_handler);
    // A handler can destroy the toolbar window, after which there is nothing left to query.
    if (!m_hWnd) return;
  }
}

// Compares the hot button with the last one seen, so the frame gets a message on a change and not
// on each mouse move.
void CToolBar::UpdateFlyBy() {
  if (!(m_dwStyle & CBRS_FLYBY) || !m_hWnd) return;
  int hot = static_cast<int>(SendMessage(TB_GETHOTITEM));
  if (hot == m_nFlyByItem) return;
  // Recorded before the menu check below, so a change made during a menu loop is not announced
  // later.
  m_nFlyByItem = hot;
  // A bar in a rebar band has its dock site set to the frame, so its prompts still arrive there.
  CFrameWnd* frame = m_pDockSite ? m_pDockSite : GetParentFrame();
  // The mouse leaving the button for the menu it opened must not put the idle prompt over
  // the prompt of the highlighted menu item.
  if (!frame || !frame->m_hWnd || frame->m_bInMenuLoop) return;
  // With no hot button the index is -1 and the id 0, which selects the idle prompt.
  UINT id = hot >= 0 ? GetItemID(hot) : 0;
  frame->SendMessage(WM_SETMESSAGESTRING, id ? id : AFX_IDS_IDLEMESSAGE, 0);
}

LRESULT CToolBar::WindowProc(UINT message, WPARAM w, LPARAM l) {
  if (message == WM_NOTIFY && !(m_dwStyle & CBRS_TOOLTIPS)) {
    // Without CBRS_TOOLTIPS the tip gets no text, so it does not show.
    auto* nm = reinterpret_cast<NMHDR*>(l);
    if (nm && nm->code == TTN_NEEDTEXTA) return 0;
  }
  // The control handles the message first, so UpdateFlyBy sees the hot button it leads to.
  LRESULT r = CControlBar::WindowProc(message, w, l);
  switch (message) {
    // What can move the hot button.
    case WM_MOUSEMOVE:
    case WM_TIMER:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
    case TB_SETHOTITEM:
      UpdateFlyBy();
      break;
  }
  return r;
}
