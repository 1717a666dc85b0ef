/*
 * The "ComboBox" class: a selection field with a button that drops a list down. CBS_DROPDOWN
 * has an edit in the field (CBN_EDITCHANGE when the text changes); CBS_DROPDOWNLIST shows the
 * selected item only. CBS_SIMPLE is shown as a drop-down.
 *
 * The window shrinks to the field when it is created; the height it was created with is the
 * height of the dropped list (as a template states it). The list is a pop-up window of its own
 * so it may extend beyond the dialog. CBN_SELCHANGE reports changes the user makes (by mouse,
 * arrow keys or typing a letter), never those of CB_SETCURSEL or CB_SELECTSTRING; choosing in
 * the open list reports CBN_SELENDOK, CBN_CLOSEUP, then CBN_SELCHANGE.
 */
#include <algorithm>
#include <string>

#include "user/controls/combo_list.h"
#include "user/controls/control_classes.h"
#include "user/controls/control_support.h"
#include "w32/user.h"
#include "w32/user_draw.h"

namespace w32::controls {
namespace {

// The edit of a combo box runs through here first (installed by the combo box).
LRESULT CALLBACK combo_edit_proc(HWND edit, UINT msg, WPARAM wp, LPARAM lp);

constexpr int kEditId = 1001;  // the platform's id of a combo box's edit

// The window procedure of the edit class, shared by all combo boxes. The first WM_CREATE looks it
// up, and each replaced edit passes on to it what the combo box doesn't take.
WNDPROC& edit_class_proc() {
  static WNDPROC p = nullptr;
  return p;
}

// One combo box, created by combo_proc at WM_NCCREATE and deleted at WM_NCDESTROY. The items and
// the current selection live only in the list window; this class translates CB_ messages into LB_
// messages, keeps the field in step with the selection and decides which notifications the parent
// gets. Mouse, keyboard and edit all come together in drop, close and select_by_user.
class Combo {
 public:
  explicit Combo(HWND h) : h_(h) {}
  LRESULT handle(UINT msg, WPARAM wp, LPARAM lp);
  LRESULT edit_message(HWND edit, UINT msg, WPARAM wp, LPARAM lp);

 private:
  DWORD style() const { return static_cast<DWORD>(GetWindowLongA(h_, GWL_STYLE)); }
  // The low two bits hold the kind as a number: CBS_SIMPLE is 1, CBS_DROPDOWN 2 and
  // CBS_DROPDOWNLIST 3. Only the last has no edit.
  bool has_edit() const { return (style() & 3) != CBS_DROPDOWNLIST; }
  // Without a list the answer is CB_ERR. CB_ERR and LB_ERR are both -1, so results of the list can
  // be returned to callers of the combo box unchanged.
  LRESULT list(UINT m, WPARAM w = 0, LPARAM l = 0) const {
    return list_ ? SendMessageA(list_, m, w, l) : CB_ERR;
  }
  int cur() const { return static_cast<int>(list(LB_GETCURSEL)); }
  std::string item_text(int i) const;
  int text_height();
  // A height set through CB_SETITEMHEIGHT wins; otherwise it follows the font, so text 13 high
  // gives a field of 21.
  int field_height() { return field_height_ > 0 ? field_height_ : text_height() + 8; }
  RECT button_rect();
  void layout();
  void show_selection_text();
  void select_by_user(int i);
  void drop();
  void close(bool chosen, bool notify_selection = true);
  bool key(WPARAM vk, bool alt);
  void notify(WORD code) { notify_parent(h_, code); }
  void paint();

