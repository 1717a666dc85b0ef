/*
 * What the other modules of the platform may use of the kernel, and all they include of it: the
 * processor's vector features, cutting texts on whole characters, ini documents, and the host
 * side of files.
 */
#ifndef W32_KERNEL_INTERNAL_H
#define W32_KERNEL_INTERNAL_H

#include "kernel/cpu_features.h"
#include "kernel/host_files.h"
#include "kernel/ini_document.h"
#include "kernel/whole_characters.h"

#endif
