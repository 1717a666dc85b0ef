/*
 * The copy list and the folder codes; see copy_list.h.
 */
#include "copy/copy_list.h"

#include "app/main_frame.h"
#include "app/setup_app.h"
#include "w32/kernel.h"

namespace setup {
namespace {

// Holds the table of files to install and turns folder codes into paths. The copy, the program
// group and the uninstaller draw on it, so a code means the same folder to each. Current keeps a
// working copy of the table, which SetCopyList can replace and later restore from this one.
const std::vector<CopyRecord> kBuiltIn = {
    {"SETUP.EXE", "UNINSTAL.EXE", 5, "Uninstall Skivra-USB 300", 0},
    {"ROVEREP.INF", "ROVEREP.INF", 4, "", 1},
    {"Ktcamd.SY_", "Ktcamd.SYS", 2, "", 1},
    {"LUMORA.EX_", "LUMORA.EXE", 5, "Skivra-USB 300", 1},
    {"LUMORA.EN_", "LUMORA.HLP", 5, "Skivra-USB 300 HELP", 1},
    {"reelrec.dl_", "reelrec.dll", 5, "", 1},
    {"audenc.dl_", "audenc.dll", 5, "", 1},
    {"plexer.dl_", "plexer.dll", 5, "", 1},
    {"videnc.dl_", "videnc.dll", 5, "", 1},
    {"fifokit.dl_", "fifokit.dll", 5, "", 1},
    {"grabwin.dl_", "grabwin.dll", 5, "", 1},
};

std::vector<CopyRecord>& Current() {
  // Copied from kBuiltIn on the first call, so that call must not come before kBuiltIn itself is
  // constructed.
  static std::vector<CopyRecord> list = kBuiltIn;
  return list;
}

}  // namespace

const std::vector<CopyRecord>& CopyList() {
  return Current();
}

void SetCopyList(std::vector<CopyRecord> records) {
  // Assigning invalidates references to the old records, so this must not run while a loop is
  // walking CopyList. The records hold bare pointers, so their strings must outlive the list.
  Current() = records.empty() ? kBuiltIn : std::move(records);
}

StandardFolders CurrentStandardFolders() {
  StandardFolders f;
  // Without an application or frame the folders are asked from the system directly.
  if (CSetupApp* app = SetupApp(); app && app->Frame()) {
    f.windows = app->Frame()->m_szWinDir;
    f.system = app->Frame()->m_szSysDir;
    f.inf = app->Frame()->m_szInfDir;
    return f;
  }
  char buf[MAX_PATH] = {};
  ::GetWindowsDirectoryA(buf, sizeof buf);
  f.windows = buf;
  ::GetSystemDirectoryA(buf, sizeof buf);
  f.system = buf;
  f.inf = f.windows + "\\INF";
  return f;
}

bool FolderOfCode(int code, const StandardFolders& f, bool win2000, const std::string& install,
                  std::string& out) {
  switch (code) {
    case 0:
      out = f.windows;
      return true;
    case 1:
      out = f.system;
      return true;
    case 2:
      // The suffix completes the system folder's name: "C:\WINDOWS\SYSTEM" becomes
      // "C:\WINDOWS\SYSTEM32\Drivers", while "C:\WINNT\system32" just gains "\Drivers".
      out = f.system + (win2000 ? "\\Drivers" : "32\\Drivers");
      return true;
    case 3:
      out = f.windows + "\\INF";
      return true;
    case 4:
      out = f.windows + "\\INF\\Other";
      return true;
    case 5:
      out = install;
      return true;
    case 6:
      out = f.windows + "\\TWAIN_32";
      return true;
    case 7:
    case 10:
      out = f.windows + "\\TWAIN_32\\KT";
      return true;
    case 8:
      out = f.windows + "\\TWAIN_32\\OVT\\USB";
      return true;
    case 9:
      out = f.windows + "\\Rovere";
      return true;
    case 11:
      out = f.windows + "\\LastGood\\RovEre";
      return true;
    default:
      // The output is left untouched, which is what lets callers keep the previous folder.
      return false;
  }
}

}  // namespace setup
