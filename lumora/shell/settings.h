/*
 * lumora's settings record: the six options the user keeps between runs, held by the main
 * frame. The four numbers come first and together, because the capture settings dialog takes
 * and gives back exactly that block.
 */
#ifndef LUMORA_SHELL_SETTINGS_H
#define LUMORA_SHELL_SETTINGS_H

#include <cstdint>
#include <string>

// The block the capture settings dialog edits.
struct CaptureSettings {
  int32_t bCanAudio = 1;      // record sound with a full-motion capture
  int32_t bCanTimeLimit = 0;  // stop a full-motion capture after nTimeLimit seconds
  int32_t nFrameRate = 30;    // frames per second, 1 to 30
  int32_t nTimeLimit = 60;    // seconds, 1 to 32767
};

struct Settings : CaptureSettings {
  std::string szAviName = "Live";  // prefix of full-motion capture file names
  std::string szBmpName = "Pic";   // prefix of snapshot file names
};

#endif
