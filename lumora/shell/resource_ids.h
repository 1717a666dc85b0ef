/*
 * The numbers lumora's resources and commands are known by: command ids (toolbar buttons,
 * pop-up menu items, accelerators), string ids, pictures, timers and the frame's private
 * messages. Strings share the number of the command they describe (prompt, line break, tool
 * tip), so one id names a command and its texts.
 */
#ifndef LUMORA_SHELL_RESOURCE_IDS_H
#define LUMORA_SHELL_RESOURCE_IDS_H

#include "w32/user.h"

// ---- resources ----
#define IDR_MAINFRAME 128  // document template string, icon, accelerators, main menu
#define IDB_TOOLBAR_NORMAL 185
#define IDB_TOOLBAR_HOT 186
#define IDR_TOOLBAR 190
#define IDD_ABOUTBOX 100

// ---- toolbar commands, in button order ----
#define ID_OPTIONS 1001
#define ID_FULL_MOTION_CAPTURE 1003
#define ID_SNAPSHOT 1005
#define ID_PLAYBACK 1007
#define ID_INCREASE_SIZE 1013
#define ID_DECREASE_SIZE 1011
#define ID_FULL_SCREEN 1100
#define ID_ENHANCE_SNAPSHOT 1038
#define ID_HELP_ABOUT_MENU 1014

// ---- Options pop-up ----
#define ID_VIDEO_FORMAT 61214
#define ID_VIDEO_SOURCE 61215
#define ID_AUDIO_FORMAT 61217
#define ID_CAPTURE_SETTING 61219
#define ID_PREFERENCE 61220
#define ID_EXIT 61221

// ---- Help pop-up ----
#define ID_HELP_CONTENTS 1022
#define ID_ABOUT 1024

// ---- commands no button or item carries ----
#define ID_SEND_MAIL 1009
#define ID_VIDEO_COMPRESSION 61216
#define ID_PREVIEW_MODE 61218
#define ID_LEAVE_FULL_SCREEN 1300  // Esc, handled by the view

// ---- status bar panes ----
#define ID_INDICATOR_FORMAT 1029
#define ID_INDICATOR_VIEWERS 1031

// ---- menu texts ----
#define IDS_MENU_VIDEO_FORMAT 2100
#define IDS_MENU_VIDEO_SOURCE 2111
#define IDS_MENU_VIDEO_COMPRESSION 2112
#define IDS_MENU_AUDIO_FORMAT 2113
#define IDS_MENU_CAPTURE_SETTING 2116
#define IDS_MENU_PREFERENCE 2117
#define IDS_MENU_EXIT 2118
#define IDS_MENU_ABOUT 2119
#define IDS_MENU_HELP 2120
#define IDS_SAVE_IT 2121

// ---- status texts and messages ----
#define IDS_CONNECTED 61204
#define IDS_TRY_CONNECTING 61205
#define IDS_CANT_CONNECT 61207
#define IDS_CHIP_TAG 61209
#define IDS_FILE_EXISTS 61223
#define IDS_TOO_MANY_VIEWERS 61224
#define IDS_COMPRESS_FAILED 61225
#define IDS_CANT_OPEN_FILE 61226
#define IDS_TIME_LIMIT_RANGE 61228
#define IDS_FRAME_RATE_RANGE 61229
#define IDS_NO_DRIVER 61230
#define IDS_OVERWRITE 61231

// ---- titles of the capture driver's own dialogs ----
#define IDS_TITLE_VIDEO_SOURCE 61242
#define IDS_TITLE_VIDEO_FORMAT 61243
#define IDS_TITLE_VIDEO_FORMAT_EN 61244  // never translated: drivers whose dialog is English

// ---- timers of the main frame (one-shot: the handler kills each first) ----
#define TIMER_ADJUST_SOURCE 197
#define TIMER_ADJUST_FORMAT 198
#define TIMER_RECHECK_FORMAT 199
#define TIMER_RECHECK_SOURCE 200
#define TIMER_RESTORE_SIZE 501
#define TIMER_SNAPSHOT_FIRST 552
#define TIMER_SNAPSHOT_SECOND 553

// ---- timers of the view and the "Live Video" window ----
#define TIMER_FIRST_CONNECT 1026
#define TIMER_RETRY_CONNECT 1033

// ---- private messages to the main frame ----
#define WM_VIEWER_ENDED (WM_USER + 10)
#define WM_SHOW_FORMAT (WM_USER + 11)
#define WM_SHOW_TEXT (WM_USER + 12)
#define WM_SHOW_STATUS (WM_USER + 13)
#define WM_NO_DRIVER (WM_USER + 14)
#define WM_PLAYBACK_ENDED (WM_USER + 15)

// ---- still pictures: the viewer, timed snapshots, the preference and About dialogs ----
#define IDR_VIEWER_MENU 171
#define ID_VIEWER_SAVE 32772
#define ID_VIEWER_SAVE_AS 32773
#define ID_VIEWER_DELETE 32776
#define TIMER_VIEWER_STORE 100
#define IDD_CHOOSE_FOLDER 137
#define IDD_PREFERENCE 156
#define IDD_ENHANCE_SNAPSHOT 196
#define IDC_AVI_NAME 1020
#define IDC_BMP_NAME 1021
#define IDC_ABOUT_CAPTION 1023
#define IDC_ABOUT_VERSION 1025
#define IDC_ABOUT_NOTE 1027
#define IDC_SNAP_AFTER 1039
#define IDC_DELAY 1040
#define IDC_DELAY_UNIT 1041
#define IDC_START_SINGLE 1043
#define IDC_INTERVAL 1044
#define IDC_SNAP_EVERY 1045
#define IDC_INTERVAL_UNIT 1036
#define IDC_FOLDER 1046
#define IDC_BROWSE 1047
#define IDC_TOTAL 1048
#define IDC_START_SERIES 1049
#define IDC_STOP_SERIES 1050
#define IDC_FORMAT 1051
#define TIMER_SERIES_PICTURE 2000
#define IDS_FOLDER_TOO_LONG 61250

// ---- capture and recording messages ----
#define IDS_CAPTURE_CANT_START 61260
#define IDS_PATH_TOO_LONG 61261
#define IDS_DISK_FULL_CUT 61262
#define IDS_FOLDER_NOT_WRITABLE 61263
#define IDS_CAPTURE_FILE_IN_USE 61268

// ---- still pictures that could not be written ----
#define IDS_PICTURE_NOT_WRITTEN 61270  // followed by a line with the file
#define IDS_SERIES_STOPPED 61271

#endif
