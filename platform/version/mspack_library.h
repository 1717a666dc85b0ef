/*
 * libmspack, loaded when a compressed file is first expanded: only an installer maps it.
 * The header gives the types only.
 */
#ifndef W32_VERSION_MSPACK_LIBRARY_H
#define W32_VERSION_MSPACK_LIBRARY_H

#include <mspack.h>

#include "w32/host_library.h"

namespace w32::version::mspack {

#define W32_MSPACK_FUNCTIONS(X)      \
  X(mspack_create_szdd_decompressor) \
  X(mspack_destroy_szdd_decompressor)

struct Library {
  W32_MSPACK_FUNCTIONS(W32_HOST_FUNCTION)
};

// The loaded library, or null when it is missing. Loaded once.
const Library* library();

}  // namespace w32::version::mspack

#endif
