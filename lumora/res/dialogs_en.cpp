/*
 * The English texts of lumora's dialogs.
 */
#include "res/dialog_layouts.h"

namespace lumora::res {

// Supplies the English wording that the registration loop passes to RegisterDialogs. The
// std::string members are filled during start-up initialisation, so registering from another
// file's static constructor could read them before they exist; register only once the program is
// running.
const DialogTexts kEnglishDialogs = {
    0x0409,
    {"About", "Version", "All rights reserved.", "OK"},
    {"Choose Directoty", "Please choose the directory for installation.",
     "&Path:", "&Directory:", "Dri&ves:", "OK", "Cancel", "&Network..."},
    {"Preference", "Change the default name", "Full motion capture :", "Shapshot:", "OK", "Cancel"},
    {"Enhance Still Image Capture Setting", "Snapshot after", "sec.", "Start now",
     "Continuously snapshot every", "Save to:", "Browse", "Total pictues", "Save as:", "Stop now",
     "OK", "Quit"},
    {"Capture setting", "Frame rate:", "Enable capture time limit", "Seconds:", "Capture audio",
     "OK", "Cancel"},
};

}  // namespace lumora::res
