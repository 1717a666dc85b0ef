/*
 * What the end of a thread does to the mutexes it still owns.
 */
#ifndef W32_KERNEL_MUTEXES_H
#define W32_KERNEL_MUTEXES_H

namespace w32::kernel {

// Gives up every mutex the calling thread owns, marking each abandoned so that its next owner
// is told (WAIT_ABANDONED). Run by a thread as it ends; harmless when it owns none.
void abandon_owned_mutexes();

}  // namespace w32::kernel

#endif
