/*
 * The copy list (the files of the distribution and where they go) and the folder codes that
 * the copy and the removal lists share.
 */
#ifndef SETUP_COPY_COPY_LIST_H
#define SETUP_COPY_COPY_LIST_H

#include <string>
#include <vector>

namespace setup {

struct CopyRecord {
  const char* source;
  const char* target;
  int folder_code;
  const char* group_item;  // "" for none; kDoNotCopy excludes the record
  int show_source_name;
};

inline constexpr const char* kDoNotCopy = "DO NOT COPY";

// The list of this build (the same in both modes).
const std::vector<CopyRecord>& CopyList();
// Replaces the list (tests); an empty list restores the built-in one.
void SetCopyList(std::vector<CopyRecord> records);

// The sum of the distribution's source sizes the bar measures against.
inline constexpr unsigned kTotalSourceBytes = 1352000;

// The standard folders, as the main frame holds them.
struct StandardFolders {
  std::string windows, system, inf;
};
StandardFolders CurrentStandardFolders();

// The folder of a code: false when the code is not one the reader understands (the caller then
// keeps the folder of the record before). Code 5 is the installation folder given.
bool FolderOfCode(int code, const StandardFolders& f, bool win2000, const std::string& install,
                  std::string& out);

}  // namespace setup

#endif
