/*
 * The up-down control ("msctls_updown32"): two arrow buttons stepping a position within a
 * range, shown in a buddy window (usually an edit) with UDS_SETBUDDYINT.
 *
 * Each step reads the buddy's number first (the user may have typed one), then tells the
 * parent with UDN_DELTAPOS, carrying the position before the step and the proposed change;
 * a nonzero answer cancels the step. Only then does the position move, the buddy show it, and
 * the parent get WM_VSCROLL (WM_HSCROLL for UDS_HORZ) with SB_THUMBPOSITION. Holding an arrow
 * repeats the step on the control's timer, growing as the acceleration table says for the
 * time held. The default range is the platform's: 100 down to 0.
 */
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "comctl/updown.h"
#include "user/internal.h"
#include "w32/clock.h"
#include "w32/commctrl.h"
#include "w32/user.h"
#include "w32/user_draw.h"

namespace w32::comctl {
namespace {

// Each control is an UpDown object hung on its window by updown_proc, which creates it on
// WM_NCCREATE and deletes it on WM_NCDESTROY; handle answers the messages between. Mouse presses,
// timer ticks and arrow keys, those of the buddy included, end in step, which works out the change
// from the range's direction and the time held. With UDS_ARROWKEYS the buddy is subclassed by
// buddy_proc, which finds its way back through two window properties. set_buddy attaches and
// detaches, and WM_DESTROY uses it to detach before the object goes away.
constexpr UINT_PTR kRepeatTimer = 1;
constexpr UINT kFirstRepeatMs = 500;
constexpr UINT kRepeatMs = 100;
constexpr const char* kBuddyProp = "W32UpDownBuddyProc";
constexpr const char* kOwnerProp = "W32UpDownOfBuddy";

class UpDown {
 public:
  explicit UpDown(HWND h) : h_(h) {}
  LRESULT handle(UINT msg, WPARAM wp, LPARAM lp);
  // A key from the buddy (UDS_ARROWKEYS); true when it was an arrow.
  bool buddy_key(WPARAM vk);

 private:
  DWORD style() const { return static_cast<DWORD>(GetWindowLongA(h_, GWL_STYLE)); }
  bool horizontal() const { return (style() & UDS_HORZ) != 0; }
  // The minimum may be larger than the maximum, which reverses the control, so comparisons and
  // clamps go through these two and not through min_ and max_.
  int lowest() const { return std::min(min_, max_); }
  int highest() const { return std::max(min_, max_); }
  bool in_range(int v) const { return v >= lowest() && v <= highest(); }
  std::string format(int v) const;
  bool parse(const std::string& s, int* out) const;
  bool read_buddy(int* out) const;
  void show_in_buddy();
  void set_buddy(HWND b);
  void step(int direction);
  int increment() const;
  void paint();
  void press(int part);
  void release();

