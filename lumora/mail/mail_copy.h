/*
 * The mail copy: an AVI file recompressed into "VMail.AVI" (MPEG-4 video at quality 6500,
 * the sound copied unchanged) with the progress dialog showing, and the program kept alive
 * while it runs.
 */
#ifndef LUMORA_MAIL_MAIL_COPY_H
#define LUMORA_MAIL_MAIL_COPY_H

#include <string>

#include "w32/types.h"

class CCompressProgressDlg;

enum class MailCopy {
  Written,
  Failed,  // the save failed or was stopped: the caller says so (61225)
  Told,    // nothing to add: the source could not be opened (61226 shown here), had no video
           // (no mail, no message), or the frame is closing
};
MailCopy CompressToMailFile(const std::string& source, const std::string& destination,
                            CCompressProgressDlg* dialog);

// True while a compression runs (its progress function dispatches messages, so commands
// arrive in the middle of it).
bool MailCompressionRunning();

// A close of the frame during the compression: the compression stops, and the frame is sent
// its close once the save has returned.
void CloseWhenCompressionEnds(HWND frame);

#endif
