/*
 * The packed DIB: lumora's one in-memory form of a still picture, and the BMP file loader.
 *
 * A packed DIB is one movable global memory block holding an information header (the 40-byte
 * Windows form or, for any other header size, the 12-byte core form), its colour table and
 * bottom-up pixel rows padded to 4 bytes. Every value is derived from the block on demand;
 * nothing about it is cached. The functions taking a handle lock the block on entry and unlock
 * it before they return.
 */
#ifndef LUMORA_IMAGE_DIB_H
#define LUMORA_IMAGE_DIB_H

#include <w32/gdi.h>
#include <w32/kernel.h>

// Header readers, on a pointer to the locked block (its information header).
LONG GetDibWidth(const void* header);
LONG GetDibHeight(const void* header);
// Colours used when the Windows form says so, else 2, 16 or 256 for 1, 4 or 8 bits, else 0.
WORD GetDibColorCount(const void* header);
// The colour table's bytes: 4 per entry in the Windows form, 3 in the core form.
WORD GetDibColorTableSize(const void* header);
// The first byte of the pixel rows: header size + colour-table size past the header.
BYTE* GetDibPixels(void* header);
const BYTE* GetDibPixels(const void* header);

// Builds the logical palette of a picture with a colour table into *palette, which the caller
// then owns (a handle already held there is not released). FALSE, with *palette untouched,
// when the picture has no colour table, the handle is empty or not a sound packed DIB, or
// memory for the palette record cannot be had.
BOOL MakeDibPalette(HGLOBAL dib, HPALETTE* palette);

// Draws the part `source` of the picture into `dest` of the device context, unscaled when the
// two rectangles have the same size and stretched otherwise. `palette` (may be null) is
// selected as a background palette for the call and not realised. Returns the drawing call's
// result: 0 for an empty handle and for a block that is not a sound, bottom-up packed DIB.
int DrawDib(HDC dc, const RECT& dest, HGLOBAL dib, const RECT& source, HPALETTE palette);

// Reads an open BMP file from its current position (its start) into a new packed DIB: all that
// follows the 14-byte file header, in a block of the whole file length. Null when the file is
// shorter than its file header, does not start with "BM", cannot be read to its end, or holds
// a picture whose colour table or rows would lie outside what the file supplied. A negative
// width or height is kept for the owner to refuse.
HGLOBAL LoadDibFromBmpFile(HANDLE file);

#endif
