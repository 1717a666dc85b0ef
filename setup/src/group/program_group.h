/*
 * The program group, made and removed through a DDE conversation with the program manager.
 */
#ifndef SETUP_GROUP_PROGRAM_GROUP_H
#define SETUP_GROUP_PROGRAM_GROUP_H

#include <string>
#include <vector>

namespace setup {

// False when the user aborted on an entry the program manager could not write.
bool CreateProgramGroup(const std::string& install_folder);
void DeleteProgramGroup();

// The execute strings the group's creation sends, in order.
std::vector<std::string> GroupCreationCommands(const std::string& install_folder);

}  // namespace setup

#endif
