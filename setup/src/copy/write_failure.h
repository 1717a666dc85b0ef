/*
 * Writes of the install path other than the copied files (the ini files, the program group,
 * the registration) that fail are told to the user with the copy's own messages and buttons:
 * "Out of disk space." and the others, with Abort, Retry and Ignore.
 */
#ifndef SETUP_COPY_WRITE_FAILURE_H
#define SETUP_COPY_WRITE_FAILURE_H

#include <functional>
#include <string>

#include "w32/types.h"

namespace setup {

// The copy's result bits for a platform error of a failed write.
DWORD BitsOfWriteError(DWORD error);

// Runs `write` (true on success, the last error set on failure) until it succeeds or the user
// answers the message for `target` with Ignore (true) or Abort (false).
bool WriteOrAsk(const std::string& target, const std::function<bool()>& write);

}  // namespace setup

#endif
