/*
 * What the grabwin functions share: the existence test every function starts with, the
 * driver-capability guard of the guarded operations, and the conversion of the callers' rates.
 */
#ifndef GRABWIN_INTERNAL_H
#define GRABWIN_INTERNAL_H

#include "grabwin/grabwin.h"

namespace grabwin {

// A window exists when its handle is not empty and names a live window.
inline bool exists(HWND w) {
  return w != nullptr && IsWindow(w);
}

inline int send(HWND w, UINT msg, WPARAM wp, const void* lp) {
  return static_cast<int>(SendMessageA(w, msg, wp, reinterpret_cast<LPARAM>(lp)));
}

// The driver capabilities, when the service answers exactly 1 and capture is initialised.
bool read_caps(HWND w, CAPDRIVERCAPS& caps);
// The capture status, when the service answers exactly 1.
bool read_status(HWND w, CAPSTATUS& status);

// A rate expression truncated toward zero into an unsigned field. Values the field cannot
// hold (a zero or negative rate divides to infinity or below zero) saturate instead of
// being undefined.
DWORD truncate_to_field(double v);

}  // namespace grabwin

#endif
