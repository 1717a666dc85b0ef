/*
 * Global memory: GlobalAlloc and its family.
 *
 * A fixed block is its own handle (the pointer); a movable block has a handle distinct from
 * its memory, valid as a handle only, and a lock count. Every block is registered by handle
 * and by memory address, so a stray or freed handle is refused instead of followed.
 */
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "w32/kernel.h"

namespace {

struct Block {
  bool movable = false;
  void* data = nullptr;  // null for a movable block of size 0 (the platform's "discarded")
  SIZE_T size = 0;
  unsigned locks = 0;
};

struct Heap {
  std::mutex mu;
  std::unordered_map<const void*, Block*> by_handle;
  std::unordered_map<const void*, const void*> handle_of_data;
};

Heap& heap() {
  static Heap* h = new Heap;
  return *h;
}

// Caller holds the heap lock.
Block* block_of(HGLOBAL h) {
  auto it = heap().by_handle.find(h);
  return it == heap().by_handle.end() ? nullptr : it->second;
}

void* allocate(SIZE_T size, bool zero) {
  // One byte at least, so a fixed block of size 0 still has an address of its own.
  SIZE_T n = size ? size : 1;
  return zero ? std::calloc(1, n) : std::malloc(n);
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
  bool movable = (flags & GMEM_MOVEABLE) != 0;
  bool zero = (flags & GMEM_ZEROINIT) != 0;
  Block* b = new Block;
  b->movable = movable;
  b->size = bytes;
  if (!movable || bytes) {
    b->data = allocate(bytes, zero);
    if (!b->data) {
      delete b;
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return nullptr;
    }
  }
  // A movable block's handle is the address of its record, never that of its memory.
  const void* handle = movable ? static_cast<const void*>(b) : b->data;
  Heap& hp = heap();
  std::lock_guard<std::mutex> g(hp.mu);
  hp.by_handle[handle] = b;
  if (b->data) hp.handle_of_data[b->data] = handle;
  return const_cast<void*>(handle);
}

HGLOBAL GlobalReAlloc(HGLOBAL h, SIZE_T bytes, UINT flags) {
  Heap& hp = heap();
  std::lock_guard<std::mutex> g(hp.mu);
  Block* b = block_of(h);
  if (!b) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (flags & GMEM_MODIFY) return h;  // only the discardable attribute would change
  // A block may move when it is movable and unlocked, or when the caller allows it to move.
  bool may_move = (b->movable && b->locks == 0) || (flags & GMEM_MOVEABLE);
  if (bytes > b->size && !may_move) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  if (b->movable && bytes == 0) {
    if (b->locks) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return nullptr;
    }
    if (b->data) hp.handle_of_data.erase(b->data);
    std::free(b->data);
    b->data = nullptr;
    b->size = 0;
    return h;
  }
  void* data = b->data;
  if (bytes > b->size || !data) {
    data = std::realloc(b->data, bytes ? bytes : 1);
    if (!data) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return nullptr;
    }
    if ((flags & GMEM_ZEROINIT) && bytes > b->size)
      std::memset(static_cast<char*>(data) + b->size, 0, bytes - b->size);
  }
  if (b->data) hp.handle_of_data.erase(b->data);
  b->data = data;
  b->size = bytes;
  const void* handle = h;
  if (!b->movable && data != h) {
    // A fixed block that moved has a new handle: its new address.
    hp.by_handle.erase(h);
    hp.by_handle[data] = b;
    handle = data;
  }
  hp.handle_of_data[data] = handle;
  return const_cast<void*>(handle);
}

LPVOID GlobalLock(HGLOBAL h) {
  Heap& hp = heap();
  std::lock_guard<std::mutex> g(hp.mu);
  Block* b = block_of(h);
  if (!b) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (!b->movable) return b->data;
  if (!b->data) {
    SetLastError(ERROR_DISCARDED);
    return nullptr;
  }
  if (b->locks < 0xFF) ++b->locks;  // the platform's count saturates
  return b->data;
}

BOOL GlobalUnlock(HGLOBAL h) {
  Heap& hp = heap();
  std::lock_guard<std::mutex> g(hp.mu);
  Block* b = block_of(h);
  if (!b) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!b->movable) return TRUE;
  if (b->locks == 0) {
    SetLastError(ERROR_NOT_LOCKED);
    return FALSE;
  }
  if (--b->locks > 0) return TRUE;
  SetLastError(NO_ERROR);
  return FALSE;
}

HGLOBAL GlobalFree(HGLOBAL h) {
  if (!h) return nullptr;
  Heap& hp = heap();
  std::lock_guard<std::mutex> g(hp.mu);
  Block* b = block_of(h);
  if (!b) {
    SetLastError(ERROR_INVALID_HANDLE);
    return h;
  }
  hp.by_handle.erase(h);
  if (b->data) hp.handle_of_data.erase(b->data);
  std::free(b->data);
  delete b;
  return nullptr;
}

SIZE_T GlobalSize(HGLOBAL h) {
  Heap& hp = heap();
  std::lock_guard<std::mutex> g(hp.mu);
  Block* b = block_of(h);
  if (!b) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return b->size;
}

HGLOBAL GlobalHandle(LPCVOID mem) {
  Heap& hp = heap();
  std::lock_guard<std::mutex> g(hp.mu);
  auto it = hp.handle_of_data.find(mem);
  if (it == hp.handle_of_data.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return const_cast<void*>(it->second);
}
