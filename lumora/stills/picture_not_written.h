/*
 * A still picture the capture service could not write (a full disk): the user is told once,
 * with the file it was meant for, and nothing of it is left behind.
 */
#ifndef LUMORA_STILLS_PICTURE_NOT_WRITTEN_H
#define LUMORA_STILLS_PICTURE_NOT_WRITTEN_H

#include <string>

#include "w32/types.h"

class CMainFrame;

// Removes whatever the failed save left under the file's name and shows the message, owned
// by owner; with bSeriesStopped it also says that the series has stopped.
void TellPictureNotWritten(const CMainFrame& frame, HWND owner, const std::string& file,
                           bool bSeriesStopped);

#endif
