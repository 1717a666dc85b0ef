/*
 * gdi: device contexts, drawing objects (brushes, pens, fonts, bitmaps, palettes, regions),
 * raster operations, device-independent bitmaps and text output.
 *
 * The records and values are the platform's, so BMP files, capture frames and programs written
 * against the platform read the same here. Everything draws into 32-bit pixel surfaces in
 * memory; the display module composes the windows' surfaces into the desktop.
 */
#ifndef W32_GDI_H
#define W32_GDI_H

// What this header declares is the platform's interface: exported from the library.
#pragma GCC visibility push(default)

#include "types.h"

// Declares drawing through device contexts. A program gets a context, selects a pen, brush, font,
// bitmap or palette into it and sets colours and modes. The drawing calls then read that state
// instead of taking it as arguments, so the order of calls matters. Blits move pixels between
// contexts, while the DIB calls move them between bitmaps and plain memory laid out as the header
// records describe. Created objects belong to the caller, who selects the former object back
// before deleting one.
W32_BEGIN_C

/* ---- device-independent bitmaps ---- */
#pragma pack(push, 2)
typedef struct tagBITMAPFILEHEADER {
  WORD bfType;
  // Two-byte packing puts this field at offset 2 and makes the record 14 bytes, as in a BMP file.
  // Natural alignment would move it to offset 4 and shift everything after it.
  DWORD bfSize;
  WORD bfReserved1;
  WORD bfReserved2;
  // Counted from the start of the file header. With a 40-byte info header and 256 four-byte
  // colours it is 14 + 40 + 1024 = 1078.
  DWORD bfOffBits;
} BITMAPFILEHEADER, *LPBITMAPFILEHEADER, *PBITMAPFILEHEADER;
#pragma pack(pop)

typedef struct tagBITMAPINFOHEADER {
  // Must be set before the record is passed on: it tells this 40-byte header from the 12-byte core
  // header, and the colour table is found from it.
  DWORD biSize;
  LONG biWidth;
  // Positive means the first row in memory is the bottom one; negative means top-down, with the
  // absolute value as height. Rows are padded to 4 bytes: 5 pixels at 24 bits are 120 bits, so 16
  // bytes.
  LONG biHeight;
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  // Zero at 8 bits or fewer means a full table of 2 to the power of biBitCount entries, so code
  // sizing the table must treat zero as 256 at 8 bits.
  DWORD biClrUsed;
  DWORD biClrImportant;
} BITMAPINFOHEADER, *LPBITMAPINFOHEADER, *PBITMAPINFOHEADER;

typedef struct tagBITMAPCOREHEADER {
  DWORD bcSize;
  // Width and height are unsigned 16-bit values here, so this older header has no negative height
  // and cannot describe a top-down bitmap.
  WORD bcWidth;
  WORD bcHeight;
  WORD bcPlanes;
  WORD bcBitCount;
} BITMAPCOREHEADER, *LPBITMAPCOREHEADER, *PBITMAPCOREHEADER;

typedef struct tagRGBQUAD {
  // Blue comes first, the reverse of a COLORREF, whose lowest byte is red. Copying one into the
  // other without swapping exchanges red and blue.
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
} RGBQUAD, *LPRGBQUAD;

typedef struct tagRGBTRIPLE {
  BYTE rgbtBlue;
  BYTE rgbtGreen;
  BYTE rgbtRed;
} RGBTRIPLE, *LPRGBTRIPLE;

typedef struct tagBITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  // Stands for a table of variable length: allocate the header plus the entries needed, since
  // sizeof counts one. With BI_BITFIELDS three DWORD colour masks come first, and with
  // DIB_PAL_COLORS the entries are 16-bit palette indices.
  RGBQUAD bmiColors[1];
} BITMAPINFO, *LPBITMAPINFO, *PBITMAPINFO;

typedef struct tagBITMAPCOREINFO {
  BITMAPCOREHEADER bmciHeader;
  RGBTRIPLE bmciColors[1];
} BITMAPCOREINFO, *LPBITMAPCOREINFO;

#define BI_RGB 0L
#define BI_RLE8 1L
#define BI_RLE4 2L
#define BI_BITFIELDS 3L
#define DIB_RGB_COLORS 0
#define DIB_PAL_COLORS 1
// Passed as flInit to CreateDIBitmap; without it the new bitmap's pixels are not initialised from
// pjBits.
#define CBM_INIT 0x04L

