/*
 * The hooks as message retrieval calls them; see hooks.cpp.
 */
#ifndef W32_USER_HOOKS_H
#define W32_USER_HOOKS_H

#include "w32/user.h"

namespace w32::user {

// Offers a mouse message to the thread's WH_MOUSE hooks; true when a hook swallowed it.
bool call_mouse_hooks(const MSG& m, bool remove);

}  // namespace w32::user

#endif
