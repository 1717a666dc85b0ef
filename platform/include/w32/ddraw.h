/*
 * ddraw: the display-mode switch of a full-screen program. DirectDrawCreate gives an object
 * for the primary display; its cooperative level, display mode and restore act on the
 * machine's virtual display (w32/display.h), whose hosts show a switched mode on the whole
 * monitor. Releasing the last reference restores a mode the object had set.
 *
 * Only the calls a full-screen switch makes; the object is a C++ interface with the
 * platform's method names and results.
 */
#ifndef W32_DDRAW_H
#define W32_DDRAW_H

// What this header declares is the platform's interface: exported from the library.
#pragma GCC visibility push(default)

#include "types.h"

#define DD_OK 0
#define DDERR_GENERIC ((HRESULT)0x80004005L)
#define DDERR_INVALIDPARAMS ((HRESULT)0x80070057L)
#define DDERR_INVALIDMODE ((HRESULT)0x88760078L)
#define DDERR_NOEXCLUSIVEMODE ((HRESULT)0x887600E1L)
#define DDERR_EXCLUSIVEMODEALREADYSET ((HRESULT)0x88760245L)
#define DDERR_HWNDALREADYSET ((HRESULT)0x88760246L)

#define DDSCL_FULLSCREEN 0x00000001L
#define DDSCL_ALLOWREBOOT 0x00000002L
#define DDSCL_NOWINDOWCHANGES 0x00000004L
#define DDSCL_NORMAL 0x00000008L
#define DDSCL_EXCLUSIVE 0x00000010L

#ifdef __cplusplus
struct IDirectDraw {
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;
  virtual HRESULT SetCooperativeLevel(HWND hWnd, DWORD dwFlags) = 0;
  virtual HRESULT SetDisplayMode(DWORD dwWidth, DWORD dwHeight, DWORD dwBPP) = 0;
  virtual HRESULT RestoreDisplayMode() = 0;

 protected:
  virtual ~IDirectDraw() = default;
};
typedef IDirectDraw* LPDIRECTDRAW;

/* lpGUID null: the primary display driver. pUnkOuter must be null. */
W32_API HRESULT DirectDrawCreate(void* lpGUID, LPDIRECTDRAW* lplpDD, void* pUnkOuter);
#endif

#pragma GCC visibility pop

#endif