typedef struct tagBITMAP {
  LONG bmType;
  LONG bmWidth;
  LONG bmHeight;
  // Bitmaps made by CreateBitmap have rows padded to 2 bytes, DIB sections to 4. A row of 10
  // one-bit pixels takes 2 bytes in the first and 4 in the second.
  LONG bmWidthBytes;
  WORD bmPlanes;
  WORD bmBitsPixel;
  LPVOID bmBits;
} BITMAP, *PBITMAP, *LPBITMAP;

typedef struct tagDIBSECTION {
  // Comes first so that a caller asking GetObjectA for just a BITMAP gets a valid prefix of this
  // record.
  BITMAP dsBm;
  BITMAPINFOHEADER dsBmih;
  DWORD dsBitfields[3];
  HANDLE dshSection;
  DWORD dsOffset;
} DIBSECTION, *LPDIBSECTION;

/* ---- palettes ---- */
typedef struct tagPALETTEENTRY {
  BYTE peRed;
  BYTE peGreen;
  BYTE peBlue;
  BYTE peFlags;
} PALETTEENTRY, *LPPALETTEENTRY, *PPALETTEENTRY;

typedef struct tagLOGPALETTE {
  WORD palVersion;
  WORD palNumEntries;
  // Variable length again: palNumEntries gives the real count, and the allocation must hold that
  // many entries.
  PALETTEENTRY palPalEntry[1];
} LOGPALETTE, *LPLOGPALETTE, *PLOGPALETTE;

#define PC_RESERVED 0x01
#define PC_EXPLICIT 0x02
#define PC_NOCOLLAPSE 0x04
// The top byte 1 marks an index instead of a colour: 5 becomes 0x01000005. The WORD cast keeps a
// large index from spilling into that marker.
#define PALETTEINDEX(i) ((COLORREF)(0x01000000 | (DWORD)(WORD)(i)))
// The top byte 2 asks for the nearest colour in the context's palette: (255, 0, 0) gives
// 0x020000FF.
#define PALETTERGB(r, g, b) (0x02000000 | RGB(r, g, b))
#define CLR_INVALID 0xFFFFFFFF
#define GDI_ERROR 0xFFFFFFFFL
// Cast through LONG_PTR so that -1 fills the whole handle width. SelectObject reports a failed
// region this way, but other failed objects as null.
#define HGDI_ERROR ((HANDLE)(LONG_PTR)-1)

/* ---- fonts ---- */
#define LF_FACESIZE 32
typedef struct tagLOGFONTA {
  // Negative asks for a character height, positive for a cell height that includes internal
  // leading, zero for a default. At 96 dots per inch, 9 points is -(9 * 96 / 72) = -12.
  LONG lfHeight;
  LONG lfWidth;
  // Angles are in tenths of a degree, so 900 is a quarter turn.
  LONG lfEscapement;
  LONG lfOrientation;
  LONG lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  // The terminator counts, leaving 31 characters for the name.
  CHAR lfFaceName[LF_FACESIZE];
} LOGFONTA, *PLOGFONTA, *LPLOGFONTA;
typedef LOGFONTA LOGFONT;

typedef struct tagTEXTMETRICA {
  // The sum of tmAscent and tmDescent. Internal leading lies inside it and external leading
  // outside, so lines are spaced by tmHeight + tmExternalLeading.
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
  LONG tmOverhang;
  LONG tmDigitizedAspectX;
  LONG tmDigitizedAspectY;
  BYTE tmFirstChar;
  BYTE tmLastChar;
  BYTE tmDefaultChar;
  BYTE tmBreakChar;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
} TEXTMETRICA, *PTEXTMETRICA, *LPTEXTMETRICA;
typedef TEXTMETRICA TEXTMETRIC;

#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_EXTRALIGHT 200
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_REGULAR 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_BOLD 700
#define FW_EXTRABOLD 800
#define FW_HEAVY 900

#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define SYMBOL_CHARSET 2
#define SHIFTJIS_CHARSET 128
#define HANGUL_CHARSET 129
#define GB2312_CHARSET 134
#define CHINESEBIG5_CHARSET 136
#define OEM_CHARSET 255

#define OUT_DEFAULT_PRECIS 0
#define OUT_STRING_PRECIS 1
#define OUT_CHARACTER_PRECIS 2
#define OUT_STROKE_PRECIS 3
#define OUT_TT_PRECIS 4
#define OUT_DEVICE_PRECIS 5
#define OUT_RASTER_PRECIS 6
#define OUT_TT_ONLY_PRECIS 7
#define CLIP_DEFAULT_PRECIS 0
#define CLIP_CHARACTER_PRECIS 1
#define CLIP_STROKE_PRECIS 2
#define DEFAULT_QUALITY 0
#define DRAFT_QUALITY 1
#define PROOF_QUALITY 2
#define NONANTIALIASED_QUALITY 3
#define ANTIALIASED_QUALITY 4

