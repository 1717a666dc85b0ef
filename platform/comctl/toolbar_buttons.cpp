/*
 * The toolbar's button records: TBBUTTONs read in the size the caller declared and written
 * back, the state bits with the rule of check groups, the texts of buttons and the string
 * pool, bitmaps added the old way into an image list of the toolbar's own, and TBBUTTONINFO.
 */
#include <algorithm>
#include <cstring>

#include "comctl/toolbar.h"
#include "w32/resources.h"

namespace w32::comctl::toolbar {

namespace {

// iString is an index into the string pool, or the text itself.
std::string button_text(const State& s, INT_PTR str) {
  // -1 means no text at all, so it has to be ruled out before the pointer case at the end, which
  // takes the other negative values.
  if (str == -1) return {};
  // Values below 0x10000 are pool indexes. One past the end gives an empty text: with two strings
  // in the pool, index 3 yields "".
  if (str >= 0 && str < 0x10000) {
    return static_cast<size_t>(str) < s.strings.size() ? s.strings[static_cast<size_t>(str)]
                                                       : std::string();
  }
  // The characters are copied into the returned string, so the button does not depend on the
  // caller's buffer afterwards.
  return reinterpret_cast<const char*>(str);
}

// Checking one button of a check group clears the others of its run.
void check_in_group(State& s, int i) {
  // TBSTYLE_CHECKGROUP combines two style bits, so the whole mask is compared; a plain check
  // button has only one of them and must not count as a member.
  auto in_group = [&](int k) {
    const Button& b = s.buttons[static_cast<size_t>(k)];
    return (b.style & TBSTYLE_CHECKGROUP) == TBSTYLE_CHECKGROUP && !(b.style & TBSTYLE_SEP);
  };
  if (!in_group(i)) return;
  // Each walk stops at the first button outside the group, which is how neighbouring groups stay
  // apart: with members at 0, 1, 3 and 4 and a separator at 2, checking 4 clears only 3.
  for (int k = i - 1; k >= 0 && in_group(k); --k) {
    s.buttons[static_cast<size_t>(k)].state &= ~TBSTATE_CHECKED;
    invalidate_button(s, k);
  }
  for (int k = i + 1; k < static_cast<int>(s.buttons.size()) && in_group(k); ++k) {
    s.buttons[static_cast<size_t>(k)].state &= ~TBSTATE_CHECKED;
    invalidate_button(s, k);
  }
}

// The list is created on first use with the bitmap size set at that moment. It becomes the
// toolbar's normal list only if none is set yet.
HIMAGELIST bitmap_list(State& s) {
  if (!s.own_images)
    s.own_images = ImageList_Create(s.bitmap_cx, s.bitmap_cy, ILC_MASK | ILC_COLOR32, 4, 4);
  if (!s.images) s.images = s.own_images;
  return s.own_images;
}

int button_by_info(const State& s, WPARAM w, const TBBUTTONINFOA* info) {
  if (!info) return -1;
  // w is unsigned, so a negative index arrives as a huge value and fails the same bounds check.
  if (info->dwMask & TBIF_BYINDEX) return w < s.buttons.size() ? static_cast<int>(w) : -1;
  return index_of(s, static_cast<int>(w));
}

}  // namespace

// The text is looked up here, once, so an index must already be in the pool when the button is
// read. The raw iString is kept as well, for to_tbbutton to hand back.
Button from_tbbutton(const State& s, const TBBUTTON& t) {
  Button b;
  b.image = t.iBitmap;
  b.command = t.idCommand;
  b.state = t.fsState;
  b.style = t.fsStyle;
  b.data = t.dwData;
  b.string = t.iString;
  b.text = button_text(s, t.iString);
  return b;
}

TBBUTTON to_tbbutton(const Button& b) {
  TBBUTTON t{};
  t.iBitmap = b.image;
  t.idCommand = b.command;
  t.fsState = b.state;
  t.fsStyle = b.style;
  t.dwData = b.data;
  t.iString = b.string;
  return t;
}

// TBBUTTONs come in the size the caller declared with TB_BUTTONSTRUCTSIZE.
TBBUTTON read_tbbutton(const State& s, const void* base, size_t i) {
  TBBUTTON t{};
  // The caller's size is the stride, but no more than our own structure is copied. With 16 bytes
  // declared, record 2 starts at offset 32 and the fields beyond its 16 bytes stay zero.
  size_t n = std::min<size_t>(s.struct_size, sizeof t);
  std::memcpy(&t, static_cast<const uint8_t*>(base) + i * s.struct_size, n);
  return t;
}

void invalidate_button(State& s, int i) {
  if (i >= 0 && i < static_cast<int>(s.buttons.size()))
    InvalidateRect(s.hwnd, &s.buttons[static_cast<size_t>(i)].rect, TRUE);
}

LRESULT set_flag(State& s, int command, BYTE flag, bool on) {
  int i = index_of(s, command);
  if (i < 0) return FALSE;
  Button& b = s.buttons[static_cast<size_t>(i)];
  BYTE before = b.state;
  if (on)
    b.state |= flag;
  else
    b.state &= ~flag;
  // Only the neighbours are cleared, so the bit just set on this button survives.
  if (flag == TBSTATE_CHECKED && on) check_in_group(s, i);
  // Disabling the button held down also ends the press; on_mouse then finds no pressed button on
  // release and sends no click.
  if (flag == TBSTATE_ENABLED && !on && s.pressed == i) {
    s.pressed = -1;
    b.state &= ~TBSTATE_PRESSED;
  }
  // Hiding or showing moves other buttons, so everything is placed again: 0x04 to 0x0C differs in
  // 0x08, the hidden bit. Other changes repaint this button alone, and no change repaints nothing.
  if ((before ^ b.state) & TBSTATE_HIDDEN)
    relayout(s);
  else if (before != b.state)
    invalidate_button(s, i);
  return TRUE;
}

LRESULT get_flag(const State& s, int command, BYTE flag) {
  int i = index_of(s, command);
  if (i < 0) return 0;
  return (s.buttons[static_cast<size_t>(i)].state & flag) ? TRUE : FALSE;
}

// Bitmaps added the old way: the button-face grey of such strips is their background.
int add_bitmap(State& s, HINSTANCE inst, UINT_PTR id) {
  if (inst == HINST_COMMCTRL) return -1;
  // Without a module, id is itself a bitmap handle and still belongs to the caller, so only a
  // bitmap loaded here is deleted below.
  HBITMAP bm = inst ? LoadBitmapA(inst, MAKEINTRESOURCEA(id)) : reinterpret_cast<HBITMAP>(id);
  if (!bm) return -1;
  int first = ImageList_AddMasked(bitmap_list(s), bm, RGB(192, 192, 192));
  if (inst) DeleteObject(bm);
  return first;
}

LRESULT add_strings(State& s, WPARAM w, LPARAM l) {
  // Strings are only appended, so earlier indexes stay valid and the result is the index of the
  // first new one.
  int first = static_cast<int>(s.strings.size());
  if (w) {
    char buf[1024];
    int n = LoadStringA(reinterpret_cast<HINSTANCE>(w), static_cast<UINT>(l), buf, sizeof buf);
    if (n <= 0) return -1;
    // Each item begins with a separator character of the resource's own choosing.
    char sep = buf[0];
    std::string cur;
    // For "/New//Open" this stores "New", an empty string and "Open"; the empty item is kept so
    // that later ones hold their index.
    for (int i = 1; i < n; ++i) {
      if (buf[i] == sep) {
        if (cur.empty() && i + 1 < n && buf[i + 1] == sep) break;
        s.strings.push_back(cur);
        cur.clear();
      } else {
        cur += buf[i];
      }
    }
    // The last item need not be followed by a separator.
    if (!cur.empty()) s.strings.push_back(cur);
  } else {
    const char* p = reinterpret_cast<const char*>(l);
    if (!p) return -1;
    // The strings lie end to end, each with its own terminator, and an empty one ends the list.
    while (*p) {
      s.strings.emplace_back(p);
      p += std::strlen(p) + 1;
    }
  }
  return first;
}

LRESULT get_button_info(State& s, WPARAM w, TBBUTTONINFOA* info) {
  int i = button_by_info(s, w, info);
  if (i < 0) return -1;
  const Button& b = s.buttons[static_cast<size_t>(i)];
  if (info->dwMask & TBIF_COMMAND) info->idCommand = b.command;
  if (info->dwMask & TBIF_IMAGE) info->iImage = b.image;
  if (info->dwMask & TBIF_STATE) info->fsState = b.state;
  if (info->dwMask & TBIF_STYLE) info->fsStyle = b.style;
  if (info->dwMask & TBIF_LPARAM) info->lParam = b.data;
  // This is the width as laid out, not cx, which is 0 for a button using the toolbar's width.
  if (info->dwMask & TBIF_SIZE) info->cx = static_cast<WORD>(b.rect.right - b.rect.left);
  if ((info->dwMask & TBIF_TEXT) && info->pszText && info->cchText > 0) {
    // cchText includes the terminator, so a buffer of 4 receives "Ope" from "Open".
    size_t n = std::min<size_t>(b.text.size(), static_cast<size_t>(info->cchText - 1));
    std::memcpy(info->pszText, b.text.data(), n);
    info->pszText[n] = 0;
  }
  return i;
}

LRESULT set_button_info(State& s, WPARAM w, const TBBUTTONINFOA* info) {
  int i = button_by_info(s, w, info);
  if (i < 0) return FALSE;
  Button& b = s.buttons[static_cast<size_t>(i)];
  if (info->dwMask & TBIF_COMMAND) b.command = info->idCommand;
  if (info->dwMask & TBIF_IMAGE) b.image = info->iImage;
  if (info->dwMask & TBIF_STATE) b.state = info->fsState;
  if (info->dwMask & TBIF_STYLE) b.style = info->fsStyle;
  if (info->dwMask & TBIF_LPARAM) b.data = info->lParam;
  if (info->dwMask & TBIF_SIZE) b.cx = info->cx;
  if (info->dwMask & TBIF_TEXT) b.text = info->pszText ? info->pszText : "";
  // Text, style, width and the hidden bit can all affect placement, so the whole bar is laid out
  // again, which also repaints it.
  relayout(s);
  return TRUE;
}

}  // namespace w32::comctl::toolbar
