/*
 * The recorder's start failures: their codes, their names, and the box that shows a name.
 */
#ifndef REELREC_ERROR_BOX_H
#define REELREC_ERROR_BOX_H

namespace reelrec {

enum ErrorCode {
  K_NOERROR = 0,
  K_INVALID_VIDEOFORMAT = 1,
  K_INVALID_VIDEOFILEHANDLE = 2,
  K_INVALID_AUDIOFILEHANDLE = 3,
  K_INVALID_MPEGFILEHANDLE = 4,
  K_INVALID_VIDEOPARAMETER = 5,
  K_INVALID_AUDIOPARAMETER = 6,
  K_INVALID_VIDEOCALLBACKINSTALL = 7,
  K_INVALID_AUDIOCALLBACKINSTALL = 8,
  K_INVALID_AUDIOFORMAT = 9,
  K_UNABLETO_CREATEBUFFER = 10,
  K_UNABLETO_CREATEEVENT = 11,
  K_UNABLETO_STARTCAPTURE = 12,
  K_UNABLETO_CREATECS = 13,
  K_UNABLETO_CREATETHREAD = 14,
};

// The name of a code, which is also the box's text; "" for codes outside the table.
const char* error_name(int code);

// Shows the name in the "Error Message" box (no owner, OK button) and waits for it to close.
void show_error_box(int code);

}  // namespace reelrec

#endif
