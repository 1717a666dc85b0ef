/*
 * Failed writes told with the copy's messages; see write_failure.h.
 */
#include "copy/write_failure.h"

#include "app/product.h"
#include "app/setup_app.h"
#include "copy/install_result.h"
#include "w32/kernel.h"
#include "w32/winver.h"

namespace setup {

// Gives failed writes the same message box as failed copies. WriteOrAsk runs the callback, this
// mapping turns the last error into copy result bits, and JudgeInstallResult picks the text; an
// unlisted error reads as a file that cannot be created.
DWORD BitsOfWriteError(DWORD error) {
  switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return VIF_OUTOFSPACE;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return VIF_OUTOFMEMORY;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
      return VIF_ACCESSVIOLATION;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return VIF_SHARINGVIOLATION;
    default:
      return VIF_CANNOTCREATE;
  }
}

bool WriteOrAsk(const std::string& target, const std::function<bool()>& write) {
  // The mode does not alter the text here, since the mapping never yields the file-in-use bit.
  const bool win2000 = SetupApp() && SetupApp()->m_bWin2000;
  while (!write()) {
    const InstallVerdict v =
        JudgeInstallResult(BitsOfWriteError(::GetLastError()), win2000, target, target, false);
    const int answer = ::MessageBoxA(nullptr, v.message.c_str(), kBoxCaption,
                                     MB_ABORTRETRYIGNORE | MB_ICONWARNING);
    if (answer == IDABORT) return false;
    // Ignore returns true, so true means "go on", not "written".
    if (answer != IDRETRY) return true;
  }
  return true;
}

}  // namespace setup
