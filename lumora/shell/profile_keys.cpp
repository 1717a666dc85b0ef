/*
 * Reading the MPEG record window's profile keys; see profile_keys.h.
 */
#include "shell/profile_keys.h"

MpegTimeLimit ReadMpegTimeLimit(CWinApp& app) {
  MpegTimeLimit t;
  t.nEnableTimeLimit = static_cast<int>(app.GetProfileInt("Main", "EnableTimeLimit", 0));
  t.nTimeLimit = static_cast<int>(app.GetProfileInt("Main", "TimeLimit", 5));
  return t;
}
