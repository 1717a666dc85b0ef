/*
 * CStatusBar: the status bar control as the bottom bar of a frame. Panes have an id, a style
 * and a width (pane 0, or any SBPS_STRETCH pane, takes what the others leave); their edges
 * are handed to the control whenever the bar's size or the panes change. The window text is
 * pane 0's, which is where the frame puts its prompts.
 */
#include <algorithm>

#include "afx/afxwin.h"
#include "afx/internal.h"

namespace {
// Each pane's box: the text width plus a sunken edge and a margin on either side.
constexpr int kPaneExtra = 4;
constexpr int kGripWidth = 13;
}  // namespace

// The state of one pane as an indicator's update handler decides it.
class CStatusCmdUI : public CCmdUI {
 public:
  void Enable(BOOL on) override {
    m_bEnableChanged = TRUE;
    m_bEnabled = on;
    auto* bar = static_cast<CStatusBar*>(m_pOther);
    UINT style = bar->GetPaneStyle(static_cast<int>(m_nIndex));
    UINT now = on ? (style & ~SBPS_DISABLED) : (style | SBPS_DISABLED);
    if (now != style) bar->SetPaneStyle(static_cast<int>(m_nIndex), now);
  }
  void SetCheck(int check) override {
    auto* bar = static_cast<CStatusBar*>(m_pOther);
    UINT style = bar->GetPaneStyle(static_cast<int>(m_nIndex));
    UINT now = check ? (style | SBPS_POPOUT) : (style & ~SBPS_POPOUT);
    if (now != style) bar->SetPaneStyle(static_cast<int>(m_nIndex), now);
  }
  void SetText(LPCSTR text) override {
    static_cast<CStatusBar*>(m_pOther)->SetPaneText(static_cast<int>(m_nIndex), text);
  }
};

CStatusBar::CStatusBar() = default;
CStatusBar::~CStatusBar() {
  m_ctrl.m_hWnd = nullptr;
}

BOOL CStatusBar::Create(CWnd* parent, DWORD style, UINT id) {
  return CreateEx(parent, 0, style, id);
}

BOOL CStatusBar::CreateEx(CWnd* parent, DWORD ctrl_style, DWORD style, UINT id) {
  // A size grip only where the frame can be sized.
  if (parent && parent->m_hWnd && (parent->GetStyle() & WS_THICKFRAME))
    ctrl_style |= SBARS_SIZEGRIP;
  if (!afx::create_control_bar(*this, parent, STATUSCLASSNAMEA, ctrl_style, style, id))
    return FALSE;
  m_panes.assign(1, Pane{ID_SEPARATOR, SBPS_STRETCH | SBPS_NOBORDERS, 0, {}});
  UpdateAllPanes(TRUE, TRUE);
  return TRUE;
}

CStatusBarCtrl& CStatusBar::GetStatusBarCtrl() const {
  m_ctrl.ViewOf(m_hWnd);
  return m_ctrl;
}

int CStatusBar::TextWidth(const std::string& s) const {
  if (s.empty() || !m_hWnd) return 0;
  HDC dc = ::GetDC(m_hWnd);
  HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT)));
  SIZE sz{};
  ::GetTextExtentPoint32A(dc, s.c_str(), static_cast<int>(s.size()), &sz);
  ::SelectObject(dc, old);
  ::ReleaseDC(m_hWnd, dc);
  return sz.cx;
}

BOOL CStatusBar::SetIndicators(const UINT* ids, int count) {
  if (!m_hWnd || count <= 0 || !ids) return FALSE;
  m_panes.clear();
  for (int i = 0; i < count; ++i) {
    Pane p;
    p.id = ids[i];
    if (p.id != ID_SEPARATOR) {
      // An indicator without a string starts empty rather than failing the frame.
      p.text = AfxLoadString(p.id);
      p.cx = TextWidth(p.text);
      if (i == 0) p.style |= SBPS_STRETCH;
    } else if (i == 0) {
      p.style |= SBPS_STRETCH | SBPS_NOBORDERS;
    }
    m_panes.push_back(p);
  }
  UpdateAllPanes(TRUE, TRUE);
  return TRUE;
}

