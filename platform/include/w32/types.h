/*
 * The platform's basic types, handles and geometry records.
 *
 * Every other platform header and every deliverable builds on these. Sizes follow the platform's
 * 32-bit data model where the callers store values in files or records (DWORD, LONG, WORD are
 * fixed-width); handles and message parameters are pointer-sized, since they carry pointers here.
 */
#ifndef W32_TYPES_H
#define W32_TYPES_H

// What this header declares is the platform's interface: exported from the library.
#pragma GCC visibility push(default)

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
// Gives the other headers one vocabulary: linkage and export macros, fixed-width integers,
// pointer-sized message parameters, handle types, and the macros that pack small values into
// larger ones and take them out again. The packing macros mask or cast their inputs to the target
// width, so excess high bits are dropped silently. Packing and unpacking mirror each other, low
// part first, and callers rely on that pairing when coordinates, ids or colours travel inside one
// integer.
#define W32_EXTERN_C extern "C"
#define W32_BEGIN_C extern "C" {
#define W32_END_C }
#else
#define W32_EXTERN_C
#define W32_BEGIN_C
#define W32_END_C
#endif

// Joins C linkage with default visibility, so a function keeps its plain name and stays exported
// even when the library is built with hidden symbols.
#define W32_API W32_EXTERN_C __attribute__((visibility("default")))
#define WINAPI
#define CALLBACK
#define APIENTRY
#define PASCAL
#define FAR
#define NEAR
#define CONST const
#define VOID void

typedef int32_t BOOL;
typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
// Built on int32_t because long is 8 bytes on 64-bit Linux, which would change record layouts.
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef int16_t SHORT;
typedef uint16_t USHORT;
typedef int32_t INT;
typedef uint32_t UINT;
typedef char CHAR;
typedef unsigned char UCHAR;
typedef float FLOAT;
typedef int64_t LONGLONG;
typedef uint64_t ULONGLONG;
typedef BYTE BOOLEAN;
typedef intptr_t INT_PTR;
typedef uintptr_t UINT_PTR;
typedef intptr_t LONG_PTR;
typedef uintptr_t ULONG_PTR;
// Pointer-sized in spite of its name; storing one in a DWORD cuts a 64-bit pointer in half.
typedef ULONG_PTR DWORD_PTR;
typedef DWORD_PTR* PDWORD_PTR;
typedef ULONG_PTR SIZE_T;
typedef UINT_PTR WPARAM;
typedef LONG_PTR LPARAM;
typedef LONG_PTR LRESULT;
typedef WORD ATOM;
typedef DWORD COLORREF;
typedef DWORD FOURCC;
typedef WORD LANGID;
typedef DWORD LCID;

typedef void* PVOID;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef char* LPSTR;
typedef const char* LPCSTR;
typedef char* PSTR;
typedef const char* PCSTR;
typedef BYTE* LPBYTE;
typedef BYTE* PBYTE;
typedef WORD* LPWORD;
typedef DWORD* LPDWORD;
typedef DWORD* PDWORD;
typedef LONG* LPLONG;
typedef LONG* PLONG;
typedef BOOL* LPBOOL;
typedef int* LPINT;
typedef UINT* PUINT;
typedef LPSTR LPTSTR;
typedef LPCSTR LPCTSTR;
typedef char TCHAR;

/* Handles are distinct pointer types so that mixing them up is a compile error. */
#define W32_DECLARE_HANDLE(name) \
  struct name##__ {              \
    int unused;                  \
  };                             \
  typedef struct name##__* name
// As void*, it accepts the typed handles implicitly, but C++ needs a cast to go back. HGDIOBJ uses
// the same route to take pens, brushes and fonts alike.
typedef void* HANDLE;
typedef HANDLE* LPHANDLE;
typedef HANDLE* PHANDLE;
W32_DECLARE_HANDLE(HWND);
W32_DECLARE_HANDLE(HINSTANCE);
W32_DECLARE_HANDLE(HKEY);
W32_DECLARE_HANDLE(HDC);
W32_DECLARE_HANDLE(HBRUSH);
W32_DECLARE_HANDLE(HPEN);
W32_DECLARE_HANDLE(HFONT);
W32_DECLARE_HANDLE(HBITMAP);
W32_DECLARE_HANDLE(HMENU);
W32_DECLARE_HANDLE(HICON);
W32_DECLARE_HANDLE(HPALETTE);
W32_DECLARE_HANDLE(HRGN);
W32_DECLARE_HANDLE(HHOOK);
W32_DECLARE_HANDLE(HACCEL);
W32_DECLARE_HANDLE(HRSRC);
W32_DECLARE_HANDLE(HDROP);
W32_DECLARE_HANDLE(HCONV);
W32_DECLARE_HANDLE(HSZ);
W32_DECLARE_HANDLE(HDDEDATA);
typedef HINSTANCE HMODULE;
typedef HICON HCURSOR;
typedef HANDLE HGLOBAL;
typedef HANDLE HLOCAL;
typedef HANDLE HGDIOBJ;
typedef HKEY* PHKEY;
typedef LONG LSTATUS;
typedef LONG HRESULT;