  HWND h_;
  // edit_ stays null for CBS_DROPDOWNLIST, and much of the code tests it to tell the two kinds
  // apart. The edit is a child and goes with the window; the list is a pop-up that WM_DESTROY
  // destroys explicitly.
  HWND edit_ = nullptr, list_ = nullptr;
  HFONT font_ = nullptr;
  bool focused_ = false;
  bool dropped_ = false;
  // True while the combo box itself writes into the edit, so that the edit's change messages
  // aren't reported as typing by the user.
  bool updating_edit_ = false;
  // When set, the Down key opens a closed list instead of moving the selection.
  bool extended_ui_ = false;
  // Height of field and dropped list together; WM_CREATE replaces the initial value with the
  // creation height.
  int drop_height_ = 100;
  int field_height_ = 0;
  // A minimum for the dropped list, which is never narrower than the field.
  int dropped_width_ = 0;
  // The selection to go back to when the list is dismissed, and the one a choice is compared with
  // to see whether anything changed.
  int selection_when_dropped_ = -1;
};

std::string Combo::item_text(int i) const {
  LRESULT n = list(LB_GETTEXTLEN, static_cast<WPARAM>(i));
  // A negative length means there is no such item, which gives an empty text.
  if (n < 0) return std::string();
  std::string s(static_cast<size_t>(n) + 1, '\0');
  list(LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(s.data()));
  s.resize(static_cast<size_t>(n));
  return s;
}

int Combo::text_height() {
  TextWidths tw(font_);
  return tw.height();
}

// A client area of 120 by 21 with a scroll bar width of 17 gives a button from (101, 2) to (118,
// 19). The lower bounds of 2 keep the rectangle from turning inside out in a very small window.
RECT Combo::button_rect() {
  RECT c;
  GetClientRect(h_, &c);
  int bw = GetSystemMetrics(SM_CXVSCROLL);
  return RECT{std::max<LONG>(2, c.right - 2 - bw), 2, std::max<LONG>(2, c.right - 2),
              std::max<LONG>(2, c.bottom - 2)};
}

// Brings window height, edit and list rows into line with the font. It has to run again whenever
// the font or the field height changes.
void Combo::layout() {
  RECT w;
  GetWindowRect(h_, &w);
  int want = field_height();
  if (w.bottom - w.top != want)
    SetWindowPos(h_, nullptr, 0, 0, w.right - w.left, want,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (edit_) {
    RECT b = button_rect();
    RECT c;
    GetClientRect(h_, &c);
    int eh = text_height();
    // With text 13 high in a client area 21 high, the edit starts at 4 and keeps its 13 pixels.
    // Its width of b.left - 5 from x = 4 ends one pixel short of the button.
    int top = std::max<LONG>(3, (c.bottom - eh) / 2);
    MoveWindow(edit_, 4, top, std::max<LONG>(1, b.left - 5), std::min<LONG>(eh, c.bottom - top - 2),
               TRUE);
  }
  if (list_) SendMessageA(list_, LB_SETITEMHEIGHT, 0, MAKELPARAM(std::max(1, text_height()), 0));
}

// Copies the list's selection into the field; no selection empties the edit. The guard flag covers
// both calls because the edit sends its notifications before they return.
void Combo::show_selection_text() {
  int i = cur();
  if (edit_) {
    updating_edit_ = true;
    SetWindowTextA(edit_, i >= 0 ? item_text(i).c_str() : "");
    SendMessageA(edit_, EM_SETSEL, 0, -1);
    updating_edit_ = false;
  }
  InvalidateRect(h_, nullptr, FALSE);
}

// Selection changes made by key or wheel come through here, and so does typing a letter in a box
// without an edit; these are reported with CBN_SELCHANGE.
void Combo::select_by_user(int i) {
  int n = static_cast<int>(list(LB_GETCOUNT));
  // An empty list must stop here, as std::clamp needs an upper bound that isn't below the lower
  // one.
  if (n <= 0) return;
  // Callers may ask for positions beyond the ends. With 5 items and the last selected, Down asks
  // for 5, gets 4 and so reports nothing.
  i = std::clamp(i, 0, n - 1);
  if (i == cur()) return;
  list(LB_SETCURSEL, static_cast<WPARAM>(i));
  show_selection_text();
  notify(CBN_SELCHANGE);
}

void Combo::drop() {
  if (dropped_ || !list_) return;
  // Sent before the list is measured, so a parent that fills the list in its handler gets a window
  // of the right size.
  notify(CBN_DROPDOWN);
  if (!IsWindow(h_)) return;
  RECT w;
  GetWindowRect(h_, &w);
  int width = std::max<int>(w.right - w.left, dropped_width_);
  int ih = std::max<int>(1, static_cast<int>(list(LB_GETITEMHEIGHT)));
  int items = std::max<int>(1, static_cast<int>(list(LB_GETCOUNT)));
  // The 2 is for the border. With a drop height of 100, a field of 21 and ten rows of 13, the most
  // is 79; (79 - 2) / 13 gives 5 whole rows and a height of 67. At least one row is shown however
  // small the drop height is.
  int most = std::max(ih + 2, drop_height_ - (w.bottom - w.top));
  int height = std::min(items * ih + 2, most);
  if (height > ih + 2) height = ((height - 2) / ih) * ih + 2;
  int y = w.bottom;
  // Opens upwards only if the list would pass the bottom of the screen and fits completely above
  // the field.
  if (y + height > GetSystemMetrics(SM_CYSCREEN) && w.top - height >= 0) y = w.top - height;
  // Taken after CBN_DROPDOWN, so a selection the parent makes in that handler counts as the
  // starting point.
  selection_when_dropped_ = cur();
  dropped_ = true;
  // SWP_NOACTIVATE leaves the focus in the field, so the keyboard still goes to the combo box
  // while the list is open.
  SetWindowPos(list_, HWND_TOPMOST, w.left, y, width, height, SWP_SHOWWINDOW | SWP_NOACTIVATE);
  SendMessageA(list_, combo_list_start_message(), 0, 0);
  // With the capture, the list also receives clicks outside its own window.
  SetCapture(list_);
  InvalidateRect(h_, nullptr, FALSE);
}

// Ends the drop-down in one of three ways: chosen keeps the new selection, not chosen goes back to
// the old one, and notify_selection false keeps the selection but reports only CBN_CLOSEUP. A call
// while the list is closed does nothing.
void Combo::close(bool chosen, bool notify_selection) {
  if (!dropped_) return;
  // Cleared first, because releasing the capture and notifying the parent can lead back here; the
  // nested call then returns at once.
  dropped_ = false;
  if (GetCapture() == list_) ReleaseCapture();
  SetWindowPos(list_, nullptr, 0, 0, 0, 0,
               SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  InvalidateRect(h_, nullptr, FALSE);
  if (!notify_selection) {
    show_selection_text();
    notify(CBN_CLOSEUP);
    return;
  }
  if (chosen) {
    // Compared with the selection at opening, so choosing the same item again sends no
    // CBN_SELCHANGE from here.
    bool changed = cur() != selection_when_dropped_;
    if (changed) show_selection_text();
    notify(CBN_SELENDOK);
    if (!IsWindow(h_)) return;
    notify(CBN_CLOSEUP);
    if (!IsWindow(h_)) return;
    if (changed) notify(CBN_SELCHANGE);
  } else {
    if (cur() != selection_when_dropped_) {
      list(LB_SETCURSEL, static_cast<WPARAM>(selection_when_dropped_));
      show_selection_text();
    }
    notify(CBN_SELENDCANCEL);
    if (!IsWindow(h_)) return;
    notify(CBN_CLOSEUP);
  }
}

// Returns true if the key was used. False lets the caller pass it on, which is how the edit keeps
// Page Up and Page Down while the list is closed.
bool Combo::key(WPARAM vk, bool alt) {
  bool droplist = !has_edit();
  // F4, Alt+Down and Alt+Up open or close the list. Alt+F4 is left alone so that it can still
  // close the window.
  if ((vk == VK_F4 && !alt) || (alt && (vk == VK_DOWN || vk == VK_UP))) {
    if (dropped_)
      close(true);
    else
      drop();
    return true;
  }
  if (alt) return false;
  int n = static_cast<int>(list(LB_GETCOUNT));
  int c = cur();
  int target = c;
  switch (vk) {
    case VK_RETURN:
      // Enter and Escape belong to the combo box only while the list is open.
      if (!dropped_) return false;
      close(true);
      return true;
    case VK_ESCAPE:
      if (!dropped_) return false;
      close(false);
      return true;
    case VK_DOWN:
      if (extended_ui_ && !dropped_) {
        drop();
        return true;
      }
      // With nothing selected, both Down and Up go to the first item. Steps past either end are
      // cut back by select_by_user.
      target = c < 0 ? 0 : c + 1;
      break;
    case VK_UP:
      target = c < 0 ? 0 : c - 1;
      break;
    case VK_PRIOR:
      if (!droplist && !dropped_) return false;
      target = c - 8;
      break;
    case VK_NEXT:
      if (!droplist && !dropped_) return false;
      target = c + 8;
      break;
    case VK_HOME:
      // Where there is an edit, Home and End move its caret and must not change the selection.
      if (!droplist) return false;
      target = 0;
      break;
    case VK_END:
      if (!droplist) return false;
      target = n - 1;
      break;
    default:
      return false;
  }
  select_by_user(target);
  return true;
}

void Combo::paint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(h_, &ps);
  if (!dc) return;
  RECT client;
  GetClientRect(h_, &client);
  bool enabled = IsWindowEnabled(h_);
  // A disabled field asks for the static colours and draws grey text whatever colour the parent
  // chose.
  HBRUSH field_bg = parent_brush(h_, dc, enabled ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC);
  COLORREF ink = enabled ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT);
  FillRect(dc, &client, field_bg);
  RECT edge = client;
  DrawEdge(dc, &edge, EDGE_SUNKEN, BF_RECT);
  RECT b = button_rect();
  draw_button_face(dc, b, dropped_, false);
  RECT arrow = b;
  if (dropped_) OffsetRect(&arrow, 1, 1);
  draw_arrow(dc, arrow, Arrow::Down, enabled);
  // With an edit in the field the edit draws the text, so only the frame and the button are
  // painted here.
  if (!has_edit()) {
    RECT f{3, 3, b.left - 1, client.bottom - 3};
    int i = cur();
    bool highlight = focused_ && !dropped_;
    if (highlight) fill_sys(dc, f, COLOR_HIGHLIGHT);
    if (i >= 0) {
      FontScope fs(dc, font_);
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, highlight ? GetSysColor(COLOR_HIGHLIGHTTEXT) : ink);
      RECT tr = f;
      tr.left += 2;
      std::string t = item_text(i);
      // DT_NOPREFIX shows an ampersand in an item as it is instead of underlining the next letter.
      DrawTextA(dc, t.c_str(), -1, &tr, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
    if (highlight) draw_focus(dc, f);
  }
  EndPaint(h_, &ps);
}

LRESULT Combo::handle(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CREATE: {
      auto* cs = reinterpret_cast<CREATESTRUCTA*>(lp);
      // Has to be saved before layout shrinks the window to the field, after which the original
      // height is gone.
      drop_height_ = cs->cy;
      DWORD st = style();
      if (!edit_class_proc()) {
        WNDCLASSA wc{};
        if (GetClassInfoA(nullptr, WC_EDITA, &wc)) edit_class_proc() = wc.lpfnWndProc;
      }
      if (has_edit()) {
        DWORD es = WS_CHILD | WS_VISIBLE | ((st & CBS_AUTOHSCROLL) ? ES_AUTOHSCROLL : 0) |
                   ((st & CBS_UPPERCASE) ? ES_UPPERCASE : 0) |
                   ((st & CBS_LOWERCASE) ? ES_LOWERCASE : 0) |
                   ((st & WS_DISABLED) ? WS_DISABLED : 0);
        edit_ = CreateWindowExA(0, WC_EDITA, cs->lpszName, es, 0, 0, 1, 1, h_,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(kEditId)),
                                cs->hInstance, nullptr);
        // Returning -1 from WM_CREATE makes the creation of the combo box fail.
        if (!edit_) return -1;
        // Installed only after the class procedure is known, as combo_edit_proc passes messages on
        // to it.
        SetWindowLongPtrA(edit_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&combo_edit_proc));
      }
      // Partial rows are allowed because drop works out a whole number of rows itself. The last
      // creation argument tells the list which combo box it serves.
      DWORD ls = WS_POPUP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_COMBOBOX |
                 LBS_NOINTEGRALHEIGHT | ((st & CBS_SORT) ? LBS_SORT : 0);
      list_ = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kComboListClass, "", ls, 0, 0, 10,
                              10, h_, nullptr, cs->hInstance, h_);
      if (!list_) return -1;
      layout();
      return 0;
    }
    case WM_DESTROY:
      if (list_) DestroyWindow(list_);
      // After this, list() answers CB_ERR instead of sending to a destroyed window.
      list_ = nullptr;
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      paint();
      return 0;
    // Only the edit is moved: calling layout here would force the window back to the field height.
    case WM_SIZE:
      if (edit_) {
        RECT b = button_rect();
        RECT c;
        GetClientRect(h_, &c);
        int eh = text_height();
        int top = std::max<LONG>(3, (c.bottom - eh) / 2);
        MoveWindow(edit_, 4, top, std::max<LONG>(1, b.left - 5),
                   std::min<LONG>(eh, c.bottom - top - 2), TRUE);
      }
      return 0;
    case WM_SETFONT:
      font_ = reinterpret_cast<HFONT>(wp);
      if (edit_) SendMessageA(edit_, WM_SETFONT, wp, lp);
      if (list_) SendMessageA(list_, WM_SETFONT, wp, lp);
      layout();
      if (LOWORD(lp)) InvalidateRect(h_, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(font_);
    case WM_ENABLE:
      if (edit_) EnableWindow(edit_, static_cast<BOOL>(wp));
      // Disabling the box counts as dismissing the list, so the earlier selection comes back.
      if (!wp) close(false);
      InvalidateRect(h_, nullptr, TRUE);
      return 0;
    case WM_GETDLGCODE:
      // While the list is open, Enter and Escape must come here and not to the dialog's default
      // and cancel buttons.
      return DLGC_WANTARROWS | DLGC_WANTCHARS | (dropped_ ? DLGC_WANTALLKEYS : 0);
    case WM_SETFOCUS:
      // The edit takes the focus and selects its text; CBN_SETFOCUS then follows from its
      // EN_SETFOCUS, so it isn't sent here.
      if (edit_) {
        SetFocus(edit_);
        SendMessageA(edit_, EM_SETSEL, 0, -1);
        return 0;
      }
      focused_ = true;
      InvalidateRect(h_, nullptr, FALSE);
      control_got_focus(h_);
      if (IsWindow(h_)) notify(CBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      // The real loss of focus is judged from the edit's EN_KILLFOCUS, because handing the focus
      // on to the edit also brings this message.
      if (edit_) return 0;
      focused_ = false;
      close(false);
      InvalidateRect(h_, nullptr, FALSE);
      if (IsWindow(h_)) notify(CBN_KILLFOCUS);
      return 0;
    case WM_KEYDOWN:
      key(wp, false);
      return 0;
    case WM_SYSKEYDOWN:
      if (key(wp, true)) return 0;
      return DefWindowProcA(h_, msg, wp, lp);
    case WM_CHAR: {
      if (has_edit()) return 0;
      char prefix[2] = {static_cast<char>(wp), 0};
      if (static_cast<unsigned char>(prefix[0]) < 0x20) return 0;
      // The search starts after the current item and wraps round, so pressing the same letter
      // repeatedly steps through the items that begin with it.
      LRESULT i = list(LB_FINDSTRING, static_cast<WPARAM>(cur()), reinterpret_cast<LPARAM>(prefix));
      if (i != LB_ERR) select_by_user(static_cast<int>(i));
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      HWND focus_to = edit_ ? edit_ : h_;
      if (GetFocus() != focus_to) SetFocus(h_);
      if (!IsWindow(h_)) return 0;
      RECT b = button_rect();
      POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
      // Without an edit a click anywhere in the field works the list; with one, only a click on
      // the button does.
      if (!has_edit() || PtInRect(&b, p)) {
        if (dropped_)
          close(true);
        else
          drop();
      }
      return 0;
    }
    case WM_MOUSEWHEEL:
      if (!dropped_) select_by_user(cur() + (static_cast<short>(HIWORD(wp)) > 0 ? -1 : 1));
      return 0;
    case WM_COMMAND:
      if (reinterpret_cast<HWND>(lp) == edit_ && edit_) {
        switch (HIWORD(wp)) {
          case EN_CHANGE:
            if (!updating_edit_) {
              // While the list is open, typing moves its selection to the first item that begins
              // with the text; if none does, the selection stays.
              if (dropped_) {
                char buf[512] = {};
                GetWindowTextA(edit_, buf, sizeof buf);
                LRESULT i =
                    list(LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(buf));
                if (i != LB_ERR) list(LB_SETCURSEL, static_cast<WPARAM>(i));
              }
              notify(CBN_EDITCHANGE);
            }
            break;
          case EN_UPDATE:
            if (!updating_edit_) notify(CBN_EDITUPDATE);
            break;
          case EN_SETFOCUS:
            focused_ = true;
            notify(CBN_SETFOCUS);
            break;
          case EN_KILLFOCUS: {
            HWND to = GetFocus();
            // Focus going to the combo box or its list is still within the control, so it neither
            // closes the list nor notifies the parent.
            if (to != h_ && to != list_) {
              focused_ = false;
              close(false);
              if (IsWindow(h_)) notify(CBN_KILLFOCUS);
            }
            break;
          }
        }
      }
      return 0;
    case WM_SETTEXT:
      if (!edit_) return CB_ERR;
      return SendMessageA(edit_, WM_SETTEXT, wp, lp);
    case WM_GETTEXT: {
      if (edit_) return SendMessageA(edit_, WM_GETTEXT, wp, lp);
      if (!wp || !lp) return 0;
      std::string t = cur() >= 0 ? item_text(cur()) : std::string();
      // One byte of the buffer is kept for the terminator: with wParam 4, "Green" gives "Gre" and
      // 3 is returned.
      size_t n = std::min(t.size(), static_cast<size_t>(wp) - 1);
      std::copy_n(t.data(), n, reinterpret_cast<char*>(lp));
      reinterpret_cast<char*>(lp)[n] = 0;
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
      if (edit_) return SendMessageA(edit_, WM_GETTEXTLENGTH, 0, 0);
      return cur() >= 0 ? static_cast<LRESULT>(item_text(cur()).size()) : 0;
    case WM_CUT:
    case WM_COPY:
    case WM_PASTE:
    case WM_CLEAR:
      return edit_ ? SendMessageA(edit_, msg, wp, lp) : CB_ERR;
    case CB_ADDSTRING: {
      LRESULT r = list(LB_ADDSTRING, 0, lp);
      InvalidateRect(h_, nullptr, FALSE);
      return r;
    }
    case CB_INSERTSTRING: {
      LRESULT r = list(LB_INSERTSTRING, wp, lp);
      InvalidateRect(h_, nullptr, FALSE);
      return r;
    }
    case CB_DELETESTRING: {
      LRESULT r = list(LB_DELETESTRING, wp);
      InvalidateRect(h_, nullptr, FALSE);
      return r;
    }
    case CB_RESETCONTENT:
      list(LB_RESETCONTENT);
      if (edit_) {
        // Emptying the edit this way isn't reported to the parent as CBN_EDITCHANGE.
        updating_edit_ = true;
        SetWindowTextA(edit_, "");
        updating_edit_ = false;
      }
      InvalidateRect(h_, nullptr, FALSE);
      return CB_OKAY;
    case CB_GETCOUNT:
      return list(LB_GETCOUNT);
    case CB_GETCURSEL:
      return list(LB_GETCURSEL);
    // Selections made by the program go straight to the list and past select_by_user, so no
    // CBN_SELCHANGE is sent.
    case CB_SETCURSEL: {
      LRESULT r = list(LB_SETCURSEL, wp);
      show_selection_text();
      return r;
    }
    case CB_SELECTSTRING: {
      LRESULT i = list(LB_FINDSTRING, wp, lp);
      if (i == LB_ERR) return CB_ERR;
      list(LB_SETCURSEL, static_cast<WPARAM>(i));
      show_selection_text();
      return i;
    }
    case CB_GETLBTEXT:
      return list(LB_GETTEXT, wp, lp);
    case CB_GETLBTEXTLEN:
      return list(LB_GETTEXTLEN, wp);
    case CB_FINDSTRING:
      return list(LB_FINDSTRING, wp, lp);
    case CB_FINDSTRINGEXACT:
      return list(LB_FINDSTRINGEXACT, wp, lp);
    case CB_SETITEMDATA:
      return list(LB_SETITEMDATA, wp, lp) == LB_ERR ? CB_ERR : TRUE;
    case CB_GETITEMDATA:
      return list(LB_GETITEMDATA, wp);
    case CB_GETTOPINDEX:
      return list(LB_GETTOPINDEX);
    case CB_SETTOPINDEX:
      return list(LB_SETTOPINDEX, wp);
    case CB_INITSTORAGE:
      return list(LB_INITSTORAGE, wp, lp);
    case CB_LIMITTEXT:
      if (edit_) SendMessageA(edit_, EM_LIMITTEXT, wp, 0);
      return TRUE;
    case CB_GETEDITSEL:
      if (!edit_) return CB_ERR;
      return SendMessageA(edit_, EM_GETSEL, wp, lp);
    case CB_SETEDITSEL:
      if (!edit_) return CB_ERR;
      // Both halves are widened as signed numbers, so 0xFFFF reaches the edit as -1, which
      // EM_SETSEL gives a special meaning, and not as position 65535.
      SendMessageA(edit_, EM_SETSEL,
                   static_cast<WPARAM>(static_cast<int>(static_cast<short>(LOWORD(lp)))),
                   static_cast<LPARAM>(static_cast<short>(HIWORD(lp))));
      return TRUE;
    case CB_SHOWDROPDOWN:
      if (wp)
        drop();
      else
        close(true, false);
      return TRUE;
    case CB_GETDROPPEDSTATE:
      return dropped_;
    case CB_GETDROPPEDCONTROLRECT: {
      if (!lp) return CB_ERR;
      RECT w;
      GetWindowRect(h_, &w);
      // The rectangle starts at the top of the field and covers field and list together, as if the
      // list opened downwards.
      w.right = std::max<LONG>(w.right, w.left + dropped_width_);
      w.bottom = w.top + std::max<LONG>(drop_height_, w.bottom - w.top);
      *reinterpret_cast<RECT*>(lp) = w;
      return TRUE;
    }
    case CB_GETITEMHEIGHT:
      // Index -1 means the field instead of a row. The 6 is added again when setting, so a height
      // of 15 makes a field of 21 and reads back as 15.
      if (static_cast<int>(wp) == -1) return field_height() - 6;
      return list(LB_GETITEMHEIGHT, wp);
    case CB_SETITEMHEIGHT:
      if (static_cast<int>(wp) == -1) {
        field_height_ = LOWORD(lp) + 6;
        layout();
        return 0;
      }
      return list(LB_SETITEMHEIGHT, wp, lp);
    case CB_SETEXTENDEDUI:
      extended_ui_ = wp != 0;
      return CB_OKAY;
    case CB_GETEXTENDEDUI:
      return extended_ui_;
    case CB_GETDROPPEDWIDTH: {
      RECT w;
      GetWindowRect(h_, &w);
      return std::max<LONG>(dropped_width_, w.right - w.left);
    }
    case CB_SETDROPPEDWIDTH:
      dropped_width_ = static_cast<int>(wp);
      return dropped_width_;
    case CB_DIR:
      return CB_ERR;
  }
  // The message number is known only at run time, so it can't be a case label in the switch above.
  if (msg == combo_list_done_message()) {
    close(wp != 0);
    return 0;
  }
  return DefWindowProcA(h_, msg, wp, lp);
}

// The combo box's edit passes the keys that work the list to the combo box.
LRESULT Combo::edit_message(HWND edit, UINT msg, WPARAM wp, LPARAM lp) {
  WNDPROC base = edit_class_proc();
  switch (msg) {
    case WM_KEYDOWN:
      // Enter and Escape go to the list only while it is open. The other keys are always offered,
      // and what key refuses goes on to the edit.
      if (wp == VK_UP || wp == VK_DOWN || wp == VK_F4 || wp == VK_PRIOR || wp == VK_NEXT ||
          ((wp == VK_RETURN || wp == VK_ESCAPE) && dropped_)) {
        if (key(wp, false)) return 0;
      }
      break;
    case WM_SYSKEYDOWN:
      if (key(wp, true)) return 0;
      break;
    case WM_CHAR:
      // The character follows its key-down, which may just have closed the list; it is dropped so
      // that the edit doesn't act on it as well.
      if ((wp == '\r' || wp == 0x1B) && !dropped_) return 0;
      break;
    case WM_GETDLGCODE:
      return CallWindowProcA(base, edit, msg, wp, lp) | (dropped_ ? DLGC_WANTALLKEYS : 0);
  }
  return CallWindowProcA(base, edit, msg, wp, lp);
}

LRESULT CALLBACK combo_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  auto* c = state_of<Combo>(h);
  if (msg == WM_NCCREATE) {
    // The object's pointer is kept in the window's extra bytes at offset 0, where later messages
    // find it.
    if (!c) SetWindowLongPtrA(h, 0, reinterpret_cast<LONG_PTR>(new Combo(h)));
    // A combo box's scroll bars are its list's: the box itself has none beside it.
    const LONG st = GetWindowLongA(h, GWL_STYLE);
    if (st & (WS_VSCROLL | WS_HSCROLL))
      SetWindowLongA(h, GWL_STYLE, st & ~(WS_VSCROLL | WS_HSCROLL));
    return DefWindowProcA(h, msg, wp, lp);
  }
  if (!c) return DefWindowProcA(h, msg, wp, lp);
  if (msg == WM_NCDESTROY) {
    delete c;
    // Cleared so that a message arriving after this one takes the default path instead of using
    // the deleted object.
    SetWindowLongPtrA(h, 0, 0);
    return DefWindowProcA(h, msg, wp, lp);
  }
  return c->handle(msg, wp, lp);
}

LRESULT CALLBACK combo_edit_proc(HWND edit, UINT msg, WPARAM wp, LPARAM lp) {
  HWND combo = GetParent(edit);
  auto* c = combo ? state_of<Combo>(combo) : nullptr;
  // The parent is expected to be a combo box, and the id confirms that this is its own edit.
  // Otherwise the message goes to the edit class directly, or to the default procedure if that
  // class was never looked up.
  if (c && GetDlgCtrlID(edit) == kEditId) return c->edit_message(edit, msg, wp, lp);
  WNDPROC base = edit_class_proc();
  return base ? CallWindowProcA(base, edit, msg, wp, lp) : DefWindowProcA(edit, msg, wp, lp);
}

}  // namespace

void register_combobox_class() {
  register_control_class(WC_COMBOBOXA, combo_proc, CS_DBLCLKS | CS_PARENTDC);
}

}  // namespace w32::controls
