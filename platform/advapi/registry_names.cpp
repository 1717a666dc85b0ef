/*
 * Registry name folding and key path splitting; see registry_names.h.
 */
#include "advapi/registry_names.h"

#include "w32/winerror.h"

namespace w32::advapi {

std::string fold_name(std::string_view name) {
  // ASCII only: the machine's code page letters above 0x7f are compared as they are, which
  // never merges two names the platform would keep apart.
  std::string out(name);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

LONG split_key_path(const char* path, std::vector<std::string_view>& parts) {
  parts.clear();
  if (!path) return ERROR_SUCCESS;
  std::string_view rest(path);
  while (!rest.empty()) {
    size_t cut = rest.find('\\');
    std::string_view part = rest.substr(0, cut);
    if (part.size() > kMaxKeyNameLength) return ERROR_INVALID_PARAMETER;
    if (!part.empty()) parts.push_back(part);
    if (cut == std::string_view::npos) break;
    rest.remove_prefix(cut + 1);
  }
  return ERROR_SUCCESS;
}

}  // namespace w32::advapi
