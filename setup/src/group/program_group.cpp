/*
 * The program group; see program_group.h. When no program manager answers, every transaction
 * fails silently and the install goes on without a group.
 */
#include "group/program_group.h"

#include <cstring>

#include "app/product.h"
#include "copy/copy_list.h"
#include "w32/ddeml.h"

namespace setup {
namespace {

// Talks to the program manager over DDE to create or delete the product's group. The command
// strings are built first and then sent one by one in a single conversation, each waiting up to
// six seconds for an answer. No result is reported to the caller.
void Converse(const std::vector<std::string>& commands) {
  DWORD inst = 0;
  if (::DdeInitializeA(&inst, nullptr, APPCMD_CLIENTONLY, 0) != DMLERR_NO_ERROR) return;
  HSZ service = ::DdeCreateStringHandleA(inst, "PROGMAN", CP_WINANSI);
  HSZ topic = ::DdeCreateStringHandleA(inst, "PROGMAN", CP_WINANSI);
  HCONV conv = ::DdeConnect(inst, service, topic, nullptr);
  for (const std::string& c : commands) {
    // The transaction takes a non-const pointer, so the command is copied; the length sent
    // includes the terminating zero.
    std::string data = c;
    ::DdeClientTransaction(reinterpret_cast<LPBYTE>(data.data()),
                           static_cast<DWORD>(data.size() + 1), conv, nullptr, 0, XTYP_EXECUTE,
                           6000, nullptr);
  }
  if (conv) ::DdeDisconnect(conv);
  ::DdeFreeStringHandle(inst, service);
  ::DdeFreeStringHandle(inst, topic);
  ::DdeUninitialize(inst);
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

void CreateProgramGroup(const std::string& install_folder) {
  Converse(GroupCreationCommands(install_folder));
}

void DeleteProgramGroup() {
  Converse({std::string("[DeleteGroup (") + kProductName + ")]"});
}

}  // namespace setup
