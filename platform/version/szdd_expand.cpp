/*
 * Expanding "SZDD" files, the platform's LZ format of compressed distribution files, through
 * libmspack.
 *
 * libmspack's own file layer writes through stdio and ignores a failing close, so a full disk
 * could pass for a complete file. Ours is unbuffered POSIX I/O that keeps the first errno, which
 * the installer turns into its result bits.
 *
 * A damaged medium must not pass either: a stream that expands to another length than its
 * header declares, or a file cut off inside the header, is a source that cannot be read.
 */
#include <fcntl.h>
#include <mspack.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "version/mspack_library.h"
#include "w32/winver.h"

namespace fs = std::filesystem;

namespace {

// Supplies libmspack with file callbacks over POSIX descriptors, and uses the same callbacks to
// copy files that are not compressed. expand_file() clears the thread's error slot, checks the
// signature and then either copies or decompresses. Callbacks leave their first failure in that
// slot, and expand_file() merges it with the library's status into 0 or an errno value. Each
// PosixFile made by open_file() is freed by close_file().
struct PosixFile {
  int fd;
};

// The callbacks can only return null, -1 or nothing, so the errno travels through this slot. It is
// per thread, which keeps parallel expansions from mixing their errors.
thread_local int t_first_error = 0;

// Zero means "no error" in the slot, so an unknown cause becomes EIO. Later failures, such as a
// close after a failed write, do not hide the first.
void note_error(int err) {
  if (!t_first_error) t_first_error = err ? err : EIO;
}

mspack_file* open_file(mspack_system*, const char* name, int mode) {
  int flags = mode == MSPACK_SYS_OPEN_READ     ? O_RDONLY
              : mode == MSPACK_SYS_OPEN_WRITE  ? O_WRONLY | O_CREAT | O_TRUNC
              : mode == MSPACK_SYS_OPEN_UPDATE ? O_RDWR
                                               : O_WRONLY | O_CREAT | O_APPEND;
  int fd = open(name, flags | O_CLOEXEC, 0666);
  if (fd < 0) {
    note_error(errno);
    return nullptr;
  }
  return reinterpret_cast<mspack_file*>(new PosixFile{fd});
}

void close_file(mspack_file* f) {
  auto* p = reinterpret_cast<PosixFile*>(f);
  if (!p) return;
  // A delayed write error may appear only at close, and this callback returns void, so recording
  // it is the only way to report it.
  if (close(p->fd) != 0) note_error(errno);
  delete p;
}

// Loops over short reads, so a count below bytes means end of file; a failure gives -1 even after
// some bytes have arrived.
int read_file(mspack_file* f, void* buf, int bytes) {
  auto* p = reinterpret_cast<PosixFile*>(f);
  int done = 0;
  while (done < bytes) {
    ssize_t n = read(p->fd, static_cast<char*>(buf) + done, static_cast<size_t>(bytes - done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      note_error(errno);
      return -1;
    }
    if (n == 0) break;
    done += static_cast<int>(n);
  }
  return done;
}

int write_file(mspack_file* f, void* buf, int bytes) {
  auto* p = reinterpret_cast<PosixFile*>(f);
  int done = 0;
  while (done < bytes) {
    ssize_t n = write(p->fd, static_cast<char*>(buf) + done, static_cast<size_t>(bytes - done));
    if (n < 0 && errno == EINTR) continue;
    // A write that accepts nothing counts as a full disk; retrying it could loop forever.
    if (n <= 0) {
      note_error(n < 0 ? errno : ENOSPC);
      return -1;
    }
    done += static_cast<int>(n);
  }
  return done;
}

int seek_file(mspack_file* f, off_t offset, int mode) {
  auto* p = reinterpret_cast<PosixFile*>(f);
  int whence = mode == MSPACK_SYS_SEEK_START ? SEEK_SET
               : mode == MSPACK_SYS_SEEK_CUR ? SEEK_CUR
                                             : SEEK_END;
  // lseek returns the new offset, but libmspack expects 0 for success, so a seek to 500 must not
  // return 500.
  return lseek(p->fd, offset, whence) < 0 ? -1 : 0;
}

off_t tell_file(mspack_file* f) {
  return lseek(reinterpret_cast<PosixFile*>(f)->fd, 0, SEEK_CUR);
}

void message(mspack_file*, const char*, ...) {}  // nothing is logged
void* alloc(mspack_system*, size_t bytes) {
  return std::malloc(bytes);
}
void release(void* p) {
  std::free(p);
}
void copy(void* src, void* dest, size_t bytes) {
  // libmspack passes the source first, memmove takes the destination first.
  std::memmove(dest, src, bytes);
}

// The entries are positional and must follow the member order of mspack_system, whose last member
// has to be null.
mspack_system g_posix = {open_file, close_file, read_file, write_file, seek_file, tell_file,
                         message,   alloc,      release,   copy,       nullptr};

const unsigned char kMagic[8] = {'S', 'Z', 'D', 'D', 0x88, 0xF0, 0x27, 0x33};

}  // namespace

namespace w32::version {

bool is_szdd(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char head[8] = {};
  in.read(reinterpret_cast<char*>(head), 8);
  // A short or unopenable file gives false too, so a missing source takes the plain path in
  // expand_file(), where open_file() records the errno.
  return in.gcount() == 8 && std::memcmp(head, kMagic, 8) == 0;
}

namespace {

// The header's 14 bytes: the magic, the method, the missing last character, the length.
constexpr size_t kHeaderSize = 14;

// A file cut off inside the header: it begins as a compressed file begins but is shorter than
// one's header. (An empty file is the same, but only a name that says "compressed" tells.)
bool cut_in_header(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char head[kHeaderSize] = {};
  in.read(reinterpret_cast<char*>(head), kHeaderSize);
  const size_t n = static_cast<size_t>(in.gcount());
  return n > 0 && n < kHeaderSize && std::memcmp(head, kMagic, n < 8 ? n : 8) == 0;
}

off_t size_of(const fs::path& file) {
  struct stat st {};
  return stat(file.c_str(), &st) == 0 ? st.st_size : -1;
}

}  // namespace

int expand_file(const fs::path& from, const fs::path& to) {
  t_first_error = 0;
  if (cut_in_header(from)) return EINVAL;
  if (!is_szdd(from)) {
    // A plain file: copied as it is, through the same error-keeping layer.
    mspack_file* in = open_file(&g_posix, from.c_str(), MSPACK_SYS_OPEN_READ);
    if (!in) return t_first_error;
    mspack_file* out = open_file(&g_posix, to.c_str(), MSPACK_SYS_OPEN_WRITE);
    if (!out) {
      close_file(in);
      return t_first_error;
    }
    char buf[65536];
    int n;
    while ((n = read_file(in, buf, sizeof buf)) > 0)
      if (write_file(out, buf, n) != n) break;
    close_file(in);
    close_file(out);
    return t_first_error;
  }
  // libmspack is loaded here, when an installer first expands a compressed file.
  const mspack::Library* lib = mspack::library();
  if (lib == nullptr) return ELIBACC;
  msszdd_decompressor* d = lib->mspack_create_szdd_decompressor(&g_posix);
  if (!d) return ENOMEM;
  int result = 0;
  msszddd_header* h = d->open(d, const_cast<char*>(from.c_str()));
  if (!h) {
    result = t_first_error ? t_first_error : EINVAL;
  } else {
    int err = d->extract(d, h, const_cast<char*>(to.c_str()));
    if (err != MSPACK_ERR_OK)
      result = t_first_error ? t_first_error : err == MSPACK_ERR_NOMEMORY ? ENOMEM : EINVAL;
    // The decoder stops quietly where a cut-off stream ends: only the length the header
    // declares tells a complete file from a damaged one.
    else if (!t_first_error && size_of(to) != h->length)
      result = EINVAL;
    d->close(d, h);
  }
  lib->mspack_destroy_szdd_decompressor(d);
  if (!result && t_first_error) result = t_first_error;
  return result;
}

}  // namespace w32::version
