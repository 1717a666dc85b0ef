/*
 * The objects behind PAVIFILE and PAVISTREAM. Handles are checked against the live objects,
 * so a released or stray handle is refused with AVIERR_BADHANDLE instead of being followed.
 */
#ifndef W32_VFW_AVI_OBJECTS_H
#define W32_VFW_AVI_OBJECTS_H

#include <filesystem>
#include <memory>

#include "vfw/avi/avi_source.h"
#include "w32/vfw.h"
#include "w32/test_seam.h"

struct w32_avifile {
  ULONG refs = 1;
  std::filesystem::path host;  // what the save opens again to read the streams
  std::unique_ptr<w32::vfw::AviSource> source;
};

struct w32_avistream {
  ULONG refs = 1;
  PAVIFILE file = nullptr;  // holds a reference
  int index = -1;           // the lavf stream index
  DWORD type = 0;
};

namespace w32::vfw {

// The live object, or null for a handle that is not one.
w32_avifile* live_file(PAVIFILE f);
w32_avistream* live_stream(PAVISTREAM s);
// How many files and streams are open now (tests check that callers release them all).
W32_TEST_SEAM int open_object_count();

}  // namespace w32::vfw

#endif
