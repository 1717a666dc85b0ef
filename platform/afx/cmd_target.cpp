/*
 * Message-map lookup, command routing and the command-UI object of the idle update.
 */
#include "afx/afxwin.h"
#include "afx/internal.h"

// The end of each chain of maps: the null base function stops the walk, and the entry with a null
// handler ends the list.
const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
  static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr}};
  static const AFX_MSGMAP map = {nullptr, entries};
  return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const {
  return GetThisMessageMap();
}

// Searches the most derived map first, so a derived class's entry wins over its base's. Ids are
// compared, as an inclusive range, just for commands and notifications.
const AFX_MSGMAP_ENTRY* CCmdTarget::FindEntry(const AFX_MSGMAP* map, UINT message, UINT code,
                                              UINT id) {
  for (; map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
    for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->pfn; ++e) {
      if (e->nMessage != message || e->nCode != code) continue;
      if (message == WM_COMMAND || message == WM_NOTIFY) {
        if (id < e->nID || id > e->nLastID) continue;
      }
      return e;
    }
  }
  return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra) {
  const AFX_MSGMAP_ENTRY* e = FindEntry(GetMessageMap(), WM_COMMAND, static_cast<UINT>(nCode), nID);
  if (!e) return FALSE;
  // The caller asks whether a handler exists, so none is run. This must come before the cast
  // below, as the marker is no CCmdUI.
  if (pExtra == afx::kQueryHandler) return TRUE;
  if (static_cast<UINT>(nCode) == CN_UPDATE_COMMAND_UI) {
    auto* ui = static_cast<CCmdUI*>(pExtra);
    // Cleared before the call; a handler that sets it makes this return FALSE, as if it had not
    // handled the update.
    ui->m_bContinueRouting = FALSE;
    e->pfn(this, nID, reinterpret_cast<LPARAM>(ui));
    return !ui->m_bContinueRouting;
  }
  e->pfn(this, nID, 0);
  return TRUE;
}

void CCmdUI::Enable(BOOL bOn) {
  m_bEnabled = bOn;
  m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int nCheck) {
  m_nCheck = nCheck;
}
void CCmdUI::SetText(LPCSTR) {}

BOOL CCmdUI::DoUpdate(CCmdTarget* target, BOOL disable_if_no_handler) {
  // Reset because bars reuse one object for several items.
  m_bEnableChanged = FALSE;
  BOOL handled = target->OnCmdMsg(m_nID, static_cast<int>(CN_UPDATE_COMMAND_UI), this);
  if (!handled && disable_if_no_handler && !m_bEnableChanged) {
    // No update handler: a command is enabled exactly when something would handle it.
    Enable(target->OnCmdMsg(m_nID, CN_COMMAND, afx::kQueryHandler));
  }
  return handled;
}