#define TRUE 1
#define FALSE 0
#ifndef NULL
#define NULL 0
#endif
#define MAX_PATH 260
#define INFINITE 0xFFFFFFFFu
// All bits set, hence not null: a plain null test does not catch it.
#define INVALID_HANDLE_VALUE ((HANDLE)(LONG_PTR)-1)

#define MAKEWORD(a, b) \
  ((WORD)(((BYTE)((DWORD_PTR)(a)&0xff)) | ((WORD)((BYTE)((DWORD_PTR)(b)&0xff))) << 8))
// The low half comes first: MAKELONG(0x5678, 0x1234) is 0x12345678. The result is signed, so a
// high half of 0x8000 or more makes it negative.
#define MAKELONG(a, b) \
  ((LONG)(((WORD)((DWORD_PTR)(a)&0xffff)) | ((DWORD)((WORD)((DWORD_PTR)(b)&0xffff))) << 16))
#define LOWORD(l) ((WORD)((DWORD_PTR)(l)&0xffff))
#define HIWORD(l) ((WORD)((DWORD_PTR)(l) >> 16))
#define LOBYTE(w) ((BYTE)((DWORD_PTR)(w)&0xff))
#define HIBYTE(w) ((BYTE)((DWORD_PTR)(w) >> 8))
// The step through DWORD stops sign extension: a high word of 0x8000 gives 0x80000000, not
// 0xFFFFFFFF80000000, in a 64-bit WPARAM.
#define MAKEWPARAM(l, h) ((WPARAM)(DWORD)MAKELONG(l, h))
#define MAKELPARAM(l, h) ((LPARAM)(DWORD)MAKELONG(l, h))
#define MAKELRESULT(l, h) ((LRESULT)(DWORD)MAKELONG(l, h))
// The cast to short restores negative coordinates: 0xFFFB becomes -5, where LOWORD alone would
// give 65531.
#define GET_X_LPARAM(lp) ((int)(short)LOWORD(lp))
#define GET_Y_LPARAM(lp) ((int)(short)HIWORD(lp))
// The first character lands in the lowest byte: 'R','I','F','F' gives 0x46464952, which reads RIFF
// in little-endian memory.
#define MAKEFOURCC(a, b, c, d) \
  ((DWORD)(BYTE)(a) | ((DWORD)(BYTE)(b) << 8) | ((DWORD)(BYTE)(c) << 16) | ((DWORD)(BYTE)(d) << 24))
#define mmioFOURCC MAKEFOURCC
// Red is the lowest byte, so RGB(255, 128, 0) is 0x000080FF, the reverse of the usual web order.
#define RGB(r, g, b) \
  ((COLORREF)(((BYTE)(r) | ((WORD)((BYTE)(g)) << 8)) | (((DWORD)(BYTE)(b)) << 16)))
#define GetRValue(rgb) (LOBYTE(rgb))
#define GetGValue(rgb) (LOBYTE(((WORD)(rgb)) >> 8))
#define GetBValue(rgb) (LOBYTE((rgb) >> 16))
// Hides a 16-bit id in a pointer that must not be dereferenced. Test with IS_INTRESOURCE first,
// which is also true for null.
#define MAKEINTRESOURCEA(i) ((LPSTR)((ULONG_PTR)((WORD)(i))))
#define MAKEINTRESOURCE MAKEINTRESOURCEA
#define IS_INTRESOURCE(p) ((((ULONG_PTR)(p)) >> 16) == 0)

typedef struct tagPOINT {
  LONG x;
  LONG y;
} POINT, *PPOINT, *LPPOINT;

typedef struct tagSIZE {
  LONG cx;
  LONG cy;
} SIZE, *PSIZE, *LPSIZE;

// right and bottom lie just outside the area, so the width is right - left with no added 1.
typedef struct tagRECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
} RECT, *PRECT, *LPRECT;
typedef const RECT* LPCRECT;

typedef struct _FILETIME {
  DWORD dwLowDateTime;
  DWORD dwHighDateTime;
} FILETIME, *PFILETIME, *LPFILETIME;

typedef struct _SYSTEMTIME {
  WORD wYear;
  WORD wMonth;
  WORD wDayOfWeek;
  WORD wDay;
  WORD wHour;
  WORD wMinute;
  WORD wSecond;
  WORD wMilliseconds;
} SYSTEMTIME, *LPSYSTEMTIME;

typedef struct _SECURITY_ATTRIBUTES {
  DWORD nLength;
  LPVOID lpSecurityDescriptor;
  BOOL bInheritHandle;
} SECURITY_ATTRIBUTES, *LPSECURITY_ATTRIBUTES;

#pragma GCC visibility pop

#endif
