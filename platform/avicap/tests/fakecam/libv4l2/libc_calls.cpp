/*
 * libc's calls on the fake node, for a program that opens, polls or maps its camera without
 * libv4l2 (or hands libv4l2 a descriptor it opened itself). Every other path and descriptor
 * goes to the kernel with the call's own system call, so nothing here depends on finding the
 * next library's symbols while the program is still starting.
 */
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>

// On this 64-bit system the 64-bit forms are the same structures and offsets.
static_assert(sizeof(struct stat) == sizeof(struct stat64) && sizeof(off_t) == sizeof(off64_t));

#include "preload_node.h"

using namespace fakecam::preload;

namespace {

mode_t mode_of(int flags, va_list ap) {
  return (flags & (O_CREAT | O_TMPFILE)) ? va_arg(ap, mode_t) : 0;
}

int open_path(int dir, const char* path, int flags, mode_t mode) {
  return is_node_path(path) ? open_node(flags) : sys_openat(dir, path, flags, mode);
}

int stat_path(const char* path, struct stat* st, int at_flags) {
  if (is_node_path(path)) {
    node_stat(st);
    return 0;
  }
  return static_cast<int>(syscall(SYS_newfstatat, AT_FDCWD, path, st, at_flags));
}

int stat_fd(int fd, struct stat* st) {
  if (is_node(fd)) {
    node_stat(st);
    return 0;
  }
  return static_cast<int>(syscall(SYS_fstat, fd, st));
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
  va_list ap;
  va_start(ap, flags);
  const mode_t mode = mode_of(flags, ap);
  va_end(ap);
  return open_path(AT_FDCWD, path, flags, mode);
}

int open64(const char* path, int flags, ...) {
  va_list ap;
  va_start(ap, flags);
  const mode_t mode = mode_of(flags, ap);
  va_end(ap);
  return open_path(AT_FDCWD, path, flags, mode);
}

int openat(int dir, const char* path, int flags, ...) {
  va_list ap;
  va_start(ap, flags);
  const mode_t mode = mode_of(flags, ap);
  va_end(ap);
  return open_path(dir, path, flags, mode);
}

int openat64(int dir, const char* path, int flags, ...) {
  va_list ap;
  va_start(ap, flags);
  const mode_t mode = mode_of(flags, ap);
  va_end(ap);
  return open_path(dir, path, flags, mode);
}

// What _FORTIFY_SOURCE builds call instead of open when the flags need no mode.
int __open_2(const char* path, int flags) {
  return open_path(AT_FDCWD, path, flags, 0);
}
int __open64_2(const char* path, int flags) {
  return open_path(AT_FDCWD, path, flags, 0);
}
int __openat_2(int dir, const char* path, int flags) {
  return open_path(dir, path, flags, 0);
}
int __openat64_2(int dir, const char* path, int flags) {
  return open_path(dir, path, flags, 0);
}

int close(int fd) {
  return is_node(fd) ? close_node(fd) : sys_close(fd);
}

int ioctl(int fd, unsigned long request, ...) noexcept {
  va_list ap;
  va_start(ap, request);
  void* arg = va_arg(ap, void*);
  va_end(ap);
  return is_node(fd) ? node_ioctl(fd, request, arg) : sys_ioctl(fd, request, arg);
}

void* mmap(void* address, size_t length, int prot, int flags, int fd, off_t offset) noexcept {
  return is_node(fd) ? node_map(fd, length, offset)
                     : sys_mmap(address, length, prot, flags, fd, offset);
}

void* mmap64(void* address, size_t length, int prot, int flags, int fd, off64_t offset) noexcept {
  return mmap(address, length, prot, flags, fd, offset);
}

int munmap(void* address, size_t length) noexcept {
  return node_unmap(address) ? 0 : sys_munmap(address, length);
}

int stat(const char* path, struct stat* st) noexcept {
  return stat_path(path, st, 0);
}
int stat64(const char* path, struct stat64* st) noexcept {
  return stat_path(path, reinterpret_cast<struct stat*>(st), 0);
}
int lstat(const char* path, struct stat* st) noexcept {
  return stat_path(path, st, AT_SYMLINK_NOFOLLOW);
}
int lstat64(const char* path, struct stat64* st) noexcept {
  return stat_path(path, reinterpret_cast<struct stat*>(st), AT_SYMLINK_NOFOLLOW);
}
int fstat(int fd, struct stat* st) noexcept {
  return stat_fd(fd, st);
}
int fstat64(int fd, struct stat64* st) noexcept {
  return stat_fd(fd, reinterpret_cast<struct stat*>(st));
}

int access(const char* path, int mode) noexcept {
  if (is_node_path(path)) return 0;
  return static_cast<int>(syscall(SYS_faccessat, AT_FDCWD, path, mode));
}

}  // extern "C"
