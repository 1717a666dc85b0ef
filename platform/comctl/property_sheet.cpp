/*
 * Property sheets in wizard mode: a dialog of the class "#32770" holding the wizard's
 * buttons and one page at a time. Pages are created when first shown, asked before every
 * move (PSN_WIZNEXT, PSN_WIZBACK, PSN_KILLACTIVE, PSN_SETACTIVE, PSN_WIZFINISH) and before a
 * cancel (PSN_QUERYCANCEL), and each answer can keep the wizard where it is or send it to
 * another page. The buttons are real controls of the sheet, so a page can reach them with
 * GetDlgItem on its parent to hide or relabel them.
 */
#include <algorithm>
#include <cstring>

#include "comctl/property_sheet.h"
#include "user/internal.h"
#include "w32/kernel.h"
#include "w32/resources.h"

namespace w32::comctl::sheet {

namespace {

// Runs a wizard from creation to result. PropertySheetA gathers the pages into a Sheet and creates
// the dialog; proc ties the Sheet to the window as a property and routes button commands and PSM_
// messages to next, finish, cancel and activate. These ask the pages by WM_NOTIFY, which runs the
// program's own code. That code may end or destroy the sheet, and destroying the window frees the
// Sheet, so the navigation functions save the window handle first and check alive before they go
// on using the state.
const char kSheetProp[] = "W32PropertySheet";

// The state PropertySheetA made for the sheet being created on this thread: the sheet's
// window takes it over at WM_INITDIALOG and frees it when it goes.
thread_local Sheet* t_pending = nullptr;

// Null before WM_INITDIALOG has attached the state and again after WM_NCDESTROY has detached it;
// proc ignores messages outside that span.
Sheet* sheet_of(HWND h) {
  return static_cast<Sheet*>(GetPropA(h, kSheetProp));
}

bool wizard(const Sheet& s) {
  return (s.flags & PSH_WIZARD) != 0;
}

// A bad index or a page without a window answers 0, which callers take as consent. The state is
// not touched after the send, because the page may have destroyed the sheet.
LRESULT notify_page(Sheet& s, int i, UINT code, LPARAM lparam = 0) {
  if (i < 0 || i >= static_cast<int>(s.pages.size()) || !s.pages[static_cast<size_t>(i)]->hwnd)
    return 0;
  PSHNOTIFY n{};
  n.hdr.hwndFrom = s.hwnd;
  n.hdr.idFrom = 0;
  n.hdr.code = code;
  n.lParam = lparam;
  return SendMessageA(s.pages[static_cast<size_t>(i)]->hwnd, WM_NOTIFY, 0,
                      reinterpret_cast<LPARAM>(&n));
}

// Whether the sheet is still running after a page had its say (a page may have ended it
// with EndDialog, or destroyed it).
bool alive(HWND h) {
  // The window is checked before its property is read. The Sheet's own flag covers a modeless
  // sheet, which end() only hides; the dialog's flag covers a page that called EndDialog itself.
  if (!IsWindow(h) || !sheet_of(h) || sheet_of(h)->ended) return false;
  auto info = w32::dialog::info_of(h);
  return !(info && info->ended);
}

// A page's id is its template pointer or resource name, compared by value: a number made with
// MAKEINTRESOURCE matches anywhere, but a string name matches only at the same address. With
// duplicates the first page wins; -1 means none.
int index_of_id(const Sheet& s, LRESULT id) {
  for (size_t i = 0; i < s.pages.size(); ++i) {
    PROPSHEETPAGEA* psp = s.pages[i]->psp();
    LRESULT mine = (psp->dwFlags & PSP_DLGINDIRECT) ? reinterpret_cast<LRESULT>(psp->pResource)
                                                    : reinterpret_cast<LRESULT>(psp->pszTemplate);
    if (mine == id) return static_cast<int>(i);
  }
  return -1;
}

int index_of_handle(const Sheet& s, HPROPSHEETPAGE h) {
  for (size_t i = 0; i < s.pages.size(); ++i)
    if (s.pages[i]->handle == h) return static_cast<int>(i);
  return -1;
}

// The test of h matters because pages not yet created have a null hwnd, and a null argument would
// otherwise match the first of them.
int index_of_hwnd(const Sheet& s, HWND h) {
  for (size_t i = 0; i < s.pages.size(); ++i)
    if (s.pages[i]->hwnd == h && h) return static_cast<int>(i);
  return -1;
}

// Creates a page's window the first time it is needed and does nothing on later calls. A failure
// is remembered, so the page's callback is not asked again. False can also mean that the sheet
// itself has gone, so callers check alive before using s.
bool create_page(Sheet& s, int i) {
  Page& p = *s.pages[static_cast<size_t>(i)];
  if (p.hwnd) return true;
  if (p.failed) return false;
  PROPSHEETPAGEA* psp = p.psp();
  // The page's callback can veto its creation by returning 0.
  if ((psp->dwFlags & PSP_USECALLBACK) && psp->pfnCallback &&
      !psp->pfnCallback(nullptr, PSPCB_CREATE, psp)) {
    p.failed = true;
    return false;
  }
  if (p.child_template.empty() && !prepare_page(p)) {
    p.failed = true;
    return false;
  }
  // Creating the page runs its WM_INITDIALOG, where the program may destroy the sheet. The handle
  // is kept in a local because s and p may both be freed by the time the call returns.
  HWND self = s.hwnd;
  HWND h = CreateDialogIndirectParamA(psp->hInstance,
                                      reinterpret_cast<LPCDLGTEMPLATEA>(p.child_template.data()),
                                      s.hwnd, psp->pfnDlgProc, reinterpret_cast<LPARAM>(psp));
  if (!IsWindow(self)) return false;
  if (!h) {
    p.failed = true;
    return false;
  }
  p.hwnd = h;
  // Pages come first in the Tab order, before the sheet's buttons.
  SetWindowPos(h, HWND_BOTTOM, s.area.left, s.area.top, s.area.right - s.area.left,
               s.area.bottom - s.area.top, SWP_NOACTIVATE);
  return true;
}

// In a wizard the current page's own caption takes precedence over the sheet's.
void update_title(Sheet& s) {
  std::string title = s.caption;
  if (wizard(s) && s.current >= 0 && !s.pages[static_cast<size_t>(s.current)]->caption.empty())
    title = s.pages[static_cast<size_t>(s.current)]->caption;
  SetWindowTextA(s.hwnd, title.c_str());
}

// Prefers the page's first tab stop and falls back to the Next button when the page has none of
// its own. A hidden or disabled target leaves the focus where it is.
void focus_page(Sheet& s) {
  if (s.current < 0) return;
  HWND page = s.pages[static_cast<size_t>(s.current)]->hwnd;
  HWND first = GetNextDlgTabItem(page, nullptr, FALSE);
  HWND target = first && IsChild(page, first) ? first : GetDlgItem(s.hwnd, ID_WIZNEXT);
  if (target && IsWindowVisible(target) && IsWindowEnabled(target)) SetFocus(target);
}

// Shows page `index`, asking the page it replaces and the pages it lands on; `step` is the
// direction to go on in when a page refuses (+1, -1, or 0 for a direct choice).
bool activate(Sheet& s, int index, int step) {
  HWND self = s.hwnd;
  int n = static_cast<int>(s.pages.size());
  if (index < 0 || index >= n) return false;
  int cur = s.current;
  // The page being left can refuse with a non-zero answer. Choosing the page that already shows
  // skips this question but still sends it PSN_SETACTIVE.
  if (cur >= 0 && cur != index) {
    if (notify_page(s, cur, PSN_KILLACTIVE)) return false;
    if (!alive(self)) return false;
  }
  int target = index;
  // The limit on tries ends the search when pages keep sending it back to each other; with 3 pages
  // it makes at most 7 rounds.
  for (int tries = 0; target >= 0 && target < n && tries <= 2 * n; ++tries) {
    if (!create_page(s, target)) {
      if (!alive(self)) return false;
      target += step ? step : 1;
      continue;
    }
    LRESULT r = notify_page(s, target, PSN_SETACTIVE);
    if (!alive(self)) return false;
    if (r == 0) break;
    // 0 accepts, -1 passes on to the neighbour in the direction of travel, and anything else names
    // a page by id. An id not in the sheet is treated like -1: going back from page 2, it leads to
    // page 1.
    int other = r == -1 ? -1 : index_of_id(s, r);
    target = other >= 0 ? other : target + (step ? step : 1);
  }
  // The search can run off either end, as when the last page refuses with step +1 and target
  // becomes n.
  if (target < 0 || target >= n || !s.pages[static_cast<size_t>(target)]->hwnd) {
    // Nobody took it: the page that was showing stays.
    if (cur >= 0) notify_page(s, cur, PSN_SETACTIVE);
    return false;
  }
  HWND show = s.pages[static_cast<size_t>(target)]->hwnd;
  ShowWindow(show, SW_SHOWNA);
  if (cur >= 0 && cur != target && s.pages[static_cast<size_t>(cur)]->hwnd)
    ShowWindow(s.pages[static_cast<size_t>(cur)]->hwnd, SW_HIDE);
  // Set before the two calls below, since both read the current page from it.
  s.current = target;
  update_title(s);
  focus_page(s);
  return true;
}

// The first result stands: later calls return at once. The flag is set before the window is hidden
// or EndDialog is called, so code run from there already finds the sheet ended. A modeless sheet's
// result is read with PSM_GETRESULT.
void end(Sheet& s, INT_PTR result) {
  if (s.ended) return;
  s.ended = true;
  s.result = result;
  if (s.flags & PSH_MODELESS) {
    // A modeless sheet hides; its program destroys it when it sees the end.
    ShowWindow(s.hwnd, SW_HIDE);
  } else {
    EndDialog(s.hwnd, result);
  }
}

// The page's answer decides: 0 goes one page in the direction of step, -1 stays, and another value
// names the page to go to. An unknown id, or a step past the first or last page, leaves the wizard
// where it is.
void next(Sheet& s, int step) {
  if (s.current < 0) return;
  HWND self = s.hwnd;
  LRESULT r = notify_page(s, s.current, step > 0 ? PSN_WIZNEXT : PSN_WIZBACK);
  if (!alive(self) || r == -1) return;
  int target = r == 0 ? s.current + step : index_of_id(s, r);
  if (target < 0 || target >= static_cast<int>(s.pages.size())) return;
  activate(s, target, step);
}

// Any non-zero answer keeps the wizard open. Otherwise the result is 1, or the restart flags if a
// page has asked for a restart or reboot.
void finish(Sheet& s) {
  HWND self = s.hwnd;
  if (s.current >= 0) {
    if (notify_page(s, s.current, PSN_WIZFINISH) != 0) return;
    if (!alive(self)) return;
  }
  end(s, s.restart ? s.restart : 1);
}

bool usable(HWND button) {
  return button && IsWindowVisible(button) && IsWindowEnabled(button);
}

// from_button is true only for PSM_PRESSBUTTON, which works even with the button hidden. IDCANCEL
// commands and WM_CLOSE pass false and depend on the button's state. A non-zero answer to
// PSN_QUERYCANCEL keeps the sheet open.
void cancel(Sheet& s, bool from_button) {
  // A page that took the Cancel button away has taken cancelling away.
  if (!from_button && !usable(GetDlgItem(s.hwnd, IDCANCEL))) return;
  HWND self = s.hwnd;
  if (s.current >= 0) {
    if (notify_page(s, s.current, PSN_QUERYCANCEL)) return;
    if (!alive(self)) return;
  }
  for (size_t i = 0; i < s.pages.size(); ++i)
    if (s.pages[i]->hwnd) notify_page(s, static_cast<int>(i), PSN_RESET);
  if (alive(self)) end(s, 0);
}

// Keeps the keyboard from being left on a button about to be disabled or hidden. It acts whenever
// the button has the focus, even if it is still enabled, and falls back to the page when the
// default button cannot take it.
void move_focus_off(Sheet& s, HWND button) {
  if (GetFocus() != button) return;
  HWND def = GetDlgItem(s.hwnd, s.finish_shown ? ID_WIZFINISH : ID_WIZNEXT);
  if (usable(def))
    SetFocus(def);
  else
    focus_page(s);
}

void set_buttons(Sheet& s, DWORD flags) {
  s.buttons = flags;
  HWND back = GetDlgItem(s.hwnd, ID_WIZBACK), nxt = GetDlgItem(s.hwnd, ID_WIZNEXT);
  HWND fin = GetDlgItem(s.hwnd, ID_WIZFINISH);
  EnableWindow(back, (flags & PSWIZB_BACK) != 0);
  move_focus_off(s, back);
  // PSWIZB_DISABLEDFINISH also counts as wanting Finish: the button is shown but stays grey,
  // because only PSWIZB_FINISH enables it.
  bool want_finish = (flags & (PSWIZB_FINISH | PSWIZB_DISABLEDFINISH)) != 0;
  if (s.flags & PSH_WIZARDHASFINISH) {
    EnableWindow(nxt, (flags & PSWIZB_NEXT) != 0);
    EnableWindow(fin, (flags & PSWIZB_FINISH) != 0);
    // Next and Finish are both on view in this style, so the flag only chooses the default button
    // and what Enter presses.
    s.finish_shown = want_finish;
  } else if (want_finish) {
    // Finish takes Next's place.
    EnableWindow(fin, (flags & PSWIZB_FINISH) != 0);
    ShowWindow(fin, SW_SHOWNA);
    move_focus_off(s, nxt);
    ShowWindow(nxt, SW_HIDE);
    s.finish_shown = true;
  } else {
    EnableWindow(nxt, (flags & PSWIZB_NEXT) != 0);
    // The swap back is needed only if Finish had taken over; otherwise Next is already the visible
    // one.
    if (s.finish_shown) {
      ShowWindow(nxt, SW_SHOWNA);
      move_focus_off(s, fin);
      ShowWindow(fin, SW_HIDE);
    }
    s.finish_shown = false;
  }
  // Repeated now that finish_shown is settled, because move_focus_off picks its target by that
  // flag and the calls above ran with the old value.
  move_focus_off(s, nxt);
  move_focus_off(s, fin);
  SendMessageA(s.hwnd, DM_SETDEFID, s.finish_shown ? ID_WIZFINISH : ID_WIZNEXT, 0);
}

// The page leaves the list before its window is destroyed, so messages sent meanwhile no longer
// find it there. Its handle is released last, since its dialog procedure can still run during
// DestroyWindow.
void remove_page(Sheet& s, int i) {
  if (i < 0 || i >= static_cast<int>(s.pages.size())) return;
  bool was_current = i == s.current;
  std::unique_ptr<Page> gone = std::move(s.pages[static_cast<size_t>(i)]);
  s.pages.erase(s.pages.begin() + i);
  // Keeps current on the same page: with page 3 showing, removing page 1 makes it page 2. If the
  // showing page itself goes, current becomes -1, so activate has no old page to ask or hide.
  if (s.current > i) --s.current;
  if (was_current) s.current = -1;
  if (gone->hwnd && IsWindow(gone->hwnd)) DestroyWindow(gone->hwnd);
  release_page(gone->handle);
  if (was_current && !s.pages.empty())
    activate(s, std::min(i, static_cast<int>(s.pages.size()) - 1), 0);
}

// On success the sheet owns the handle and releases it with the page. Preparing may fail here
// without harm to the insertion; create_page tries again while the template is empty.
bool add_page(Sheet& s, int at, HPROPSHEETPAGE h) {
  if (!h) return false;
  auto page = std::make_unique<Page>();
  page->handle = h;
  prepare_page(*page);
  at = std::clamp(at, 0, static_cast<int>(s.pages.size()));
  s.pages.insert(s.pages.begin() + at, std::move(page));
  // A page inserted at or before the current one pushes it along: inserting at 0 while page 0
  // shows makes current 1.
  if (s.current >= at) ++s.current;
  return true;
}

// Presses act without looking at whether the button is enabled or visible, so a program can move
// the wizard on while its buttons are grey.
void press(Sheet& s, WPARAM which) {
  switch (which) {
    case PSBTN_BACK:
      next(s, -1);
      break;
    case PSBTN_NEXT:
      next(s, +1);
      break;
    case PSBTN_FINISH:
    case PSBTN_OK:
      finish(s);
      break;
    case PSBTN_CANCEL:
      cancel(s, true);
      break;
    case PSBTN_HELP:
      notify_page(s, s.current, PSN_HELP);
      break;
  }
}

LRESULT on_sheet_message(Sheet& s, UINT msg, WPARAM w, LPARAM l) {
  switch (msg) {
    case PSM_SETWIZBUTTONS:
      set_buttons(s, static_cast<DWORD>(l));
      return 0;
    case PSM_PRESSBUTTON:
      press(s, w);
      return 0;
    case PSM_SETCURSEL: {
      // A page handle in l takes precedence over the index in w. A handle not in the sheet gives
      // -1, which activate turns down.
      int i = l ? index_of_handle(s, reinterpret_cast<HPROPSHEETPAGE>(l)) : static_cast<int>(w);
      return activate(s, i, 0);
    }
    case PSM_SETCURSELID:
      return activate(s, index_of_id(s, l), 0);
    case PSM_REMOVEPAGE: {
      int i = l ? index_of_handle(s, reinterpret_cast<HPROPSHEETPAGE>(l)) : static_cast<int>(w);
      remove_page(s, i);
      return 0;
    }
    case PSM_ADDPAGE:
      return add_page(s, static_cast<int>(s.pages.size()), reinterpret_cast<HPROPSHEETPAGE>(l));
    case PSM_INSERTPAGE: {
      // wParam is an index, or the page handle to insert after.
      int at = w < 0x10000 ? static_cast<int>(w)
                           : index_of_handle(s, reinterpret_cast<HPROPSHEETPAGE>(w)) + 1;
      return add_page(s, at, reinterpret_cast<HPROPSHEETPAGE>(l));
    }
    case PSM_CHANGED:
    case PSM_UNCHANGED:
      return 0;
    case PSM_RESTARTWINDOWS:
      // Requests add up and cannot be withdrawn; finish returns them in place of the plain 1.
      s.restart |= ID_PSRESTARTWINDOWS;
      return 0;
    case PSM_REBOOTSYSTEM:
      s.restart |= ID_PSREBOOTSYSTEM;
      return 0;
    case PSM_CANCELTOCLOSE:
      SetDlgItemTextA(s.hwnd, IDCANCEL, w32::text::tr("Close"));
      return 0;
    case PSM_QUERYSIBLINGS:
      // The first non-zero answer stops the round. Pages not yet created are passed over.
      for (size_t i = 0; i < s.pages.size(); ++i)
        if (HWND p = s.pages[i]->hwnd)
          if (LRESULT r = SendMessageA(p, PSM_QUERYSIBLINGS, w, l)) return r;
      return 0;
    case PSM_APPLY:
      return FALSE;
    case PSM_SETTITLEA: {
      std::string t;
      // A small value is a string resource id, anything larger a pointer to text, and 0 gives an
      // empty title.
      if (l && IS_INTRESOURCE(l)) {
        char buf[256];
        if (LoadStringA(s.instance, static_cast<UINT>(l), buf, sizeof buf) > 0) t = buf;
      } else if (l) {
        t = reinterpret_cast<const char*>(l);
      }
      // Stored as the sheet's caption, so a current page with a caption of its own still hides it.
      s.caption = (w & PSH_PROPTITLE) ? w32::text::tr("Properties for ") + t : t;
      update_title(s);
      return 0;
    }
    // Leaves Finish as the only way forward: Back is hidden as well as Next, whereas set_buttons
    // only ever enables or disables Back.
    case PSM_SETFINISHTEXTA: {
      HWND fin = GetDlgItem(s.hwnd, ID_WIZFINISH);
      SetWindowTextA(fin, l ? reinterpret_cast<const char*>(l) : "");
      EnableWindow(fin, TRUE);
      ShowWindow(fin, SW_SHOWNA);
      move_focus_off(s, GetDlgItem(s.hwnd, ID_WIZNEXT));
      move_focus_off(s, GetDlgItem(s.hwnd, ID_WIZBACK));
      ShowWindow(GetDlgItem(s.hwnd, ID_WIZNEXT), SW_HIDE);
      ShowWindow(GetDlgItem(s.hwnd, ID_WIZBACK), SW_HIDE);
      s.finish_shown = true;
      SendMessageA(s.hwnd, DM_SETDEFID, ID_WIZFINISH, 0);
      return 0;
    }
    case PSM_GETTABCONTROL:
      return 0;
    case PSM_ISDIALOGMESSAGE:
      return l ? IsDialogMessageA(s.hwnd, reinterpret_cast<MSG*>(l)) : FALSE;
    // Answers 0 once the sheet has ended, which is how the message loop of a modeless sheet learns
    // that it is time to destroy the window.
    case PSM_GETCURRENTPAGEHWND:
      return (s.ended || s.current < 0)
                 ? 0
                 : reinterpret_cast<LRESULT>(s.pages[static_cast<size_t>(s.current)]->hwnd);
    case PSM_HWNDTOINDEX:
      return index_of_hwnd(s, reinterpret_cast<HWND>(w));
    case PSM_INDEXTOHWND:
      return w < s.pages.size() ? reinterpret_cast<LRESULT>(s.pages[w]->hwnd) : 0;
    case PSM_PAGETOINDEX:
      return index_of_handle(s, reinterpret_cast<HPROPSHEETPAGE>(l));
    case PSM_INDEXTOPAGE:
      return w < s.pages.size() ? reinterpret_cast<LRESULT>(s.pages[w]->handle) : 0;
    case PSM_IDTOINDEX:
      return index_of_id(s, l);
    case PSM_INDEXTOID: {
      if (w >= s.pages.size()) return 0;
      PROPSHEETPAGEA* psp = s.pages[w]->psp();
      return (psp->dwFlags & PSP_DLGINDIRECT) ? reinterpret_cast<LRESULT>(psp->pResource)
                                              : reinterpret_cast<LRESULT>(psp->pszTemplate);
    }
    case PSM_GETRESULT:
      // -1 while the sheet still runs.
      return s.ended ? s.result : -1;
  }
  return 0;
}

// The property is removed before anything is released, so sheet_of no longer hands out a state
// that is being taken apart.
void destroy_sheet(HWND h) {
  Sheet* s = sheet_of(h);
  if (!s) return;
  RemovePropA(h, kSheetProp);
  for (auto& p : s->pages) release_page(p->handle);
  delete s;
}

INT_PTR CALLBACK proc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  if (msg == WM_INITDIALOG) {
    auto* s = reinterpret_cast<Sheet*>(l);
    // From here the window owns the state, and PropertySheetA must not free it.
    if (t_pending == s) t_pending = nullptr;
    s->hwnd = h;
    // Attached before anything that sends messages, since alive and the handling of PSM_ messages
    // both look the state up through the window.
    SetPropA(h, kSheetProp, s);
    short cx = 0, cy = 0;
    for (auto& p : s->pages) {
      cx = std::max(cx, p->cx);
      cy = std::max(cy, p->cy);
    }
    // The largest page sets the common area. It is computed in dialog units and then mapped to
    // pixels for the sheet's font, which is what create_page's SetWindowPos needs.
    s->area = RECT{kMargin, kMargin, kMargin + cx, kMargin + cy};
    MapDialogRect(h, &s->area);
    // Finish waits under Next until a page asks for it.
    if (!(s->flags & PSH_WIZARDHASFINISH)) ShowWindow(GetDlgItem(h, ID_WIZFINISH), SW_HIDE);
    set_buttons(*s, s->buttons);
    if (s->callback) s->callback(h, PSCB_INITIALIZED, 0);
    // The callback may already have ended or destroyed the sheet.
    if (!alive(h)) return FALSE;
    // Step +1 lets a start page that refuses pass the turn to the pages after it.
    if (!activate(*s, s->start, +1) && alive(h) && s->current < 0) {
      // No page would show: the sheet cannot run.
      end(*s, -1);
    }
    // FALSE tells the dialog manager not to set the focus itself, as focus_page has already placed
    // it.
    return FALSE;
  }
  Sheet* s = sheet_of(h);
  if (!s) return FALSE;
  if (msg >= PSM_SETCURSEL && msg <= PSM_GETRESULT) {
    // A dialog procedure returns only whether it handled the message; the actual answer goes
    // through DWLP_MSGRESULT.
    SetWindowLongPtrA(h, DWLP_MSGRESULT, on_sheet_message(*s, msg, w, l));
    return TRUE;
  }
  switch (msg) {
    case WM_COMMAND:
      switch (LOWORD(w)) {
        case ID_WIZBACK:
          next(*s, -1);
          return TRUE;
        case ID_WIZNEXT:
          next(*s, +1);
          return TRUE;
        case ID_WIZFINISH:
          finish(*s);
          return TRUE;
        case IDOK:
          // Enter with no default button: the one that shows in Next's place.
          if (usable(GetDlgItem(h, s->finish_shown ? ID_WIZFINISH : ID_WIZNEXT))) {
            if (s->finish_shown)
              finish(*s);
            else
              next(*s, +1);
          }
          return TRUE;
        case IDCANCEL:
          cancel(*s, false);
          return TRUE;
        case IDHELP:
          notify_page(*s, s->current, PSN_HELP);
          return TRUE;
      }
      return FALSE;
    case WM_CLOSE:
      cancel(*s, false);
      return TRUE;
    // The last message a window gets: its child pages are destroyed by then, so their data
    // outlives their windows.
    case WM_NCDESTROY:
      destroy_sheet(h);
      return FALSE;
  }
  return FALSE;
}

}  // namespace

