/*
 * File handles: CreateFileA and the calls on an open file (ReadFile, WriteFile, GetFileSize,
 * SetFilePointer, SetEndOfFile, FlushFileBuffers).
 *
 * FILE_FLAG_NO_BUFFERING asks for direct I/O. The platform then requires sector-aligned
 * buffers and sizes; callers here are not held to that: when the file system refuses direct
 * I/O (tmpfs), or a transfer does not meet the host's alignment, the handle falls back to
 * ordinary cached I/O, so the bytes in the file are the same either way.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "kernel/handles.h"
#include "kernel/host_files.h"
#include "w32/kernel.h"
#include "w32/machine.h"

namespace fs = std::filesystem;
using w32::kernel::ObjectKind;

namespace {

class FileObject : public w32::kernel::Object {
 public:
  FileObject(int fd, fs::path host, bool delete_on_close)
      : fd_(fd), host_(std::move(host)), delete_on_close_(delete_on_close) {}
  ~FileObject() override {
    if (delete_on_close_) unlink(host_.c_str());
    close(fd_);
  }
  ObjectKind kind() const override { return ObjectKind::File; }
  int fd() const { return fd_; }

  // Drops direct I/O after the host refused a transfer for its alignment.
  bool leave_direct_io() {
    int fl = fcntl(fd_, F_GETFL);
    if (fl < 0 || !(fl & O_DIRECT)) return false;
    return fcntl(fd_, F_SETFL, fl & ~O_DIRECT) == 0;
  }

 private:
  int fd_;
  fs::path host_;
  bool delete_on_close_;
};

std::shared_ptr<FileObject> file_of(HANDLE h) {
  auto f = w32::kernel::lookup_as<FileObject>(h);
  if (!f) SetLastError(ERROR_INVALID_HANDLE);
  return f;
}

bool want_write(DWORD access) {
  return access & (GENERIC_WRITE | GENERIC_ALL);
}
bool want_read(DWORD access) {
  return access & (GENERIC_READ | GENERIC_ALL);
}

int open_flags(DWORD access, DWORD flags) {
  int f = O_CLOEXEC;
  bool r = want_read(access), w = want_write(access);
  f |= (r && w) ? O_RDWR : w ? O_WRONLY : O_RDONLY;
  if (flags & FILE_FLAG_WRITE_THROUGH) f |= O_DSYNC;
  return f;
}

// Position of an OVERLAPPED transfer, or -1 for the file pointer.
off_t overlapped_offset(const OVERLAPPED* ov) {
  if (!ov) return -1;
  return static_cast<off_t>((static_cast<uint64_t>(ov->OffsetHigh) << 32) | ov->Offset);
}

}  // namespace

HANDLE CreateFileA(LPCSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES, DWORD disposition,
                   DWORD flags, HANDLE) {
  fs::path host;
  if (!w32::kernel::resolve_path(name, host)) return INVALID_HANDLE_VALUE;
  if (disposition < CREATE_NEW || disposition > TRUNCATE_EXISTING ||
      (disposition == TRUNCATE_EXISTING && !want_write(access))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  int base = open_flags(access, flags);
  struct stat st {};
  bool existed = stat(host.c_str(), &st) == 0;
  if (existed) {
    if (S_ISDIR(st.st_mode)) {
      SetLastError(ERROR_ACCESS_DENIED);
      return INVALID_HANDLE_VALUE;
    }
    if (disposition == CREATE_NEW) {
      SetLastError(ERROR_FILE_EXISTS);
      return INVALID_HANDLE_VALUE;
    }
    bool truncates = disposition == CREATE_ALWAYS || disposition == TRUNCATE_EXISTING;
    if (w32::kernel::is_read_only(st) && (want_write(access) || truncates)) {
      SetLastError(ERROR_ACCESS_DENIED);
      return INVALID_HANDLE_VALUE;
    }
    if (truncates && S_ISREG(st.st_mode) && w32::kernel::held_by_writer(host)) {
      SetLastError(ERROR_SHARING_VIOLATION);
      return INVALID_HANDLE_VALUE;
    }
  }

  int fd = -1;
  bool created = false;
  switch (disposition) {
    case CREATE_NEW:
      fd = open(host.c_str(), base | O_CREAT | O_EXCL, 0666);
      created = fd >= 0;
      break;
    case CREATE_ALWAYS:
    case OPEN_ALWAYS: {
      // Creating exclusively first tells a new file from an existing one without a race.
      fd = open(host.c_str(), base | O_CREAT | O_EXCL, 0666);
      created = fd >= 0;
      if (fd < 0 && errno == EEXIST)
        fd = open(host.c_str(), base | (disposition == CREATE_ALWAYS ? O_TRUNC : 0));
      break;
    }
    case OPEN_EXISTING:
      fd = open(host.c_str(), base);
      break;
    case TRUNCATE_EXISTING:
      fd = open(host.c_str(), base | O_TRUNC);
      break;
  }
  if (fd < 0) {
    int err = errno;
    if (err == EEXIST) {
      SetLastError(ERROR_FILE_EXISTS);
    } else {
      w32::kernel::set_error_for(err, host);
    }
    return INVALID_HANDLE_VALUE;
  }
  // Written and shared with nobody: in use until closed, for every process of the machine.
  if (want_write(access) && share == 0) w32::kernel::hold_for_writing(fd);
  if (flags & FILE_FLAG_NO_BUFFERING) {
    // Where the file system has no direct I/O the request is refused here and the handle
    // stays cached.
    int fl = fcntl(fd, F_GETFL);
    if (fl >= 0) fcntl(fd, F_SETFL, fl | O_DIRECT);
  }
  if (created) {
    DWORD attrs = flags & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                           FILE_ATTRIBUTE_TEMPORARY);
    if (attrs && fstat(fd, &st) == 0)
      w32::kernel::store_attributes(host, st, attrs | FILE_ATTRIBUTE_ARCHIVE);
  }
  HANDLE h = w32::kernel::add(
      std::make_shared<FileObject>(fd, host, (flags & FILE_FLAG_DELETE_ON_CLOSE) != 0));
  bool reports_existing = (disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS) && !created;
  SetLastError(reports_existing ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return h;
}

BOOL ReadFile(HANDLE h, LPVOID buffer, DWORD count, LPDWORD read_out, LPOVERLAPPED ov) {
  if (read_out) *read_out = 0;
  auto f = file_of(h);
  if (!f) return FALSE;
  if (!buffer && count) {
    SetLastError(ERROR_NOACCESS);
    return FALSE;
  }
  off_t pos = overlapped_offset(ov);
  char* p = static_cast<char*>(buffer);
  DWORD done = 0;
  while (done < count) {
    ssize_t n = pos >= 0 ? pread(f->fd(), p + done, count - done, pos + done)
                         : read(f->fd(), p + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EINVAL && f->leave_direct_io()) continue;
      if (read_out) *read_out = done;
      SetLastError(w32::path::error_from_errno(errno));
      return FALSE;
    }
    if (n == 0) break;  // end of file: success with what was there
    done += static_cast<DWORD>(n);
    struct stat st {};
    // A pipe or device delivers what it has; only a regular file is read to the full count.
    if (fstat(f->fd(), &st) == 0 && !S_ISREG(st.st_mode)) break;
  }
  if (read_out) *read_out = done;
  if (ov) ov->InternalHigh = done;
  return TRUE;
}

BOOL WriteFile(HANDLE h, LPCVOID buffer, DWORD count, LPDWORD written_out, LPOVERLAPPED ov) {
  if (written_out) *written_out = 0;
  auto f = file_of(h);
  if (!f) return FALSE;
  if (!buffer && count) {
    SetLastError(ERROR_NOACCESS);
    return FALSE;
  }
  off_t pos = overlapped_offset(ov);
  const char* p = static_cast<const char*>(buffer);
  DWORD done = 0;
  while (done < count) {
    ssize_t n = pos >= 0 ? pwrite(f->fd(), p + done, count - done, pos + done)
                         : write(f->fd(), p + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EINVAL && f->leave_direct_io()) continue;
      if (written_out) *written_out = done;
      SetLastError(w32::path::error_from_errno(errno));  // ENOSPC: ERROR_DISK_FULL
      return FALSE;
    }
    if (n == 0) {
      if (written_out) *written_out = done;
      SetLastError(ERROR_DISK_FULL);
      return FALSE;
    }
    done += static_cast<DWORD>(n);
  }
  if (written_out) *written_out = done;
  if (ov) ov->InternalHigh = done;
  return TRUE;
}

DWORD GetFileSize(HANDLE h, LPDWORD high) {
  auto f = file_of(h);
  if (!f) return INVALID_FILE_SIZE;
  struct stat st {};
  if (fstat(f->fd(), &st) != 0) {
    SetLastError(w32::path::error_from_errno(errno));
    return INVALID_FILE_SIZE;
  }
  uint64_t size = static_cast<uint64_t>(st.st_size);
  if (high) *high = static_cast<DWORD>(size >> 32);
  // A size whose low part is 0xFFFFFFFF is told from a failure by the last error.
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(size);
}

DWORD SetFilePointer(HANDLE h, LONG distance, PLONG distance_high, DWORD method) {
  auto f = file_of(h);
  if (!f) return INVALID_SET_FILE_POINTER;
  int64_t move = distance_high
                     ? static_cast<int64_t>(
                           (static_cast<uint64_t>(static_cast<uint32_t>(*distance_high)) << 32) |
                           static_cast<uint32_t>(distance))
                     : static_cast<int64_t>(distance);
  int whence = method == FILE_BEGIN ? SEEK_SET : method == FILE_CURRENT ? SEEK_CUR : SEEK_END;
  if (method > FILE_END) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_SET_FILE_POINTER;
  }
  off_t from = 0;
  if (whence == SEEK_CUR) from = lseek(f->fd(), 0, SEEK_CUR);
  if (whence == SEEK_END) {
    struct stat st {};
    from = fstat(f->fd(), &st) == 0 ? st.st_size : 0;
  }
  if (from < 0 || from + move < 0) {
    SetLastError(ERROR_NEGATIVE_SEEK);
    return INVALID_SET_FILE_POINTER;
  }
  off_t pos = lseek(f->fd(), from + move, SEEK_SET);
  if (pos < 0) {
    SetLastError(w32::path::error_from_errno(errno));
    return INVALID_SET_FILE_POINTER;
  }
  if (distance_high) *distance_high = static_cast<LONG>(static_cast<uint64_t>(pos) >> 32);
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(pos);
}

BOOL SetEndOfFile(HANDLE h) {
  auto f = file_of(h);
  if (!f) return FALSE;
  off_t pos = lseek(f->fd(), 0, SEEK_CUR);
  if (pos < 0 || ftruncate(f->fd(), pos) != 0) {
    SetLastError(errno == EBADF ? ERROR_ACCESS_DENIED : w32::path::error_from_errno(errno));
    return FALSE;
  }
  return TRUE;
}

BOOL FlushFileBuffers(HANDLE h) {
  auto f = file_of(h);
  if (!f) return FALSE;
  // Devices and pipes have nothing to flush (EINVAL); that is not a failure of the caller's data.
  if (fsync(f->fd()) != 0 && errno != EINVAL && errno != EROFS) {
    SetLastError(w32::path::error_from_errno(errno));
    return FALSE;
  }
  return TRUE;
}
