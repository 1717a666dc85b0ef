/*
 * Where lumora keeps what its user makes. With the machine's `files` setting "xdg" pictures go
 * into the desktop's Pictures folder and recordings into its Videos folder, each in a folder
 * named for the product; with "program" both stay in the application folder. The names of the
 * files inside are the same either way.
 */
#ifndef LUMORA_SHELL_FILE_PLACES_H
#define LUMORA_SHELL_FILE_PLACES_H

#include <string>

#include "w32/types.h"

// Platform paths without a trailing backslash. A desktop folder is made on first use.
std::string PicturesFolder();
std::string VideosFolder();
// A file of that name (any folder given with it dropped) in the folder.
std::string InFolder(const std::string& folder, const std::string& name);

// Whether a file can be made in the folder (made first when missing). When not, the user is
// told which folder, as the host names it, and why, in a message box owned by `owner`, and on
// standard error.
bool FolderIsWritable(HWND owner, const std::string& folder);

#endif
