/*
 * The first uninstall stage: the uninstaller started from its installation folder asks, copies
 * itself into the Windows folder and starts that copy with the installation folder, so that
 * the second stage can delete the installed uninstaller and its folder.
 */
#ifndef SETUP_GROUP_UNINSTALL_STAGES_H
#define SETUP_GROUP_UNINSTALL_STAGES_H

#include <string>

#include "w32/kernel.h"

namespace setup {

// own_program: the running program's file; start: how the copy is started (WinExec).
// Returns whether the second stage was started.
bool FirstUninstallStage(const std::string& source_dir, const std::string& own_program,
                         UINT (*start)(LPCSTR, UINT) = ::WinExec);

}  // namespace setup

#endif