#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
// The family sits in the high four bits and the pitch in the low two, so they combine with OR:
// FF_MODERN | FIXED_PITCH is 0x31.
#define FF_DONTCARE (0 << 4)
#define FF_ROMAN (1 << 4)
#define FF_SWISS (2 << 4)
#define FF_MODERN (3 << 4)
#define FF_SCRIPT (4 << 4)
#define FF_DECORATIVE (5 << 4)

/* tmPitchAndFamily bits; TMPF_FIXED_PITCH set means a variable-pitch font, as on the platform. */
#define TMPF_FIXED_PITCH 0x01
#define TMPF_VECTOR 0x02
#define TMPF_DEVICE 0x08
#define TMPF_TRUETYPE 0x04

/* ---- brushes and pens ---- */
typedef struct tagLOGBRUSH {
  UINT lbStyle;
  COLORREF lbColor;
  // Its meaning follows lbStyle: an HS_ value for BS_HATCHED, a bitmap handle for BS_PATTERN. It
  // is pointer-sized so that the handle fits.
  ULONG_PTR lbHatch;
} LOGBRUSH, *PLOGBRUSH, *LPLOGBRUSH;

typedef struct tagLOGPEN {
  UINT lopnStyle;
  // Only x holds the width; y is ignored.
  POINT lopnWidth;
  COLORREF lopnColor;
} LOGPEN, *PLOGPEN, *LPLOGPEN;

#define BS_SOLID 0
#define BS_NULL 1
#define BS_HOLLOW BS_NULL
#define BS_HATCHED 2
#define BS_PATTERN 3
#define HS_HORIZONTAL 0
#define HS_VERTICAL 1
#define HS_FDIAGONAL 2
#define HS_BDIAGONAL 3
#define HS_CROSS 4
#define HS_DIAGCROSS 5

#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_DASHDOT 3
#define PS_DASHDOTDOT 4
#define PS_NULL 5
#define PS_INSIDEFRAME 6
#define PS_STYLE_MASK 0x0000000F

/* ---- stock objects ---- */
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define OEM_FIXED_FONT 10
#define ANSI_FIXED_FONT 11
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13
#define DEVICE_DEFAULT_FONT 14
#define DEFAULT_PALETTE 15
#define SYSTEM_FIXED_FONT 16
#define DEFAULT_GUI_FONT 17
// Its colour is set per context with SetDCBrushColor, which avoids creating a brush for each
// colour.
#define DC_BRUSH 18
#define DC_PEN 19

/* ---- object types ---- */
#define OBJ_PEN 1
#define OBJ_BRUSH 2
#define OBJ_DC 3
#define OBJ_METADC 4
#define OBJ_PAL 5
#define OBJ_FONT 6
#define OBJ_BITMAP 7
#define OBJ_REGION 8
#define OBJ_METAFILE 9
#define OBJ_MEMDC 10
#define OBJ_EXTPEN 11
#define OBJ_ENHMETADC 12
#define OBJ_ENHMETAFILE 13

/* ---- raster operations ---- */
#define SRCCOPY 0x00CC0020
// Bits 16 to 23 are a truth table over pattern 0xF0, source 0xCC and destination 0xAA. Here 0xCC |
// 0xAA = 0xEE; SRCINVERT is 0xCC ^ 0xAA = 0x66.
#define SRCPAINT 0x00EE0086
#define SRCAND 0x008800C6
#define SRCINVERT 0x00660046
#define SRCERASE 0x00440328
#define NOTSRCCOPY 0x00330008
#define NOTSRCERASE 0x001100A6
#define MERGECOPY 0x00C000CA
#define MERGEPAINT 0x00BB0226
#define PATCOPY 0x00F00021
#define PATPAINT 0x00FB0A09
#define PATINVERT 0x005A0049
#define DSTINVERT 0x00550009
#define BLACKNESS 0x00000042
#define WHITENESS 0x00FF0062