  HWND h_;
  HWND buddy_ = nullptr;
  int min_ = 100, max_ = 0;  // the platform's default range
  int pos_ = 0;
  int base_ = 10;
  // Pairs of seconds held and step size; increment takes the last pair whose time has come, so
  // entries belong in ascending order of time.
  std::vector<UDACCEL> accel_{{0, 1}, {2, 5}, {5, 20}};
  int pressed_ = 0;  // +1 the arrow towards the maximum, -1 the other
  uint64_t pressed_since_ = 0;
};

// Hexadecimal shows the low 16 bits in four digits, so 255 becomes 0x00FF and -1 becomes 0xFFFF.
std::string UpDown::format(int v) const {
  char buf[32];
  if (base_ == 16) {
    std::snprintf(buf, sizeof buf, "0x%04X", static_cast<unsigned>(v) & 0xFFFF);
    return buf;
  }
  std::snprintf(buf, sizeof buf, "%d", v);
  std::string digits = buf;
  if (style() & UDS_NOTHOUSANDS) return digits;
  // Thousands separators, as the platform writes them unless told not to.
  bool negative = !digits.empty() && digits[0] == '-';
  std::string body = negative ? digits.substr(1) : digits;
  std::string out;
  // A comma goes in where the digits left are a multiple of three: 1234567 has six left at i = 1
  // and three at i = 4, giving 1,234,567. The sign is held back, or -100 would become -,100.
  for (size_t i = 0; i < body.size(); ++i) {
    if (i && (body.size() - i) % 3 == 0) out.push_back(',');
    out.push_back(body[i]);
  }
  return negative ? "-" + out : out;
}

// Drops the separators format puts in, then demands that the whole text be a number: 1,234 gives
// 1234, while 12a or an empty text fails and leaves out untouched.
bool UpDown::parse(const std::string& text, int* out) const {
  std::string s;
  for (char c : text)
    if (c != ',' && c != ' ') s.push_back(c);
  if (s.empty()) return false;
  char* end = nullptr;
  long v = base_ == 16 ? std::strtol(s.c_str(), &end, 16) : std::strtol(s.c_str(), &end, 10);
  if (!end || *end || end == s.c_str()) return false;
  *out = static_cast<int>(v);
  return true;
}

// Fails without a live buddy, for text that is no number and for a number outside the range; the
// callers then keep pos_ as it was.
bool UpDown::read_buddy(int* out) const {
  if (!buddy_ || !IsWindow(buddy_)) return false;
  char buf[64] = {};
  GetWindowTextA(buddy_, buf, sizeof buf);
  int v;
  if (!parse(buf, &v) || !in_range(v)) return false;
  *out = v;
  return true;
}

void UpDown::show_in_buddy() {
  if (!(style() & UDS_SETBUDDYINT) || !buddy_ || !IsWindow(buddy_)) return;
  SetWindowTextA(buddy_, format(pos_).c_str());
}

LRESULT CALLBACK buddy_proc(HWND b, UINT msg, WPARAM wp, LPARAM lp) {
  // Both properties are read before WM_NCDESTROY removes them, because the old procedure still has
  // to receive that message.
  auto old = reinterpret_cast<WNDPROC>(GetPropA(b, kBuddyProp));
  HWND owner = static_cast<HWND>(GetPropA(b, kOwnerProp));
  if (msg == WM_KEYDOWN && (wp == VK_UP || wp == VK_DOWN) && owner && IsWindow(owner)) {
    if (auto* u = w32::controls::state_of<UpDown>(owner); u && u->buddy_key(wp)) return 0;
  }
  if (msg == WM_NCDESTROY) {
    RemovePropA(b, kBuddyProp);
    RemovePropA(b, kOwnerProp);
    if (old) SetWindowLongPtrA(b, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
  }
  return old ? CallWindowProcA(old, b, msg, wp, lp) : DefWindowProcA(b, msg, wp, lp);
}

void UpDown::set_buddy(HWND b) {
  if (buddy_ && IsWindow(buddy_) && GetPropA(buddy_, kOwnerProp) == h_) {
    auto old = reinterpret_cast<WNDPROC>(GetPropA(buddy_, kBuddyProp));
    // The old procedure goes back only while buddy_proc is the outermost one; otherwise this would
    // throw out a procedure installed on top of it.
    if (old && reinterpret_cast<WNDPROC>(GetWindowLongPtrA(buddy_, GWLP_WNDPROC)) == buddy_proc)
      SetWindowLongPtrA(buddy_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
    RemovePropA(buddy_, kBuddyProp);
    RemovePropA(buddy_, kOwnerProp);
  }
  buddy_ = IsWindow(b) ? b : nullptr;
  if (!buddy_) return;
  // A second hook would save buddy_proc as the old procedure, and it would then call itself
  // without end.
  if ((style() & UDS_ARROWKEYS) && !GetPropA(buddy_, kBuddyProp)) {
    SetPropA(buddy_, kOwnerProp, h_);
    SetPropA(buddy_, kBuddyProp, reinterpret_cast<HANDLE>(GetWindowLongPtrA(buddy_, GWLP_WNDPROC)));
    SetWindowLongPtrA(buddy_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(buddy_proc));
  }
  // Aligned: the control takes the buddy's side and the buddy makes room for it.
  if ((style() & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT)) && GetParent(buddy_) == GetParent(h_)) {
    RECT br, ur;
    GetWindowRect(buddy_, &br);
    GetWindowRect(h_, &ur);
    POINT tl{br.left, br.top};
    ScreenToClient(GetParent(h_), &tl);
    int bw = br.right - br.left, bh = br.bottom - br.top, uw = ur.right - ur.left;
    // A buddy 100 wide and a control 16 wide give left = 84. Right-aligned, the buddy keeps its
    // place and the control starts 84 further on; left-aligned, the control takes the buddy's
    // corner and the buddy starts 16 further on.
    int left = std::max(1, bw - uw);
    if (style() & UDS_ALIGNRIGHT) {
      MoveWindow(buddy_, tl.x, tl.y, left, bh, TRUE);
      MoveWindow(h_, tl.x + left, tl.y, uw, bh, TRUE);
    } else {
      MoveWindow(h_, tl.x, tl.y, uw, bh, TRUE);
      MoveWindow(buddy_, tl.x + uw, tl.y, left, bh, TRUE);
    }
  }
  show_in_buddy();
}

// A key pressed while no arrow is held down counts as held for no time. With the default table, an
// arrow held for 2500 ms has passed 0 and 2 seconds but not 5, so the step is 5.
int UpDown::increment() const {
  uint64_t held = pressed_ ? w32::clock::now_ms() - pressed_since_ : 0;
  int inc = accel_.empty() ? 1 : static_cast<int>(accel_.front().nInc);
  for (const UDACCEL& a : accel_)
    if (static_cast<uint64_t>(a.nSec) * 1000 <= held) inc = static_cast<int>(a.nInc);
  return inc;
}

void UpDown::step(int direction) {
  if (!IsWindowEnabled(h_)) return;
  int current;
  if ((style() & UDS_SETBUDDYINT) && read_buddy(&current)) pos_ = current;
  // Direction +1 means towards max_. In the default range from 100 to 0 that makes the delta
  // negative, so one click on the up arrow takes 50 to 49.
  int delta = increment() * direction * (max_ >= min_ ? 1 : -1);
  HWND parent = GetParent(h_);
  NMUPDOWN nm{};
  nm.hdr.hwndFrom = h_;
  nm.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(h_));
  nm.hdr.code = UDN_DELTAPOS;
  nm.iPos = pos_;
  nm.iDelta = delta;
  if (parent && SendMessageA(parent, WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm)))
    return;
  if (!IsWindow(h_)) return;
  // iDelta is read back because the parent may have changed it in its handler. The sum is 64-bit
  // so that it cannot overflow before the range check.
  long long next = static_cast<long long>(pos_) + nm.iDelta;
  // Wrapping lands on the other end and drops the excess: in a range of 0 to 10, 8 plus 5 gives 0
  // with UDS_WRAP and 10 without.
  if (next > highest()) next = (style() & UDS_WRAP) ? lowest() : highest();
  if (next < lowest()) next = (style() & UDS_WRAP) ? highest() : lowest();
  pos_ = static_cast<int>(next);
  show_in_buddy();
  if (parent)
    SendMessageA(parent, horizontal() ? WM_HSCROLL : WM_VSCROLL,
                 MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(pos_)),
                 reinterpret_cast<LPARAM>(h_));
}

