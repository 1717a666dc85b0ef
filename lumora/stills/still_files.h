/*
 * The file names of still pictures: the application folder where snapshots wait for the
 * user's decision, the parts of a platform path the viewer and the naming rules take apart,
 * and the existence test they share (a file exists when it can be opened for reading).
 */
#ifndef LUMORA_STILLS_STILL_FILES_H
#define LUMORA_STILLS_STILL_FILES_H

#include <string>

// The folder of lumora's executable, without a trailing backslash.
std::string ApplicationFolder();

// What follows the last folder separator (or drive colon) of a path.
std::string FileNamePart(const std::string& path);

// The path with its extension (from the last "." of the file-name part) replaced by ext,
// which includes its dot; a path without an extension gets ext appended.
std::string ReplaceExtension(const std::string& path, const char* ext);

bool StillFileExists(const std::string& path);

// Whether two platform paths name the same file (full paths compared without letter case).
bool SameFile(const std::string& a, const std::string& b);

// A folder as the user gave it, made absolute: a relative folder lies in the application
// folder, one starting with a backslash on the application folder's drive.
std::string AbsoluteFolder(const std::string& folder);

// Whether the series' file names ("\snap001.jpg") fit after the folder within the platform's
// path limit.
bool FolderFitsSeriesNames(const std::string& folder);

// The highest number n of the folder's series names (snap<n> with at least three digits,
// with or without an extension, in any letter case), or 0 when there is none.
int HighestSeriesNumber(const std::string& folder);

// A series name: the folder, "\snap" and the number with at least three digits.
std::string SeriesBaseName(const std::string& folder, int n);

#endif