// One less than each code is a truth table over pen 1100 and destination 1010: R2_XORPEN is 7, and
// 7 - 1 = 0110.
#define R2_BLACK 1
#define R2_NOTMERGEPEN 2
#define R2_MASKNOTPEN 3
#define R2_NOTCOPYPEN 4
#define R2_MASKPENNOT 5
#define R2_NOT 6
#define R2_XORPEN 7
#define R2_NOTMASKPEN 8
#define R2_MASKPEN 9
#define R2_NOTXORPEN 10
#define R2_NOP 11
#define R2_MERGENOTPEN 12
#define R2_COPYPEN 13
#define R2_MERGEPENNOT 14
#define R2_MERGEPEN 15
#define R2_WHITE 16

#define BLACKONWHITE 1
#define WHITEONBLACK 2
#define COLORONCOLOR 3
// Averages source pixels instead of dropping them. Brush origins need setting again with
// SetBrushOrgEx after this mode is chosen.
#define HALFTONE 4
#define STRETCH_ANDSCANS BLACKONWHITE
#define STRETCH_ORSCANS WHITEONBLACK
#define STRETCH_DELETESCANS COLORONCOLOR
#define STRETCH_HALFTONE HALFTONE

/* ---- text ---- */
#define TRANSPARENT 1
#define OPAQUE 2
#define TA_NOUPDATECP 0
// Text then starts at the current position, which moves along with it, and the x and y given to
// the text call are ignored.
#define TA_UPDATECP 1
#define TA_LEFT 0
#define TA_RIGHT 2
// Contains the TA_RIGHT bit, so mask with TA_CENTER and compare instead of testing one bit.
// TA_BASELINE contains TA_BOTTOM in the same way.
#define TA_CENTER 6
#define TA_TOP 0
#define TA_BOTTOM 8
#define TA_BASELINE 24
#define ETO_OPAQUE 0x0002
#define ETO_CLIPPED 0x0004

/* ---- device capabilities ---- */
#define DRIVERVERSION 0
#define TECHNOLOGY 2
#define HORZSIZE 4
#define VERTSIZE 6
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define NUMBRUSHES 16
#define NUMPENS 18
#define NUMFONTS 22
#define NUMCOLORS 24
#define ASPECTX 40
#define ASPECTY 42
#define ASPECTXY 44
#define RASTERCAPS 38
#define LOGPIXELSX 88
#define LOGPIXELSY 90
#define SIZEPALETTE 104
#define NUMRESERVED 106
#define COLORRES 108
#define VREFRESH 116
#define DT_RASDISPLAY 1
#define RC_BITBLT 0x0001
#define RC_BITMAP64 0x0008
#define RC_DI_BITMAP 0x0080
#define RC_PALETTE 0x0100
#define RC_DIBTODEV 0x0200
#define RC_STRETCHBLT 0x0800
#define RC_STRETCHDIB 0x2000

#define MM_TEXT 1

/* ---- regions ---- */
#define ERROR 0
// An empty region is a successful result, distinct from ERROR, which is 0.
#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3
#define RGN_AND 1
#define RGN_OR 2
#define RGN_XOR 3
#define RGN_DIFF 4
#define RGN_COPY 5

/* ---- device contexts ---- */
W32_API HDC CreateCompatibleDC(HDC hdc);
W32_API HDC CreateDCA(LPCSTR pwszDriver, LPCSTR pwszDevice, LPCSTR pszPort, const void* pdm);
W32_API BOOL DeleteDC(HDC hdc);
W32_API int SaveDC(HDC hdc);
// A positive level is one returned by SaveDC; a negative one counts back, -1 being the latest.
// Levels saved after the restored one are discarded.
W32_API BOOL RestoreDC(HDC hdc, int nSavedDC);
// Returns the object replaced, which the caller keeps to select back later. A bitmap goes only
// into a memory context, and into one at a time.
W32_API HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h);
W32_API HGDIOBJ GetCurrentObject(HDC hdc, UINT type);
W32_API int GetDeviceCaps(HDC hdc, int index);
W32_API COLORREF SetBkColor(HDC hdc, COLORREF color);
W32_API COLORREF GetBkColor(HDC hdc);
W32_API int SetBkMode(HDC hdc, int mode);
W32_API int GetBkMode(HDC hdc);
W32_API COLORREF SetTextColor(HDC hdc, COLORREF color);
W32_API COLORREF GetTextColor(HDC hdc);
W32_API UINT SetTextAlign(HDC hdc, UINT align);
W32_API UINT GetTextAlign(HDC hdc);
W32_API int SetROP2(HDC hdc, int rop2);
W32_API int GetROP2(HDC hdc);
W32_API int SetStretchBltMode(HDC hdc, int mode);
W32_API int GetStretchBltMode(HDC hdc);
W32_API int SetMapMode(HDC hdc, int mode);
W32_API int GetMapMode(HDC hdc);
// In MM_TEXT, device = logical - window origin + viewport origin: x 10 with origins 4 and 100
// lands at 106.
W32_API BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt);
W32_API BOOL GetViewportOrgEx(HDC hdc, LPPOINT lppt);
W32_API BOOL OffsetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt);
W32_API BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT lppt);
W32_API BOOL GetWindowOrgEx(HDC hdc, LPPOINT lppt);
W32_API BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT lppt);
W32_API COLORREF SetDCBrushColor(HDC hdc, COLORREF color);
W32_API COLORREF SetDCPenColor(HDC hdc, COLORREF color);
// Call it before touching a DIB section's pixels directly, so that pending drawing has reached
// them.
W32_API BOOL GdiFlush(void);