bool UpDown::buddy_key(WPARAM vk) {
  if (vk != VK_UP && vk != VK_DOWN) return false;
  step(vk == VK_UP ? 1 : -1);
  return true;
}

void UpDown::press(int part) {
  pressed_ = part;
  pressed_since_ = w32::clock::now_ms();
  SetCapture(h_);
  InvalidateRect(h_, nullptr, FALSE);
  step(part);
  // The parent's handlers run inside step and may have ended the press, for example by taking the
  // capture; then no repeat may start.
  if (IsWindow(h_) && pressed_) SetTimer(h_, kRepeatTimer, kFirstRepeatMs, nullptr);
}

void UpDown::release() {
  if (!pressed_) return;
  // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once; that handler then finds
  // no press and does nothing.
  pressed_ = 0;
  KillTimer(h_, kRepeatTimer);
  if (GetCapture() == h_) ReleaseCapture();
  InvalidateRect(h_, nullptr, FALSE);
  if (HWND parent = GetParent(h_))
    SendMessageA(parent, horizontal() ? WM_HSCROLL : WM_VSCROLL,
                 MAKEWPARAM(SB_ENDSCROLL, static_cast<WORD>(pos_)), reinterpret_cast<LPARAM>(h_));
}

void UpDown::paint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(h_, &ps);
  if (!dc) return;
  RECT c;
  GetClientRect(h_, &c);
  bool enabled = IsWindowEnabled(h_);
  RECT first = c, second = c;  // towards the maximum: up, or right
  if (horizontal()) {
    first.left = c.right / 2;
    second.right = c.right / 2;
  } else {
    first.bottom = c.bottom / 2;
    second.top = c.bottom / 2;
  }
  using w32::controls::Arrow;
  auto button = [&](RECT r, Arrow a, bool pushed) {
    w32::controls::draw_button_face(dc, r, pushed, false);
    if (pushed) OffsetRect(&r, 1, 1);
    w32::controls::draw_arrow(dc, r, a, enabled);
  };
  button(first, horizontal() ? Arrow::Right : Arrow::Up, pressed_ > 0);
  button(second, horizontal() ? Arrow::Left : Arrow::Down, pressed_ < 0);
  EndPaint(h_, &ps);
}

