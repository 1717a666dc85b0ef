/*
 * lumora's English string table: command prompts and tool tips, menu texts, status texts and
 * messages. English is also what the resource loader falls back to for a language lumora has
 * no table for.
 */
#include "res/string_tables.h"
#include "shell/resource_ids.h"

namespace lumora::res {

namespace {

const w32::res::StringEntry kEnglish[] = {
    {IDR_MAINFRAME, "Lumora\n\nLumora\n\n\nLumora.Document\nLumora Document"},
    {0xE000, "Kestrane USB Tavro"},  // the application title
    {0xE001, "Ready"},               // the idle message

    // Commands: the prompt before the line break, the tool tip after it.
    {ID_OPTIONS, "Options\nOptions"},
    {ID_FULL_MOTION_CAPTURE, "Full motion capture\nFull motion capture"},
    {ID_SNAPSHOT, "Snapshot a picture\nSnapshot  a picture"},
    {ID_PLAYBACK, "Playback a AVI file\nPlayback a AVI file"},
    {ID_INCREASE_SIZE, "Increase video size\nIncrease video size"},
    {ID_DECREASE_SIZE, "Decrease video size\nDecrease video size"},
    {ID_FULL_SCREEN, "Full  Screen\nFull  Screen"},
    {ID_ENHANCE_SNAPSHOT, "Enhance snap shot\nEnhance snap shot"},
    {ID_HELP_ABOUT_MENU, "Help / About\nHelp / About"},
    {ID_VIDEO_FORMAT, "video format\nvideo format"},
    {ID_VIDEO_SOURCE, "video source\nvideo source"},
    {ID_AUDIO_FORMAT, "audio format\naudio format"},
    {ID_CAPTURE_SETTING, "Capture setting\nCapture setting"},
    {ID_PREFERENCE, "Preference\nPreference"},
    {ID_EXIT, "Exit\nExit"},
    {ID_SEND_MAIL, "Send a mail\nsend a mail"},
    {ID_VIDEO_COMPRESSION, "video compress\nvideo compress"},
    {ID_PREVIEW_MODE, "Set to preview mode\nSet to preview mode"},

    // The framework's standard commands.
    {0xE100, "Create a new document\nNew"},
    {0xE101, "Open an existing document\nOpen"},
    {0xE103, "Save the active document\nSave"},
    {0xE10C, "Send the active document through electronic mail\nSend Mail"},
    {0xE122, "Copy the selection and put it on the Clipboard\nCopy"},
    {0xE123, "Cut the selection and put it on the Clipboard\nCut"},
    {0xE125, "Insert Clipboard contents\nPaste"},
    {0xE12B, "Undo the last action\nUndo"},
    {0xE140, "Display program information, version number and copyright\nAbout"},
    {0xE150, "Switch to the next window pane\nNext Pane"},
    {0xE151, "Switch back to the previous window pane\nPrevious Pane"},

    // The status bar panes' first texts.
    {ID_INDICATOR_FORMAT, "Format"},
    {ID_INDICATOR_VIEWERS, "0"},

    // Pop-up menu texts.
    {IDS_MENU_VIDEO_FORMAT, "Video format"},
    {IDS_MENU_VIDEO_SOURCE, "Video source"},
    {IDS_MENU_VIDEO_COMPRESSION, "Video compression"},
    {IDS_MENU_AUDIO_FORMAT, "Audio format"},
    {IDS_MENU_CAPTURE_SETTING, "Capture setting"},
    {IDS_MENU_PREFERENCE, "Preference"},
    {IDS_MENU_EXIT, "Exit"},
    {IDS_MENU_ABOUT, "About"},
    {IDS_MENU_HELP, "Help"},
    {IDS_SAVE_IT, "Do you want to save it ?"},

    // Status texts and messages.
    {IDS_CONNECTED, "Connected"},
    {IDS_TRY_CONNECTING, "Try to connecting."},
    {IDS_CANT_CONNECT, "Can't connect the device"},
    {IDS_CHIP_TAG, "OVT"},
    {IDS_FILE_EXISTS, "File : %s already exist!. Do you want to over-write it?"},
    {IDS_TOO_MANY_VIEWERS, "You have to terminate some bitmap browser."},
    {IDS_COMPRESS_FAILED, "The AVI file compress failure."},
    {IDS_CANT_OPEN_FILE, "Can't open the %s file."},
    {IDS_TIME_LIMIT_RANGE, "This value must be within 1 and 32767."},
    {IDS_FRAME_RATE_RANGE, "This value must be within 1 and 30."},
    {IDS_NO_DRIVER,
     "Can't find drivers.\n1.Please make sure device was plug in.\nor\n2.To run setup again."},
    {IDS_OVERWRITE, "Do you want to over-write it?"},
    {IDS_CAPTURE_CANT_START, "The capture could not be started in this file:"},
    {IDS_PATH_TOO_LONG, "This file name is too long: at most 255 characters can be used."},
    {IDS_DISK_FULL_CUT, "The disk is full; the recording was cut at %u:%02u."},
    {IDS_PICTURE_NOT_WRITTEN, "The picture could not be written; the disk may be full:"},
    {IDS_SERIES_STOPPED, "The series has stopped."},
    {IDS_FOLDER_NOT_WRITABLE, "Can't write into the folder %s:\n%s."},
    {IDS_CAPTURE_FILE_IN_USE,
     "File : %s is being recorded by another capture and cannot be over-written."},

    // Titles of the capture driver's dialogs.
    {IDS_TITLE_VIDEO_SOURCE, "Video Source"},
    {IDS_TITLE_VIDEO_FORMAT, "Video Format"},
    {IDS_TITLE_VIDEO_FORMAT_EN, "Video Format"},

    // Timed snapshots.
    {IDS_FOLDER_TOO_LONG,
     "The folder name is too long for the pictures' file names. Please choose a shorter folder."},
};

}  // namespace

const StringTable kEnglishStrings = {0x0409, kEnglish, sizeof kEnglish / sizeof kEnglish[0]};

}  // namespace lumora::res
