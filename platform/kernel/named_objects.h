/*
 * The namespace of named events and mutexes.
 *
 * Two processes of the platform meet through a shared name; here the name is shared by the
 * threads of one process, which is all the deliverables use names for. A name lives as long as
 * a handle to its object does.
 */
#ifndef W32_KERNEL_NAMED_OBJECTS_H
#define W32_KERNEL_NAMED_OBJECTS_H

#include <functional>
#include <memory>

#include "kernel/handles.h"

namespace w32::kernel {

// Creates the handle of a new object, or of the object already holding name (which must be of
// the same kind). name null or empty: always a new, unnamed object. Sets the last error as the
// platform's create functions do: ERROR_ALREADY_EXISTS when the name was taken by an object of
// the kind, 0 for a new one; ERROR_INVALID_HANDLE (null result) when another kind holds it.
HANDLE create_named(const char* name, ObjectKind kind,
                    const std::function<std::shared_ptr<Object>()>& make);

}  // namespace w32::kernel

#endif
