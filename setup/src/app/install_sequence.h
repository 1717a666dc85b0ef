/*
 * The install sequence the main frame's first timer runs: the first wizard sheet, the removal
 * of older drivers, the copy, the program group, the registration and the closing sheet.
 */
#ifndef SETUP_APP_INSTALL_SEQUENCE_H
#define SETUP_APP_INSTALL_SEQUENCE_H

class CMainFrame;

namespace setup {

void RunInstallSequence(CMainFrame* frame);

}  // namespace setup

#endif
