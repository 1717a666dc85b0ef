/*
 * The module's single recording.
 */
#include "recorder_state.h"

namespace reelrec {

Recorder& recorder() {
  static Recorder r;
  return r;
}

}  // namespace reelrec