/* ---- objects ---- */
W32_API HGDIOBJ GetStockObject(int i);
W32_API BOOL DeleteObject(HGDIOBJ ho);
// With pv null it returns the buffer size needed.
W32_API int GetObjectA(HANDLE h, int c, LPVOID pv);
W32_API DWORD GetObjectType(HGDIOBJ h);
W32_API BOOL UnrealizeObject(HGDIOBJ h);
W32_API HBRUSH CreateSolidBrush(COLORREF color);
W32_API HBRUSH CreateBrushIndirect(const LOGBRUSH* plbrush);
W32_API HBRUSH CreateHatchBrush(int iHatch, COLORREF color);
W32_API HBRUSH CreatePatternBrush(HBITMAP hbm);
W32_API HPEN CreatePen(int iStyle, int cWidth, COLORREF color);
W32_API HPEN CreatePenIndirect(const LOGPEN* plpen);

/* ---- lines, shapes and pixels ---- */
W32_API BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT lppt);
// The end point itself is not drawn, so joined segments do not paint a shared pixel twice, which
// matters with R2_XORPEN.
W32_API BOOL LineTo(HDC hdc, int x, int y);
W32_API BOOL GetCurrentPositionEx(HDC hdc, LPPOINT lppt);
W32_API BOOL Polyline(HDC hdc, const POINT* apt, int cpt);
W32_API BOOL Polygon(HDC hdc, const POINT* apt, int cpt);
// The right and bottom edges are excluded: 0, 0, 10, 10 covers pixels 0 to 9.
W32_API BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
W32_API BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom);
W32_API COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color);
W32_API BOOL SetPixelV(HDC hdc, int x, int y, COLORREF color);
W32_API COLORREF GetPixel(HDC hdc, int x, int y);
W32_API BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop);

/* ---- bitmaps and blits ---- */
W32_API HBITMAP CreateCompatibleBitmap(HDC hdc, int cx, int cy);
W32_API HBITMAP CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitCount,
                             const void* lpBits);
W32_API HBITMAP CreateBitmapIndirect(const BITMAP* pbm);
// With hSection null, the memory returned in ppvBits belongs to the bitmap and goes away when
// DeleteObject frees it.
W32_API HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* pbmi, UINT usage, void** ppvBits,
                                 HANDLE hSection, DWORD offset);
W32_API HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* pbmih, DWORD flInit,
                               const void* pjBits, const BITMAPINFO* pbmi, UINT iUsage);
// With lpvBits null it fills in the header instead of copying rows. The bitmap must not be
// selected into a context during the call.
W32_API int GetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT cLines, LPVOID lpvBits,
                      LPBITMAPINFO lpbmi, UINT usage);
W32_API int SetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT cLines, const void* lpBits,
                      const BITMAPINFO* lpbmi, UINT ColorUse);
W32_API int SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD w, DWORD h, int xSrc, int ySrc,
                              UINT StartScan, UINT cLines, const void* lpvBits,
                              const BITMAPINFO* lpbmi, UINT ColorUse);
W32_API int StretchDIBits(HDC hdc, int xDest, int yDest, int DestWidth, int DestHeight, int xSrc,
                          int ySrc, int SrcWidth, int SrcHeight, const void* lpBits,
                          const BITMAPINFO* lpbmi, UINT iUsage, DWORD rop);
W32_API BOOL BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop);
// Source and destination extents of opposite sign mirror the picture.
W32_API BOOL StretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc,
                        int xSrc, int ySrc, int wSrc, int hSrc, DWORD rop);
/* Copies with stretching, leaving the destination untouched where the source has crTransparent. */
W32_API BOOL TransparentBlt(HDC hdcDest, int xoriginDest, int yoriginDest, int wDest, int hDest,
                            HDC hdcSrc, int xoriginSrc, int yoriginSrc, int wSrc, int hSrc,
                            UINT crTransparent);

