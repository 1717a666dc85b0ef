/*
 * setup's English dialog texts.
 */
#include "res/dialog_texts.h"

namespace setup::res {

// Supplies the English wording under id 0x0409, and its commas decide which member gets which
// text. Adjacent literals without a comma are joined by the compiler, so the two lines that begin
// with the strong recommendation to exit Windows programs are one string, welcome_exit_programs. A
// comma added between them would give 53 strings for 52 members, which does not compile. A comma
// lost after Cancel would compile: cancel would become CancelExit Setup, the later texts would
// move up by one and uninstall_click_finish would be null. A continued line also needs its
// trailing space, since joining adds none.
const DialogTexts kEnglishDialogs = {
    0x0409,
    "Welcome",
    "Welcome to the %s %s Setup program. This program will install %s %s on your computer.",
    "It is strongly recommended that you exit all Windows programs before running this Setup "
    "program.",
    "Click Cancel to quit Setup and then close any programs you have running. Click Next to "
    "continue with the Setup program.",
    "WARNING: This program is protected by copyright law and international treaties.",
    "Unauthorized reproduction or distribution of this program, or any portion of it, may "
    "result in severe civil and criminal penalties, and will be prosecuted to the maximum "
    "extent possible under law.",
    "Software License Agreement",
    "",
    "",
    "Choose Destination Location",
    "Setup will install %s  in the following directory.",
    "To install to this directory, click Next.",
    "To install to a defferent directory, click Browse and select another directory.",
    "You can choose not to install %s by clicking Cancel to exit Setup.",
    "Destination Directory",
    "B&rowse...",
    "Setup Complete",
    "Setup has finished copying files to your computer.",
    "Before you can use the program, you must restart Windows or your computer.",
    "Yes, I want to restart my computer now.",
    "No, I will restart my computer later.",
    "Remove any disks from their drives, and then click Finish to complete the Setup.",
    "Copying Files From:",
    "To:",
    "Cancel",
    "Exit Setup",
    "Setup is not complete. If you quit the Setup program now, the program will not be "
    "installed.",
    "You may run the Setup program at a letter time to complete the installation.",
    "To continue installing the program, click Resume. To quit the Setup program, click Exit "
    "Setup.",
    "&Resume",
    "E&xit Setup",
    "Choose Directoty",
    "Please choose the directory for installation.",
    "&Path:",
    "&Directory:",
    "Dri&ves:",
    "&Network...",
    "OK",
    "Setup Needs The Next Disk",
    "Please insert the next disk, ",
    "Disk 2.",
    " If the files on this disk",
    "can be found in another location, for example, in another drive, enter its full path or "
    "click the Browse button to select its path.",
    "Path:",
    "Setup is creating icons",
    "Remove Programs From Your Computer",
    "Uninstall will remove the selected software from your computer. Please wait while all of "
    "its components are removed.",
    "Uninstall completed.",
    "Uninstall Complete",
    "Uninstall has finished copying files to your computer.",
    "you must restart Windows or your computer, to make sure system can be run correctly",
    "To click Finish to complete the Uninstall.",
};

}  // namespace setup::res