void CStatusBar::UpdateAllPanes(BOOL rects, BOOL texts) {
  if (!m_hWnd || m_panes.empty()) return;
  if (rects) {
    RECT c;
    ::GetClientRect(m_hWnd, &c);
    int borders[3] = {0, 0, 0};
    SendMessage(SB_GETBORDERS, 0, reinterpret_cast<LPARAM>(borders));
    int width = c.right - c.left - ((GetStyle() & SBARS_SIZEGRIP) ? kGripWidth : 0);
    int fixed = borders[2] * static_cast<int>(m_panes.size() - 1);
    int stretchers = 0;
    for (const Pane& p : m_panes) {
      if (p.style & SBPS_STRETCH)
        ++stretchers;
      else
        fixed += p.cx + kPaneExtra;
    }
    int spare = std::max(0, width - fixed);
    std::vector<int> edges(m_panes.size());
    int x = 0;
    for (size_t i = 0; i < m_panes.size(); ++i) {
      const Pane& p = m_panes[i];
      int w = p.cx + kPaneExtra;
      if (p.style & SBPS_STRETCH) w = spare / std::max(1, stretchers);
      if (i > 0) x += borders[2];
      x += w;
      edges[i] = x;
    }
    // The last pane reaches the end, the size grip included.
    edges.back() = -1;
    SendMessage(SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
  }
  if (texts)
    for (size_t i = 0; i < m_panes.size(); ++i) {
      const Pane& p = m_panes[i];
      const char* shown = (p.style & SBPS_DISABLED) ? "" : p.text.c_str();
      SendMessage(SB_SETTEXTA, i | (p.style & 0xFF00), reinterpret_cast<LPARAM>(shown));
    }
}

int CStatusBar::CommandToIndex(UINT id) const {
  for (size_t i = 0; i < m_panes.size(); ++i)
    if (m_panes[i].id == id) return static_cast<int>(i);
  return -1;
}

UINT CStatusBar::GetItemID(int i) const {
  return i >= 0 && i < GetCount() ? m_panes[static_cast<size_t>(i)].id : 0;
}

void CStatusBar::GetItemRect(int i, LPRECT r) const {
  if (!SendMessage(SB_GETRECT, i, reinterpret_cast<LPARAM>(r))) ::SetRectEmpty(r);
}

void CStatusBar::GetPaneInfo(int i, UINT& id, UINT& style, int& cx) const {
  if (i < 0 || i >= GetCount()) {
    id = 0;
    style = 0;
    cx = 0;
    return;
  }
  const Pane& p = m_panes[static_cast<size_t>(i)];
  id = p.id;
  style = p.style;
  cx = p.cx;
}

void CStatusBar::SetPaneInfo(int i, UINT id, UINT style, int cx) {
  if (i < 0 || i >= GetCount()) return;
  Pane& p = m_panes[static_cast<size_t>(i)];
  p.id = id;
  p.style = style;
  p.cx = cx;
  UpdateAllPanes(TRUE, TRUE);
}

UINT CStatusBar::GetPaneStyle(int i) const {
  return i >= 0 && i < GetCount() ? m_panes[static_cast<size_t>(i)].style : 0;
}

void CStatusBar::SetPaneStyle(int i, UINT style) {
  if (i < 0 || i >= GetCount()) return;
  Pane& p = m_panes[static_cast<size_t>(i)];
  bool width_changed = (p.style ^ style) & SBPS_STRETCH;
  p.style = style;
  UpdateAllPanes(width_changed, TRUE);
}

std::string CStatusBar::GetPaneText(int i) const {
  if (i < 0 || i >= GetCount()) return {};
  // Pane 0 may have been written through the window text; the control has what shows.
  if (i == 0 && m_hWnd) return GetStatusBarCtrl().GetText(0);
  return m_panes[static_cast<size_t>(i)].text;
}

BOOL CStatusBar::SetPaneText(int i, LPCSTR text, BOOL update) {
  if (i < 0 || i >= GetCount()) return FALSE;
  Pane& p = m_panes[static_cast<size_t>(i)];
  p.text = text ? text : "";
  if (m_hWnd && update) {
    const char* shown = (p.style & SBPS_DISABLED) ? "" : p.text.c_str();
    SendMessage(SB_SETTEXTA, static_cast<WPARAM>(i) | (p.style & 0xFF00),
                reinterpret_cast<LPARAM>(shown));
  }
  return TRUE;
}

BOOL CStatusBar::SetPaneTextByID(UINT id, LPCSTR text, BOOL update) {
  int i = CommandToIndex(id);
  return i >= 0 ? SetPaneText(i, text, update) : FALSE;
}

SIZE CStatusBar::CalcFixedLayout(BOOL, BOOL) {
  // As high as the control makes itself: its font and its borders.
  HDC dc = ::GetDC(m_hWnd);
  HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT)));
  TEXTMETRICA tm{};
  ::GetTextMetricsA(dc, &tm);
  ::SelectObject(dc, old);
  ::ReleaseDC(m_hWnd, dc);
  int borders[3] = {0, 2, 2};
  SendMessage(SB_GETBORDERS, 0, reinterpret_cast<LPARAM>(borders));
  return SIZE{32767, tm.tmHeight + 2 * borders[1] + 4};
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* target, BOOL) {
  if (!m_hWnd || !target) return;
  CStatusCmdUI state;
  state.m_pOther = this;
  for (size_t i = 0; i < m_panes.size(); ++i) {
    if (m_panes[i].id == ID_SEPARATOR) continue;
    state.m_nID = m_panes[i].id;
    state.m_nIndex = static_cast<UINT>(i);
    // A pane without an update handler keeps its text: indicators are set by the program.
    state.DoUpdate(target, FALSE);
  }
}

LRESULT CStatusBar::WindowProc(UINT message, WPARAM w, LPARAM l) {
  if (message == WM_SETTEXT && !m_panes.empty())
    m_panes[0].text = l ? reinterpret_cast<LPCSTR>(l) : "";
  LRESULT r = CControlBar::WindowProc(message, w, l);
  if (message == WM_SIZE && m_hWnd) UpdateAllPanes(TRUE, FALSE);
  return r;
}
