/*
 * The two keys of lumora's per-user profile that the MPEG record window reads each time it
 * starts a recording (section "Main"). Nothing in the system writes them; a user or another
 * tool sets them.
 */
#ifndef LUMORA_SHELL_PROFILE_KEYS_H
#define LUMORA_SHELL_PROFILE_KEYS_H

#include "afx/afxwin.h"

struct MpegTimeLimit {
  int nEnableTimeLimit;  // "EnableTimeLimit", default 0
  int nTimeLimit;        // "TimeLimit", seconds, default 5
};

MpegTimeLimit ReadMpegTimeLimit(CWinApp& app);

#endif
