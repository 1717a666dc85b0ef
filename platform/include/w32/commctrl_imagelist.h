/*
 * Image lists of the common controls: equally sized images kept side by side, each with an
 * optional mask, drawn transparently where the mask says so. Toolbars take their normal, hot
 * and disabled pictures from them; programs build them from a bitmap strip and a mask colour.
 */
#ifndef W32_COMMCTRL_IMAGELIST_H
#define W32_COMMCTRL_IMAGELIST_H

// What this header declares is the platform's interface: exported from the library.
#pragma GCC visibility push(default)

#include "gdi.h"
#include "types.h"
#include "user.h"

W32_BEGIN_C

struct _IMAGELIST;
typedef struct _IMAGELIST* HIMAGELIST;

#ifndef CLR_NONE
#define CLR_NONE 0xFFFFFFFFL
#endif
#ifndef CLR_DEFAULT
#define CLR_DEFAULT 0xFF000000L
#endif

#define ILC_MASK 0x00000001
#define ILC_COLOR 0x00000000
#define ILC_COLORDDB 0x000000FE
#define ILC_COLOR4 0x00000004
#define ILC_COLOR8 0x00000008
#define ILC_COLOR16 0x00000010
#define ILC_COLOR24 0x00000018
#define ILC_COLOR32 0x00000020

#define ILD_NORMAL 0x00000000
#define ILD_TRANSPARENT 0x00000001
#define ILD_BLEND25 0x00000002
#define ILD_BLEND50 0x00000004
#define ILD_MASK 0x00000010
#define ILD_IMAGE 0x00000020
#define ILD_FOCUS ILD_BLEND25
#define ILD_SELECTED ILD_BLEND50
#define ILD_BLEND ILD_BLEND50

W32_API HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int cInitial, int cGrow);
W32_API BOOL ImageList_Destroy(HIMAGELIST himl);
W32_API int ImageList_GetImageCount(HIMAGELIST himl);
W32_API BOOL ImageList_SetImageCount(HIMAGELIST himl, UINT uNewCount);
W32_API int ImageList_Add(HIMAGELIST himl, HBITMAP hbmImage, HBITMAP hbmMask);
W32_API int ImageList_AddMasked(HIMAGELIST himl, HBITMAP hbmImage, COLORREF crMask);
W32_API int ImageList_ReplaceIcon(HIMAGELIST himl, int i, HICON hicon);
#define ImageList_AddIcon(himl, hicon) ImageList_ReplaceIcon(himl, -1, hicon)
W32_API BOOL ImageList_Replace(HIMAGELIST himl, int i, HBITMAP hbmImage, HBITMAP hbmMask);
W32_API BOOL ImageList_Remove(HIMAGELIST himl, int i);
#define ImageList_RemoveAll(himl) ImageList_Remove(himl, -1)
W32_API BOOL ImageList_Draw(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, UINT fStyle);
W32_API BOOL ImageList_DrawEx(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, int dx, int dy,
                              COLORREF rgbBk, COLORREF rgbFg, UINT fStyle);
W32_API BOOL ImageList_GetIconSize(HIMAGELIST himl, int* cx, int* cy);
W32_API BOOL ImageList_SetIconSize(HIMAGELIST himl, int cx, int cy);
W32_API COLORREF ImageList_SetBkColor(HIMAGELIST himl, COLORREF clrBk);
W32_API COLORREF ImageList_GetBkColor(HIMAGELIST himl);
W32_API HIMAGELIST ImageList_Duplicate(HIMAGELIST himl);
/* Builds a list from a bitmap strip resource: images cx wide (0: as wide as the strip is
   high), crMask the colour that becomes transparent (CLR_NONE: none). */
W32_API HIMAGELIST ImageList_LoadImageA(HINSTANCE hi, LPCSTR lpbmp, int cx, int cGrow,
                                        COLORREF crMask, UINT uType, UINT uFlags);
#define ImageList_LoadBitmap(hi, lpbmp, cx, cGrow, crMask) \
  ImageList_LoadImageA(hi, lpbmp, cx, cGrow, crMask, IMAGE_BITMAP, 0)

W32_END_C

#pragma GCC visibility pop

#endif
