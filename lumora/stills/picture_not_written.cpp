/*
 * The message of a still picture that could not be written; see picture_not_written.h.
 */
#include "stills/picture_not_written.h"

#include "shell/main_frame.h"
#include "shell/resource_ids.h"
#include "w32/kernel.h"

void TellPictureNotWritten(const CMainFrame& frame, HWND owner, const std::string& file,
                           bool bSeriesStopped) {
  ::DeleteFileA(file.c_str());
  std::string text = AfxLoadString(IDS_PICTURE_NOT_WRITTEN) + "\n" + file;
  if (bSeriesStopped) text += "\n\n" + AfxLoadString(IDS_SERIES_STOPPED);
  ::MessageBoxA(owner, text.c_str(), frame.ProductCaption().c_str(), MB_OK | MB_ICONEXCLAMATION);
}
