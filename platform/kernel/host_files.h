/*
 * What the kernel's file functions share: turning a platform path into a host path with the
 * platform's error, the platform's error for a host errno given the path it happened on, and
 * the file attributes as the host stores them.
 *
 * Attributes: read-only is the host's write permission, so host tools see it too. Hidden,
 * system, archive and temporary have no host equivalent and live in an extended attribute of
 * the file, which travels with it through renames; on a file system without extended
 * attributes they are simply not kept.
 */
#ifndef W32_KERNEL_HOST_FILES_H
#define W32_KERNEL_HOST_FILES_H

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "w32/types.h"

namespace w32::kernel {

// The host path of a platform path; on failure sets the last error and returns false.
bool resolve_path(const char* path, std::filesystem::path& host);

// The platform's error for errno err raised on host path p: a missing file is
// ERROR_FILE_NOT_FOUND when its folder exists and ERROR_PATH_NOT_FOUND when it does not.
DWORD error_for(int err, const std::filesystem::path& p);
// error_for, stored as the last error.
void set_error_for(int err, const std::filesystem::path& p);

// The platform's attribute bits of a file from its host status and stored bits.
DWORD attributes_of(const std::filesystem::path& p, const struct stat& st);
// Stores the attribute bits (read-only into the permissions of a file, the rest beside it).
// Returns 0 or an errno.
int store_attributes(const std::filesystem::path& p, const struct stat& st, DWORD attributes);
// Copies the stored bits of one file to another (CopyFileA).
void copy_stored_attributes(const std::filesystem::path& from, const std::filesystem::path& to);

// Read-only as the platform sees it: the owner may not write. Root bypasses the permission
// bits on the host, so the file functions check this themselves.
inline bool is_read_only(const struct stat& st) {
  return !S_ISDIR(st.st_mode) && (st.st_mode & S_IWUSR) == 0;
}

// The platform's rule for a text returned into a caller's buffer: when it fits (with its
// terminating zero) it is copied and its length returned, else the buffer is left alone and the
// size needed, terminator included, is returned.
inline DWORD copy_result(const std::string& s, char* buf, DWORD size) {
  if (!buf || s.size() + 1 > size) return static_cast<DWORD>(s.size() + 1);
  s.copy(buf, s.size());
  buf[s.size()] = 0;
  return static_cast<DWORD>(s.size());
}

// A file written with no sharing (a capture's or a recording's file, any process of the
// machine) is held by its writer while it is open: an exclusive advisory lock on an open file
// of it, which goes with the writer's handle or its process. Such a file is in use: it is
// neither deleted nor truncated by anyone else, as on the platform.
bool hold_for_writing(int fd);
bool held_by_writer(const std::filesystem::path& p);

// The platform's FILETIME (100 ns units since 1601) of a host time.
FILETIME filetime_from(const struct timespec& ts);

}  // namespace w32::kernel

#endif
