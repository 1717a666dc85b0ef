/*
 * Key and value names: case folding for lookup and the splitting of key paths.
 *
 * The platform compares registry names without regard to case and sorts subkeys by their
 * upper-case form, so the folded form is the upper case one.
 */
#ifndef W32_ADVAPI_REGISTRY_NAMES_H
#define W32_ADVAPI_REGISTRY_NAMES_H

#include <string>
#include <string_view>
#include <vector>

#include "w32/types.h"

namespace w32::advapi {

// Longest key name component and value name the platform accepts, in characters.
constexpr size_t kMaxKeyNameLength = 255;
constexpr size_t kMaxValueNameLength = 16383;

std::string fold_name(std::string_view name);

// Splits a subkey path at its backslashes. Empty components ("A\\B", a trailing "\") are
// skipped. Fails with ERROR_INVALID_PARAMETER for a component longer than a key name may be.
// A null path gives no components.
LONG split_key_path(const char* path, std::vector<std::string_view>& parts);

// The value name as stored: a null name and "" both mean the key's default value.
inline std::string_view value_name(const char* name) {
  return name ? std::string_view(name) : std::string_view();
}

}  // namespace w32::advapi

#endif
