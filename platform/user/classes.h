/*
 * Looking up window classes, with the built-in classes defined before the first look-up; see
 * classes.cpp and controls/builtin_classes.cpp.
 */
#ifndef W32_USER_CLASSES_H
#define W32_USER_CLASSES_H

#include <memory>

#include "user/window_manager.h"

namespace w32::user {

// The class of a name or atom (case-insensitive), or null.
std::shared_ptr<WindowClass> find_class(LPCSTR name);
// Defines the built-in classes, the platform's and those of the class libraries, once.
void ensure_builtin_classes();

}  // namespace w32::user

#endif
