/*
 * The removal of older drivers before installing, in both platform modes.
 */
#include <cstdio>
#include <cstring>
#include <string>

#include "app/setup_app.h"
#include "copy/copy_list.h"
#include "removal/removal.h"
#include "removal/removal_common.h"
#include "w32/kernel.h"

namespace setup {

void RemoveOlderDriversAtInstall() {
  const bool win2000 = SetupApp()->m_bWin2000 != 0;
  if (!win2000) {
    RemoveOmscanEntries("Enum\\Root\\Image\\");
    DeleteValues(
        "Software\\Microsoft\\Windows\\CurrentVersion\\StillImage\\Registered Applications",
        {"Kestrane Still Image Capture", "WDM Still Image Capture", "VGA USB Still Image Capture"});
    for (const char* key :
         {"System\\CurrentControlSet\\Services\\OMSCAN", "SOFTWARE\\KESTRANE\\Lumora"})
      DeleteKeyIfOpens(key);
    DeleteFiles({{"ROVERE.INF", 3},
                 {"OmniVisionROVEREP.INF", 4},
                 {"OMUSD.INF", 3},
                 {"ROVEREP.INF", 4},
                 {"USB-SCAN.INF", 3},
                 {"KestraneUSB-SCAN.INF", 4},
                 {"OvtTwn.DS", 7},
                 {"OvtTwn.DS", 6},
                 {"OMScanDs.DS", 6},
                 {"OMScanDs.DS", 8},
                 {"OMScanDs.DS", 7}});
    return;
  }
  RemoveOmscanEntries("System\\ControlSet001\\Services\\class\\Image\\");
  for (const char* key :
       {"System\\ControlSet001\\Services\\OVT511", "System\\ControlSet002\\Services\\OVT511",
        "System\\CurrentControlSet\\Services\\OVT511",
        "System\\ControlSet001\\Enum\\USB\\Vid_05a9&Pid_0511",
        "System\\ControlSet002\\Enum\\USB\\Vid_05a9&Pid_0511",
        "System\\CurrentControlSet\\Enum\\USB\\Vid_05a9&Pid_0511",
        "System\\ControlSet001\\Services\\OMSCAN", "System\\ControlSet002\\Services\\OMSCAN",
        "System\\CurrentControlSet\\Services\\OMSCAN", "SOFTWARE\\KESTRANE\\Lumora"})
    DeleteKeyIfOpens(key);
  DeleteFiles({{"ROVEREP.INF", 3},
               {"OMUSD.INF", 3},
               {"USB-CAM.INF", 3},
               {"USB-SCAN.INF", 3},
               {"KestraneUSB-SCAN.INF", 4},
               {"OvtTwn.DS", 7},
               {"OvtTwn.DS", 6},
               {"OMScanDs.DS", 6},
               {"OMScanDs.DS", 8},
               {"OMScanDs.DS", 7}});
}

}  // namespace setup
