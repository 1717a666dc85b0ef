/*
 * The block file writer: a new file written only in whole blocks of a fixed size from one
 * page-aligned buffer, with the system's file cache bypassed.
 *
 * Whole, aligned blocks are what uncached output needs, and they make the file's length a
 * multiple of the block size at every moment. The last, partial block is padded with zeros at
 * close; a file whose data ends on a block boundary still gets that one block of zeros, which
 * readers of the recorded streams expect.
 *
 * The block being filled goes to disk too, padded with zeros, after every write that leaves it
 * partial, and the file position stays at its start so that the next write of that block
 * replaces it. A recording that dies (a kill, a crash, the power) therefore keeps what was
 * written up to its last write, not only up to its last whole block, and a new recording's
 * file is never empty once its first bytes were written.
 */
#include <cstring>

#include "fifokit/fifokit.h"

namespace {

// True when the whole block reached the file.
bool write_block(LFile* f) {
  DWORD written = 0;
  BOOL ok = WriteFile(f->handle, f->block, static_cast<DWORD>(f->blockSize), &written, nullptr);
  return ok && written == static_cast<DWORD>(f->blockSize);
}

// Puts the block being filled on disk, padded with zeros, and goes back to its start.
bool write_partial_block(LFile* f) {
  std::memset(f->block + f->fill, 0, static_cast<size_t>(f->blockSize - f->fill));
  if (!write_block(f)) return false;
  return SetFilePointer(f->handle, -f->blockSize, nullptr, FILE_CURRENT) !=
         INVALID_SET_FILE_POINTER;
}

}  // namespace

int LCreateFile(const char* path, int blockSize, LFile* file) {
  if (file == nullptr) return -1;
  // Longer paths are refused below; the copy must not run past the record either way.
  std::memset(file->path, 0, sizeof file->path);
  if (path) std::strncpy(file->path, path, sizeof file->path - 1);
  file->handle = nullptr;
  file->block = nullptr;
  file->fill = 0;
  file->blockSize = blockSize;
  if (path == nullptr) return -1;
  // A path the record cannot hold whole is refused: the cut name is another file.
  if (std::strlen(path) >= sizeof file->path) return -1;

  HANDLE h = CreateFileA(file->path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         FILE_FLAG_NO_BUFFERING, nullptr);
  if (h == INVALID_HANDLE_VALUE || h == nullptr) return -1;
  file->handle = h;

  if (blockSize <= 0) return -2;
  file->block = static_cast<BYTE*>(VirtualAlloc(nullptr, static_cast<SIZE_T>(blockSize),
                                                MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
  return file->block ? 0 : -2;
}

int LWriteFile(LFile* file, const BYTE* data, int len) {
  if (file == nullptr || file->handle == nullptr || data == nullptr) return -1;
  if (file->block == nullptr) return -1;  // created without a buffer: nothing can be written
  if (len < 0) return -1;
  // A run longer than the room left fills and writes as many blocks as it takes, so that no
  // length a caller passes can lose bytes.
  for (;;) {
    int room = file->blockSize - file->fill;
    if (len < room) break;
    std::memcpy(file->block + file->fill, data, static_cast<size_t>(room));
    // On a short write the block is not counted as written: fill stays as it was.
    if (!write_block(file)) return -1;
    data += room;
    len -= room;
    file->fill = 0;
  }
  if (len == 0) return 0;
  std::memcpy(file->block + file->fill, data, static_cast<size_t>(len));
  file->fill += len;
  if (!write_partial_block(file)) {
    file->fill -= len;
    return -1;
  }
  return 0;
}

int LCloseFile(LFile* file) {
  if (file == nullptr) return 0;
  if (file->handle) {
    if (file->block) {
      std::memset(file->block + file->fill, 0, static_cast<size_t>(file->blockSize - file->fill));
      write_block(file);  // nobody is left to hear of a failure
    }
    CloseHandle(file->handle);
    file->handle = nullptr;
  }
  if (file->block) {
    VirtualFree(file->block, 0, MEM_RELEASE);
    file->block = nullptr;
  }
  return 0;
}
