/*
 * The control ids of the common dialogs' standard templates, by the platform's names, for
 * programs that bring a custom template or address the dialogs' controls. Kept out of
 * commdlg.h because the names are short and would collide with ordinary identifiers.
 */
#ifndef W32_DLGS_H
#define W32_DLGS_H

// What this header declares is the platform's interface: exported from the library.
#pragma GCC visibility push(default)

#define ctl1 0x04A0
#define chx1 0x0410
#define psh1 0x0400
#define psh14 0x040D /* "Network..." (1037) */
#define psh15 0x040E
#define pshHelp psh15 /* 1038 */
#define stc1 0x0440   /* current folder (1088) */
#define stc2 0x0441   /* "List files of type" label */
#define stc3 0x0442   /* "File name" label */
#define stc4 0x0443   /* "Drives" label */
#define stc32 0x045F  /* where an Explorer-style custom template puts the standard controls */
#define lst1 0x0460   /* file list (1120) */
#define lst2 0x0461   /* folder list (1121) */
#define cmb1 0x0470   /* file types (1136) */
#define cmb2 0x0471   /* drives; "Look in" in the Explorer style (1137) */
#define edt1 0x0480   /* file name (1152) */

#pragma GCC visibility pop

#endif