/* ---- palettes ---- */
W32_API HPALETTE CreatePalette(const LOGPALETTE* plpal);
W32_API HPALETTE SelectPalette(HDC hdc, HPALETTE hPal, BOOL bForceBkgd);
// Maps the palette chosen by SelectPalette, so it has to follow that call.
W32_API UINT RealizePalette(HDC hdc);
W32_API UINT GetPaletteEntries(HPALETTE hpal, UINT iStart, UINT cEntries,
                               LPPALETTEENTRY pPalEntries);
W32_API UINT SetPaletteEntries(HPALETTE hpal, UINT iStart, UINT cEntries,
                               const PALETTEENTRY* pPalEntries);
W32_API UINT GetNearestPaletteIndex(HPALETTE h, COLORREF color);
W32_API COLORREF GetNearestColor(HDC hdc, COLORREF color);
W32_API UINT GetSystemPaletteEntries(HDC hdc, UINT iStart, UINT cEntries,
                                     LPPALETTEENTRY pPalEntries);

/* ---- fonts and text ---- */
W32_API HFONT CreateFontA(int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight,
                          DWORD bItalic, DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet,
                          DWORD iOutPrecision, DWORD iClipPrecision, DWORD iQuality,
                          DWORD iPitchAndFamily, LPCSTR pszFaceName);
W32_API HFONT CreateFontIndirectA(const LOGFONTA* lplf);
W32_API BOOL GetTextMetricsA(HDC hdc, LPTEXTMETRICA lptm);
W32_API BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR lpString, int c, LPSIZE psizl);
W32_API BOOL GetTextExtentPointA(HDC hdc, LPCSTR lpString, int c, LPSIZE psizl);
// Both ends are included, so lpBuffer needs iLast - iFirst + 1 entries: 26 for A to Z.
W32_API BOOL GetCharWidth32A(HDC hdc, UINT iFirst, UINT iLast, LPINT lpBuffer);
W32_API int GetTextFaceA(HDC hdc, int c, LPSTR lpName);
W32_API BOOL TextOutA(HDC hdc, int x, int y, LPCSTR lpString, int c);
// lpDx, when given, supplies the advance after each character, so it needs c entries. ETO_OPAQUE
// with c zero simply fills lprect with the background colour.
W32_API BOOL ExtTextOutA(HDC hdc, int x, int y, UINT options, const RECT* lprect, LPCSTR lpString,
                         UINT c, const INT* lpDx);
W32_API int SetTextCharacterExtra(HDC hdc, int extra);
W32_API int GetTextCharacterExtra(HDC hdc);

/* ---- regions and clipping ---- */
W32_API HRGN CreateRectRgn(int x1, int y1, int x2, int y2);
W32_API HRGN CreateRectRgnIndirect(const RECT* lprect);
W32_API BOOL SetRectRgn(HRGN hrgn, int left, int top, int right, int bottom);
// hrgnDst must already exist, as its contents are replaced, and it may also be a source. RGN_DIFF
// takes hrgnSrc2 away from hrgnSrc1; RGN_COPY ignores hrgnSrc2.
W32_API int CombineRgn(HRGN hrgnDst, HRGN hrgnSrc1, HRGN hrgnSrc2, int iMode);
W32_API int OffsetRgn(HRGN hrgn, int x, int y);
W32_API int GetRgnBox(HRGN hrgn, LPRECT lprc);
W32_API BOOL PtInRegion(HRGN hrgn, int x, int y);
W32_API BOOL RectInRegion(HRGN hrgn, const RECT* lprect);
W32_API BOOL EqualRgn(HRGN hrgn1, HRGN hrgn2);
W32_API BOOL FillRgn(HDC hdc, HRGN hrgn, HBRUSH hbr);
// Works on a copy, so the caller still owns hrgn and may delete it. Null removes the clip region.
// Coordinates are device units.
W32_API int SelectClipRgn(HDC hdc, HRGN hrgn);
W32_API int GetClipBox(HDC hdc, LPRECT lprect);
// Can only shrink the clip region; bracket it with SaveDC and RestoreDC to get the wider one back.
W32_API int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);
W32_API int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom);
W32_API BOOL PtVisible(HDC hdc, int x, int y);
W32_API BOOL RectVisible(HDC hdc, const RECT* lprect);

W32_END_C

#pragma GCC visibility pop

#endif
