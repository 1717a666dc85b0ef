/*
 * The application folder: the folder of lumora's own executable. A file name is placed there
 * by keeping only its name and extension; any folder given with the name is dropped.
 */
#ifndef LUMORA_CAPTURE_APP_FOLDER_H
#define LUMORA_CAPTURE_APP_FOLDER_H

#include <string>

// The drive and folder of the executable followed by the name's file name and extension.
std::string AppFolderPath(const std::string& name);
// The file name and extension of a path alone.
std::string NameAndExtension(const std::string& path);

// Tests run the program inside their own executable; they give it a folder of their machine
// instead (ending in a backslash), or empty for the executable's again.
void SetApplicationFolderForTests(const std::string& folder);

#endif
