/*
 * CReBar: the rebar control as a top bar of a frame, holding other bars in its bands. A bar
 * put in a band leaves the frame's own layout (the band places it) but still belongs to the
 * frame: its commands, prompts and idle updates go there through the rebar. When the bands
 * change the rebar's height, the frame lays itself out again.
 */
#include "afx/afxwin.h"
#include "afx/internal.h"

CReBar::CReBar() = default;
CReBar::~CReBar() {
  m_ctrl.m_hWnd = nullptr;
}

BOOL CReBar::Create(CWnd* parent, DWORD ctrl_style, DWORD style, UINT id) {
  if (!afx::create_control_bar(*this, parent, REBARCLASSNAMEA, ctrl_style, style, id)) return FALSE;
  m_nLastHeight = static_cast<int>(SendMessage(RB_GETBARHEIGHT));
  return TRUE;
}

CReBarCtrl& CReBar::GetReBarCtrl() const {
  m_ctrl.ViewOf(m_hWnd);
  return m_ctrl;
}

BOOL CReBar::AddBand(CWnd* bar, REBARBANDINFOA& band) {
  if (!m_hWnd || !bar || !bar->m_hWnd) return FALSE;
  band.cbSize = sizeof band;
  band.fMask |= RBBIM_STYLE | RBBIM_CHILD | RBBIM_CHILDSIZE;
  band.hwndChild = bar->m_hWnd;
  SIZE size;
  if (auto* cb = dynamic_cast<CControlBar*>(bar)) {
    size = cb->CalcFixedLayout(FALSE, TRUE);
    // The band places the bar from now on; the frame still hears from it.
    CFrameWnd* frame = m_pDockSite ? m_pDockSite : GetParentFrame();
    if (frame) frame->RemoveControlBar(cb);
    cb->m_pDockSite = frame;
  } else {
    RECT r;
    bar->GetWindowRect(&r);
    size = SIZE{r.right - r.left, r.bottom - r.top};
  }
  band.cxMinChild = static_cast<UINT>(size.cx);
  band.cyMinChild = static_cast<UINT>(size.cy);
  return static_cast<BOOL>(
      SendMessage(RB_INSERTBANDA, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&band)));
}

BOOL CReBar::AddBar(CWnd* bar, LPCSTR text, CBitmap* bmp, DWORD style) {
  REBARBANDINFOA band{};
  band.fStyle = style;
  if (text) {
    band.fMask |= RBBIM_TEXT;
    band.lpText = const_cast<LPSTR>(text);
  }
  if (bmp && bmp->m_hObject) {
    band.fMask |= RBBIM_BACKGROUND;
    band.hbmBack = static_cast<HBITMAP>(*bmp);
  }
  return AddBand(bar, band);
}

BOOL CReBar::AddBar(CWnd* bar, COLORREF fore, COLORREF back, LPCSTR text, DWORD style) {
  REBARBANDINFOA band{};
  band.fStyle = style;
  band.fMask = RBBIM_COLORS;
  band.clrFore = fore;
  band.clrBack = back;
  if (text) {
    band.fMask |= RBBIM_TEXT;
    band.lpText = const_cast<LPSTR>(text);
  }
  return AddBand(bar, band);
}

SIZE CReBar::CalcFixedLayout(BOOL, BOOL) {
  return SIZE{32767, static_cast<LONG>(SendMessage(RB_GETBARHEIGHT))};
}

void CReBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disable_if_no_handler) {
  if (!m_hWnd) return;
  UINT count = static_cast<UINT>(SendMessage(RB_GETBANDCOUNT));
  for (UINT i = 0; i < count; ++i) {
    REBARBANDINFOA band{};
    band.cbSize = sizeof band;
    band.fMask = RBBIM_CHILD | RBBIM_STYLE;
    if (!SendMessage(RB_GETBANDINFOA, i, reinterpret_cast<LPARAM>(&band)) || !band.hwndChild)
      continue;
    if (band.fStyle & RBBS_HIDDEN) continue;
    if (auto* cb = dynamic_cast<CControlBar*>(CWnd::FromHandlePermanent(band.hwndChild)))
      cb->OnUpdateCmdUI(target, disable_if_no_handler);
  }
}

LRESULT CReBar::WindowProc(UINT message, WPARAM w, LPARAM l) {
  LRESULT r = CControlBar::WindowProc(message, w, l);
  switch (message) {
    case RB_INSERTBANDA:
    case RB_SETBANDINFOA:
    case RB_DELETEBAND:
    case RB_SHOWBAND:
    case RB_MOVEBAND:
    case RB_MAXIMIZEBAND:
    case RB_MINIMIZEBAND:
    case WM_SETFONT:
    case WM_LBUTTONUP: {
      if (!m_hWnd) break;
      int h = static_cast<int>(SendMessage(RB_GETBARHEIGHT));
      if (h != m_nLastHeight) {
        m_nLastHeight = h;
        if (m_pDockSite && m_pDockSite->m_hWnd) m_pDockSite->RecalcLayout();
      }
      break;
    }
    case WM_DESTROY: {
      // The bars in the bands outlive nothing of ours, but may outlive the frame.
      UINT count = m_hWnd ? static_cast<UINT>(SendMessage(RB_GETBANDCOUNT)) : 0;
      for (UINT i = 0; i < count; ++i) {
        REBARBANDINFOA band{};
        band.cbSize = sizeof band;
        band.fMask = RBBIM_CHILD;
        if (SendMessage(RB_GETBANDINFOA, i, reinterpret_cast<LPARAM>(&band)) && band.hwndChild)
          if (auto* cb = dynamic_cast<CControlBar*>(CWnd::FromHandlePermanent(band.hwndChild)))
            cb->m_pDockSite = nullptr;
      }
      break;
    }
  }
  return r;
}
