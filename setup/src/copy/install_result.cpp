/*
 * Judging an install attempt; see install_result.h. The first rule that matches holds.
 *
 * A target that could not be created or was refused outright is a failure the user hears of,
 * with Abort, Retry and Ignore like the others: counting it as copied would report a file as
 * installed that never was.
 */
#include "copy/install_result.h"

#include "w32/winver.h"

namespace setup {

InstallVerdict JudgeInstallResult(DWORD bits, bool win2000, const std::string& target,
                                  const std::string& source, bool next_disk_record) {
  auto message = [](std::string text) {
    return InstallVerdict{InstallVerdict::Message, std::move(text)};
  };
  if (!win2000 && (bits & VIF_FILEINUSE)) return message("File " + target + " in use.");
  if (bits & VIF_OUTOFSPACE) return message("Out of disk space.");
  if (bits & VIF_ACCESSVIOLATION) return message("Access to file " + target + " denied.");
  if (bits & VIF_SHARINGVIOLATION) return message("File " + target + " sharing violation.");
  if (bits & VIF_OUTOFMEMORY) return message("Out of memory.");
  if (bits & VIF_CANNOTREADSRC) {
    if (next_disk_record) return InstallVerdict{InstallVerdict::NextDisk, {}};
    return message("Cannot read source file " + source + ".");
  }
  if (bits & VIF_CANNOTCREATE) return message("Cannot create file " + target + ".");
  return InstallVerdict{};
}

}  // namespace setup
