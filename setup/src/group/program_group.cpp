/*
 * The program group; see program_group.h. When no program manager answers, every transaction
 * fails silently and the install goes on without a group. A program manager that could not
 * write an entry (a full disk) is told with the copy's messages, as the copied files are.
 */
#include "group/program_group.h"

#include <cstring>

#include "app/product.h"
#include "copy/copy_list.h"
#include "copy/write_failure.h"
#include "w32/ddeml.h"
#include "w32/kernel.h"

namespace setup {
namespace {

// One conversation carrying the commands; false when the user aborted on one that failed.
bool Converse(const std::vector<std::string>& commands, const std::vector<std::string>& targets) {
  DWORD inst = 0;
  if (::DdeInitializeA(&inst, nullptr, APPCMD_CLIENTONLY, 0) != DMLERR_NO_ERROR) return true;
  HSZ service = ::DdeCreateStringHandleA(inst, "PROGMAN", CP_WINANSI);
  HSZ topic = ::DdeCreateStringHandleA(inst, "PROGMAN", CP_WINANSI);
  HCONV conv = ::DdeConnect(inst, service, topic, nullptr);
  bool go_on = true;
  for (size_t i = 0; i < commands.size() && go_on; ++i) {
    std::string data = commands[i];
    go_on = WriteOrAsk(targets[i], [&] {
      if (::DdeClientTransaction(reinterpret_cast<LPBYTE>(data.data()),
                                 static_cast<DWORD>(data.size() + 1), conv, nullptr, 0,
                                 XTYP_EXECUTE, 6000, nullptr))
        return true;
      // Without a program manager, or for a reason that is not the machine's, the group is
      // left out silently; a write the program manager could not make is told.
      return !conv || ::GetLastError() == ERROR_SUCCESS;
    });
  }
  if (conv) ::DdeDisconnect(conv);
  ::DdeFreeStringHandle(inst, service);
  ::DdeFreeStringHandle(inst, topic);
  ::DdeUninitialize(inst);
  return go_on;
}

}  // namespace

std::vector<std::string> GroupCreationCommands(const std::string& install_folder) {
  // The group command goes first, so that the items have a group to land in. The built-in list
  // yields four commands: the group and three items.
  std::vector<std::string> out = {std::string("[CreateGroup (") + kProductName + ")]"};
  for (const CopyRecord& r : CopyList()) {
    if (!*r.group_item || std::strcmp(r.group_item, kDoNotCopy) == 0) continue;
    // The path is built from the installation folder whatever the record's folder code, so a
    // record with a group item should use code 5.
    out.push_back("[AddItem (\"" + install_folder + "\\" + r.target + "\", " + r.group_item + ")]");
  }
  return out;
}

bool CreateProgramGroup(const std::string& install_folder) {
  std::vector<std::string> targets = {kProductName};
  for (const CopyRecord& r : CopyList())
    if (*r.group_item && std::strcmp(r.group_item, kDoNotCopy) != 0)
      targets.push_back(std::string(kProductName) + "\\" + r.group_item);
  return Converse(GroupCreationCommands(install_folder), targets);
}

void DeleteProgramGroup() {
  Converse({std::string("[DeleteGroup (") + kProductName + ")]"}, {kProductName});
}

}  // namespace setup