DLGPROC sheet_proc() {
  return proc;
}

}  // namespace w32::comctl::sheet

using namespace w32::comctl::sheet;

// The sheet works on a copy of the caller's descriptor, and the callback is given that copy, not
// the original.
HPROPSHEETPAGE CreatePropertySheetPageA(LPCPROPSHEETPAGEA psp) {
  HPROPSHEETPAGE page = copy_page(psp);
  if (!page) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  PROPSHEETPAGEA* mine = page->psp();
  if ((mine->dwFlags & PSP_USECALLBACK) && mine->pfnCallback)
    mine->pfnCallback(nullptr, PSPCB_ADDREF, mine);
  if ((mine->dwFlags & PSP_USEREFPARENT) && mine->pcRefParent) ++*mine->pcRefParent;
  return page;
}

// For pages that were never given to a sheet; a sheet releases its own pages when it goes.
BOOL DestroyPropertySheetPage(HPROPSHEETPAGE page) {
  if (!page) return FALSE;
  release_page(page);
  return TRUE;
}

INT_PTR PropertySheetA(LPCPROPSHEETHEADERA psh) {
  // A header that stops short of pfnCallback is still accepted; the callback is read further down
  // only if the size covers the whole structure.
  if (!psh || psh->dwSize < offsetof(PROPSHEETHEADERA, pfnCallback)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  if (!(psh->dwFlags & PSH_WIZARD)) {
    // Only the wizard form of the sheet is built: tabbed sheets have no tab control here.
    SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
    return -1;
  }
  auto s = std::make_unique<Sheet>();
  s->flags = psh->dwFlags;
  s->instance = psh->hInstance;
  if (psh->pszCaption && IS_INTRESOURCE(psh->pszCaption)) {
    char buf[256];
    if (LoadStringA(psh->hInstance, static_cast<UINT>(reinterpret_cast<ULONG_PTR>(psh->pszCaption)),
                    buf, sizeof buf) > 0)
      s->caption = buf;
  } else if (psh->pszCaption) {
    s->caption = psh->pszCaption;
  }
  if ((psh->dwFlags & PSH_USECALLBACK) && psh->dwSize >= sizeof(PROPSHEETHEADERA))
    s->callback = psh->pfnCallback;
  for (UINT i = 0; i < psh->nPages; ++i) {
    HPROPSHEETPAGE h;
    if (psh->dwFlags & PSH_PROPSHEETPAGE) {
      // The descriptors follow each other in the size the first one declares.
      auto* base = reinterpret_cast<const uint8_t*>(psh->ppsp);
      size_t stride = psh->ppsp ? psh->ppsp->dwSize : 0;
      h = base ? copy_page(reinterpret_cast<LPCPROPSHEETPAGEA>(base + i * stride)) : nullptr;
    } else {
      h = psh->phpage ? psh->phpage[i] : nullptr;
    }
    // An unusable page is skipped without failing the call, and those after it move up: if the
    // second of three is null, the third becomes page 1, and nStartPage counts the pages that
    // remain.
    if (!h) continue;
    auto page = std::make_unique<Page>();
    page->handle = h;
    prepare_page(*page);
    s->pages.push_back(std::move(page));
  }
  if (s->pages.empty()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  if (psh->dwFlags & PSH_USEPSTARTPAGE) {
    // An unknown start id gives -1 and so falls back to page 0, as an index out of range does
    // below.
    s->start = std::max(0, index_of_id(*s, reinterpret_cast<LRESULT>(psh->pStartPage)));
  } else {
    s->start = psh->nStartPage < s->pages.size() ? static_cast<int>(psh->nStartPage) : 0;
  }
  short cx = 0, cy = 0;
  for (auto& p : s->pages) {
    cx = std::max(cx, p->cx);
    cy = std::max(cy, p->cy);
  }
  // At least 100 x 50 dialog units, however small the pages are.
  std::vector<uint8_t> tmpl = sheet_template(*s, std::max<short>(cx, 100), std::max<short>(cy, 50));
  // Called before the window exists, while the program can still change the template in place.
  if (s->callback) s->callback(nullptr, PSCB_PRECREATE, reinterpret_cast<LPARAM>(tmpl.data()));
  // The state is given up to the dialog here; t_pending records that no window has taken it yet.
  Sheet* raw = s.release();
  t_pending = raw;
  INT_PTR r;
  if (psh->dwFlags & PSH_MODELESS) {
    r = reinterpret_cast<INT_PTR>(
        CreateDialogIndirectParamA(psh->hInstance, reinterpret_cast<LPCDLGTEMPLATEA>(tmpl.data()),
                                   psh->hwndParent, sheet_proc(), reinterpret_cast<LPARAM>(raw)));
  } else {
    // The sheet's state goes with its window; the result is what the sheet ended with.
    r = DialogBoxIndirectParamA(psh->hInstance, reinterpret_cast<LPCDLGTEMPLATEA>(tmpl.data()),
                                psh->hwndParent, sheet_proc(), reinterpret_cast<LPARAM>(raw));
  }
  // Only pointer values are compared, because once a window has taken the state, raw may already
  // be deleted.
  if (t_pending == raw) {
    // No window ever took the state over.
    t_pending = nullptr;
    for (auto& p : raw->pages) release_page(p->handle);
    delete raw;
  }
  return r;
}
