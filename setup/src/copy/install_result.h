/*
 * What the copy does with VerInstallFileA's result bits, by platform mode.
 */
#ifndef SETUP_COPY_INSTALL_RESULT_H
#define SETUP_COPY_INSTALL_RESULT_H

#include <string>

#include "w32/types.h"

namespace setup {

struct InstallVerdict {
  enum Kind { Success, Message, NextDisk } kind = Success;
  std::string message;  // for Message
};

// target: target folder + "\" + target name; source: source folder + "\" + source name.
// next_disk_record: whether the record is the one a missing source asks the next disk for.
InstallVerdict JudgeInstallResult(DWORD bits, bool win2000, const std::string& target,
                                  const std::string& source, bool next_disk_record);

}  // namespace setup

#endif