LRESULT UpDown::handle(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CREATE:
      if (style() & UDS_AUTOBUDDY) set_buddy(GetWindow(h_, GW_HWNDNEXT));
      return 0;
    // The buddy can outlive this control, so it gets its own procedure back here.
    case WM_DESTROY:
      release();
      set_buddy(nullptr);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      paint();
      return 0;
    case WM_ENABLE:
      if (!wp) release();
      InvalidateRect(h_, nullptr, FALSE);
      return 0;
    // The class has CS_DBLCLKS, so the second of two quick clicks arrives as a double click;
    // without the second case that step would be lost.
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if (!IsWindowEnabled(h_)) return 0;
      RECT c;
      GetClientRect(h_, &c);
      POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
      press(horizontal() ? (p.x >= c.right / 2 ? 1 : -1) : (p.y < c.bottom / 2 ? 1 : -1));
      return 0;
    }
    case WM_LBUTTONUP:
      release();
      return 0;
    case WM_CAPTURECHANGED:
      // Once another window has the capture no WM_LBUTTONUP comes here, and the timer would go on
      // stepping.
      if (pressed_ && reinterpret_cast<HWND>(lp) != h_) {
        pressed_ = 0;
        KillTimer(h_, kRepeatTimer);
        InvalidateRect(h_, nullptr, FALSE);
      }
      return 0;
    case WM_TIMER:
      if (wp == kRepeatTimer && pressed_) {
        // Setting the same timer id again replaces the longer first interval, so steps come at
        // about 0, 500, 600 and 700 ms. This is done before step, so that a press ended inside
        // step leaves the timer killed.
        SetTimer(h_, kRepeatTimer, kRepeatMs, nullptr);
        step(pressed_);
      }
      return 0;
    case WM_KEYDOWN:
      if ((style() & UDS_ARROWKEYS) && (wp == VK_UP || wp == VK_DOWN)) step(wp == VK_UP ? 1 : -1);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS;
    case UDM_SETRANGE:
      max_ = static_cast<short>(LOWORD(lp));
      min_ = static_cast<short>(HIWORD(lp));
      pos_ = std::clamp(pos_, lowest(), highest());
      return 0;
    case UDM_GETRANGE:
      return MAKELRESULT(static_cast<WORD>(max_), static_cast<WORD>(min_));
    case UDM_SETRANGE32:
      min_ = static_cast<int>(wp);
      max_ = static_cast<int>(lp);
      pos_ = std::clamp(pos_, lowest(), highest());
      return 0;
    case UDM_GETRANGE32:
      if (wp) *reinterpret_cast<int*>(wp) = min_;
      if (lp) *reinterpret_cast<int*>(lp) = max_;
      return 0;
    case UDM_SETPOS:
    case UDM_SETPOS32: {
      int old = pos_;
      int v = msg == UDM_SETPOS ? static_cast<short>(LOWORD(lp)) : static_cast<int>(lp);
      pos_ = std::clamp(v, lowest(), highest());
      show_in_buddy();
      return msg == UDM_SETPOS ? static_cast<LRESULT>(static_cast<WORD>(old)) : old;
    }
    // A high word of 1 says that the buddy's text could not be used; the low word is then the last
    // known position.
    case UDM_GETPOS: {
      bool error = false;
      if (style() & UDS_SETBUDDYINT) {
        int v;
        if (read_buddy(&v))
          pos_ = v;
        else
          error = true;
      }
      return MAKELRESULT(static_cast<WORD>(pos_), error ? 1 : 0);
    }
    case UDM_GETPOS32: {
      bool error = false;
      if (style() & UDS_SETBUDDYINT) {
        int v;
        if (read_buddy(&v))
          pos_ = v;
        else
          error = true;
      }
      if (lp) *reinterpret_cast<BOOL*>(lp) = error ? TRUE : FALSE;
      return pos_;
    }
    case UDM_SETBUDDY: {
      HWND old = buddy_;
      set_buddy(reinterpret_cast<HWND>(wp));
      return reinterpret_cast<LRESULT>(old);
    }
    case UDM_GETBUDDY:
      return reinterpret_cast<LRESULT>(buddy_);
    case UDM_SETACCEL: {
      // An empty table is refused, so accel_ keeps at least one entry.
      if (!lp || wp == 0) return FALSE;
      auto* a = reinterpret_cast<const UDACCEL*>(lp);
      accel_.assign(a, a + wp);
      return TRUE;
    }
    case UDM_GETACCEL: {
      if (lp && wp) {
        size_t n = std::min<size_t>(static_cast<size_t>(wp), accel_.size());
        std::copy_n(accel_.begin(), n, reinterpret_cast<UDACCEL*>(lp));
      }
      return static_cast<LRESULT>(accel_.size());
    }
    case UDM_SETBASE: {
      if (wp != 10 && wp != 16) return 0;
      int old = base_;
      base_ = static_cast<int>(wp);
      show_in_buddy();
      return old;
    }
    case UDM_GETBASE:
      return base_;
  }
  return DefWindowProcA(h_, msg, wp, lp);
}

