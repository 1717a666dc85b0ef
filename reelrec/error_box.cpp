/*
 * The error names, kept as the fixed table of 256-character entries indexed by code, and the
 * one message box the recorder ever shows.
 */
#include "error_box.h"

#include "w32/user.h"

namespace reelrec {

namespace {

constexpr int kErrorCount = 15;
constexpr char kErrorNames[kErrorCount][256] = {
    "K_NOERROR",
    "K_INVALID_VIDEOFORMAT",
    "K_INVALID_VIDEOFILEHANDLE",
    "K_INVALID_AUDIOFILEHANDLE",
    "K_INVALID_MPEGFILEHANDLE",
    "K_INVALID_VIDEOPARAMETER",
    "K_INVALID_AUDIOPARAMETER",
    "K_INVALID_VIDEOCALLBACKINSTALL",
    "K_INVALID_AUDIOCALLBACKINSTALL",
    "K_INVALID_AUDIOFORMAT",
    "K_UNABLETO_CREATEBUFFER",
    "K_UNABLETO_CREATEEVENT",
    "K_UNABLETO_STARTCAPTURE",
    "K_UNABLETO_CREATECS",
    "K_UNABLETO_CREATETHREAD",
};

}  // namespace

const char* error_name(int code) {
  return code >= 0 && code < kErrorCount ? kErrorNames[code] : "";
}

void show_error_box(int code) {
  MessageBoxA(nullptr, error_name(code), "Error Message", MB_OK);
}

}  // namespace reelrec
