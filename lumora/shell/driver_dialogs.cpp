/*
 * Finding and adjusting the driver's dialogs; see driver_dialogs.h.
 */
#include "shell/driver_dialogs.h"

#include <cstring>

#include "w32/user_dialogs.h"

namespace {

// Finds a driver dialog by walking the top-level windows and then changes its buttons. A Search on
// the caller's stack carries the wanted title into the EnumWindows callback and the match back
// out.
struct Search {
  const std::string* title;
  HWND found;
};

// TRUE moves on to the next window and FALSE ends the walk, so the first match wins. "#32770" is
// the system's dialog class.
BOOL CALLBACK match_dialog(HWND h, LPARAM lp) {
  auto* s = reinterpret_cast<Search*>(lp);
  char cls[32] = {};
  GetClassNameA(h, cls, sizeof cls);
  if (std::strcmp(cls, "#32770") != 0) return TRUE;
  char text[256] = {};
  GetWindowTextA(h, text, sizeof text);
  if (*s->title != text) return TRUE;
  s->found = h;
  return FALSE;
}

}  // namespace

HWND FindDriverDialog(const std::string& title) {
  Search s{&title, nullptr};
  EnumWindows(match_dialog, reinterpret_cast<LPARAM>(&s));
  return s.found;
}

void AdjustDriverDialog(HWND dialog) {
  HWND ok = GetDlgItem(dialog, IDOK);
  HWND cancel = GetDlgItem(dialog, IDCANCEL);
  char caption[128] = {};
  // Read the caption before Cancel takes it over; hiding OK doesn't destroy it, so a second call
  // finds the same text.
  if (ok) GetWindowTextA(ok, caption, sizeof caption);
  if (ok) ShowWindow(ok, SW_HIDE);
  if (cancel) {
    SetWindowTextA(cancel, caption);
    InvalidateRect(cancel, nullptr, TRUE);
  }
}

bool IsDriverOkButtonVisible(HWND dialog) {
  HWND ok = GetDlgItem(dialog, IDOK);
  return ok && IsWindowVisible(ok);
}
