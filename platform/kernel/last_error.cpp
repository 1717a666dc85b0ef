/*
 * The thread's last error, as the platform keeps it.
 */
#include "w32/kernel.h"

namespace {
thread_local DWORD t_last_error = 0;
}

DWORD GetLastError(void) {
  return t_last_error;
}
void SetLastError(DWORD code) {
  t_last_error = code;
}
