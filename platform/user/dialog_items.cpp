/*
 * The dialog-item helpers: texts and integers of controls by id, check boxes and radio groups
 * by id, messages to a control by id.
 *
 * GetDlgItemInt accepts what a user can type as a number: blanks around it, a sign when asked
 * for one, and decimal digits that fit; anything else is reported as not translated.
 */
#include <cctype>
#include <climits>
#include <cstdio>
#include <string>

#include "w32/kernel.h"
#include "w32/user.h"

// Each call looks its control up afresh by id, and nothing is remembered between calls. A missing
// control gives 0 or FALSE, while CheckRadioButton skips gaps in its id range. Integers travel as
// the control's text: SetDlgItemInt formats and hands over to SetDlgItemTextA, and GetDlgItemInt
// parses what the window holds.
UINT GetDlgItemTextA(HWND dlg, int id, LPSTR buf, int max) {
  if (!buf || max <= 0) return 0;
  buf[0] = 0;
  HWND h = GetDlgItem(dlg, id);
  if (!h) return 0;
  return static_cast<UINT>(GetWindowTextA(h, buf, max));
}

BOOL SetDlgItemTextA(HWND dlg, int id, LPCSTR text) {
  HWND h = GetDlgItem(dlg, id);
  if (!h) return FALSE;
  return SetWindowTextA(h, text);
}

// Zero is also a valid number, so only `translated` tells a typed 0 from a failure; it starts
// FALSE to cover the early returns.
UINT GetDlgItemInt(HWND dlg, int id, BOOL* translated, BOOL is_signed) {
  if (translated) *translated = FALSE;
  HWND h = GetDlgItem(dlg, id);
  if (!h) return 0;
  int n = GetWindowTextLengthA(h);
  std::string s(static_cast<size_t>(n) + 1, '\0');
  GetWindowTextA(h, s.data(), n + 1);
  s.resize(static_cast<size_t>(n));
  size_t i = 0;
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  bool negative = false;
  // For an unsigned read the sign stays unconsumed, so "-5" yields no digits and fails.
  if (i < s.size() && (s[i] == '-' || s[i] == '+') && is_signed) {
    negative = s[i] == '-';
    ++i;
  }
  size_t digits = i;
  unsigned long long value = 0;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
    value = value * 10 + static_cast<unsigned>(s[i] - '0');
    // Checking after each digit keeps the 64-bit value from wrapping, however long the text.
    if (value > 0xFFFFFFFFull) return 0;
    ++i;
  }
  if (i == digits) return 0;
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  if (i != s.size()) return 0;
  if (is_signed) {
    // The negative range reaches one further: "-2147483648" passes, "2147483648" fails when
    // signed.
    if (negative ? value > static_cast<unsigned long long>(INT_MAX) + 1 : value > INT_MAX) return 0;
    if (translated) *translated = TRUE;
    // Negated in 64 bits because 2147483648 does not fit an int; -5 returns as 0xFFFFFFFB.
    long long v = negative ? -static_cast<long long>(value) : static_cast<long long>(value);
    return static_cast<UINT>(static_cast<int>(v));
  }
  if (translated) *translated = TRUE;
  return static_cast<UINT>(value);
}

BOOL SetDlgItemInt(HWND dlg, int id, UINT value, BOOL is_signed) {
  char buf[16];
  if (is_signed)
    std::snprintf(buf, sizeof buf, "%d", static_cast<int>(value));
  else
    std::snprintf(buf, sizeof buf, "%u", value);
  return SetDlgItemTextA(dlg, id, buf);
}

BOOL CheckDlgButton(HWND dlg, int id, UINT check) {
  HWND h = GetDlgItem(dlg, id);
  if (!h) return FALSE;
  SendMessageA(h, BM_SETCHECK, check, 0);
  return TRUE;
}

UINT IsDlgButtonChecked(HWND dlg, int id) {
  HWND h = GetDlgItem(dlg, id);
  // A missing control reads the same as BST_UNCHECKED.
  return h ? static_cast<UINT>(SendMessageA(h, BM_GETCHECK, 0, 0)) : 0;
}

// Both ends are included; a `check` outside the range clears the whole group.
BOOL CheckRadioButton(HWND dlg, int first, int last, int check) {
  bool any = false;
  for (int id = first; id <= last; ++id) {
    HWND h = GetDlgItem(dlg, id);
    if (!h) continue;
    any = true;
    SendMessageA(h, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  return any ? TRUE : FALSE;
}

LRESULT SendDlgItemMessageA(HWND dlg, int id, UINT msg, WPARAM wp, LPARAM lp) {
  HWND h = GetDlgItem(dlg, id);
  return h ? SendMessageA(h, msg, wp, lp) : 0;
}
