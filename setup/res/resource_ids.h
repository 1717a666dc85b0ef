/*
 * setup's resource identifiers: dialog templates, strings, pictures and controls.
 */
#ifndef SETUP_RES_RESOURCE_IDS_H
#define SETUP_RES_RESOURCE_IDS_H

// Pictures.
#define IDR_MAINFRAME 128  // the program icon
#define IDB_SETUP 140      // the picture on the left of each page

// Dialog templates.
#define IDD_WELCOME 130
#define IDD_LICENSE 131
#define IDD_DESTINATION 132
#define IDD_COMPLETE 134
#define IDD_COPY 135
#define IDD_EXIT 136
#define IDD_CHOOSE_DIRECTORY 137
#define IDD_NEXT_DISK 138
#define IDD_ICONS 139
#define IDD_UNINSTALL 142
#define IDD_UNINSTALL_COMPLETE 145

// Strings.
#define IDS_LICENSE_FIRST 57345  // 57345 to 57352: the licence agreement, in eight parts
#define IDS_LICENSE_LAST 57352
#define IDS_CONFIRM_UNINSTALL 57353
#define IDS_CONFIRM_CAPTION 57354
#define IDS_YES 57355
#define IDS_NO 57356
#define IDS_VENDOR_DRIVER 57357

// Controls.
#define IDC_LICENSE_TEXT 1000
#define IDC_BROWSE 1001
#define IDC_DESTINATION 1002
#define IDC_COPY_FROM 1005
#define IDC_COPY_TO 1006
#define IDC_PROGRESS_FRAME 1007
#define IDC_RESTART_NOW 1008
#define IDC_RESTART_LATER 1009
#define IDC_DISK_LABEL 1011
#define IDC_DISK_PATH 1012
#define IDC_UNINSTALL_DONE 1014
#define IDC_UNINSTALL_RESTART_NOW 1015
#define IDC_UNINSTALL_RESTART_LATER 1016
#define IDC_DEST_INSTALL_TEXT 1017
#define IDC_DEST_CANCEL_TEXT 1018
#define IDC_LICENSE_QUESTION 1019
#define IDC_WELCOME_TEXT 1020
#define IDC_UNINSTALL_FINISHED 1021
#define IDC_DEST_JAPANESE_TEXT 1022

// The sheet's buttons.
#define IDC_SHEET_BACK 12323
#define IDC_SHEET_NEXT 12324

#endif
