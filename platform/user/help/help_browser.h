/*
 * Help in the desktop's browser (machine.ini: help = browser): the help file rendered as HTML
 * pages in the machine's temporary folder and the chosen page opened with xdg-open.
 */
#ifndef W32_USER_HELP_HELP_BROWSER_H
#define W32_USER_HELP_HELP_BROWSER_H

#include <filesystem>
#include <string>

#include "user/help/help_file.h"

namespace w32::help {

// Writes one page per topic of the language (and the pictures) into `folder`; returns the page
// of the topic, or an empty path when the folder could not be written.
std::filesystem::path render_html(const HelpFile& file, const Language& language,
                                  const std::filesystem::path& folder, const std::string& topic);

// Starts the desktop's opener on a page, without a shell; false when it could not be started.
bool open_in_browser(const std::filesystem::path& page);

}  // namespace w32::help

#endif
