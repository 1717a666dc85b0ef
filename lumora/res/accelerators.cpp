/*
 * The accelerator table of the main frame (resource 128): the document commands, the
 * standard edit and pane keys the framework knows, and Esc, with which the view leaves full
 * screen.
 */
#include "res/accelerators.h"

#include "afx/afxwin.h"
#include "shell/resource_ids.h"

namespace lumora::res {

namespace {
constexpr WORD kF6 = 0x75;
}

const ACCEL kAccelerators[] = {
    {FVIRTKEY | FCONTROL, 'N', ID_FILE_NEW},       {FVIRTKEY | FCONTROL, 'O', ID_FILE_OPEN},
    {FVIRTKEY | FCONTROL, 'S', ID_FILE_SAVE},      {FVIRTKEY | FCONTROL, 'C', ID_EDIT_COPY},
    {FVIRTKEY | FCONTROL, 'V', ID_EDIT_PASTE},     {FVIRTKEY | FCONTROL, 'X', ID_EDIT_CUT},
    {FVIRTKEY | FCONTROL, 'Z', ID_EDIT_UNDO},      {FVIRTKEY | FALT, VK_BACK, ID_EDIT_UNDO},
    {FVIRTKEY | FSHIFT, VK_DELETE, ID_EDIT_CUT},   {FVIRTKEY | FCONTROL, VK_INSERT, ID_EDIT_COPY},
    {FVIRTKEY | FSHIFT, VK_INSERT, ID_EDIT_PASTE}, {FVIRTKEY, kF6, ID_NEXT_PANE},
    {FVIRTKEY | FSHIFT, kF6, ID_PREV_PANE},        {FVIRTKEY, VK_ESCAPE, ID_LEAVE_FULL_SCREEN},
};
const size_t kAcceleratorCount = sizeof kAccelerators / sizeof kAccelerators[0];

// The toolbar resource: 24 x 24 buttons, the nine commands in button order.
const ToolbarResource kToolbarResource = {
    .wVersion = 1,
    .wWidth = 24,
    .wHeight = 24,
    .wItemCount = 9,
    .aItems = {ID_OPTIONS, ID_FULL_MOTION_CAPTURE, ID_SNAPSHOT, ID_PLAYBACK, ID_INCREASE_SIZE,
               ID_DECREASE_SIZE, ID_FULL_SCREEN, ID_ENHANCE_SNAPSHOT, ID_HELP_ABOUT_MENU}};

}  // namespace lumora::res