LRESULT CALLBACK updown_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  auto* u = w32::controls::state_of<UpDown>(h);
  if (msg == WM_NCCREATE) {
    if (!u) SetWindowLongPtrA(h, 0, reinterpret_cast<LONG_PTR>(new UpDown(h)));
    return DefWindowProcA(h, msg, wp, lp);
  }
  // Messages that arrive before WM_NCCREATE or after WM_NCDESTROY have no object and get the
  // default handling.
  if (!u) return DefWindowProcA(h, msg, wp, lp);
  if (msg == WM_NCDESTROY) {
    delete u;
    SetWindowLongPtrA(h, 0, 0);
    return DefWindowProcA(h, msg, wp, lp);
  }
  return u->handle(msg, wp, lp);
}

}  // namespace

void register_updown_class() {
  w32::controls::register_control_class(UPDOWN_CLASSA, updown_proc,
                                        CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);
}

}  // namespace w32::comctl

HWND CreateUpDownControl(DWORD style, int x, int y, int cx, int cy, HWND parent, int id,
                         HINSTANCE inst, HWND buddy, int upper, int lower, int pos) {
  HWND h = CreateWindowExA(0, UPDOWN_CLASSA, "", style, x, y, cx, cy, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), inst, nullptr);
  if (!h) return nullptr;
  // The range goes first because UDM_SETPOS clamps to it: with the default of 100 to 0, a position
  // of 300 would be cut to 100. The buddy comes last, so that set_buddy shows the final position
  // in it. A null buddy is not sent, as that would detach one found through UDS_AUTOBUDDY.
  SendMessageA(h, UDM_SETRANGE, 0, MAKELPARAM(upper, lower));
  SendMessageA(h, UDM_SETPOS, 0, MAKELPARAM(pos, 0));
  if (buddy) SendMessageA(h, UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy), 0);
  return h;
}
