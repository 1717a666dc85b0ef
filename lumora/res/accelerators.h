/*
 * The accelerator table and the toolbar resource as data.
 */
#ifndef LUMORA_RES_ACCELERATORS_H
#define LUMORA_RES_ACCELERATORS_H

#include <cstddef>

#include "w32/user.h"

namespace lumora::res {

extern const ACCEL kAccelerators[];
extern const size_t kAcceleratorCount;
// The platform's toolbar resource: a version, the button size, and the command of each button.
struct ToolbarResource {
  WORD wVersion;
  WORD wWidth;
  WORD wHeight;
  WORD wItemCount;
  WORD aItems[9];
};
extern const ToolbarResource kToolbarResource;

}  // namespace lumora::res

#endif
