/*
 * Page allocation: VirtualAlloc and VirtualFree over the host's anonymous mappings.
 *
 * A reservation is a mapping without access; committing gives its pages the asked protection
 * (fresh pages read as zeros, pages committed before keep their bytes), decommitting drops
 * their contents and access, and releasing unmaps the whole reservation. Reservations start on
 * the platform's 64 KiB allocation granularity, which callers that carve blocks out of them
 * count on, and are remembered so that a commit outside one, or a release of an address that
 * does not start one, fails as on the platform.
 */
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>

#include "w32/kernel.h"

namespace {

constexpr uintptr_t kGranularity = 64 * 1024;

uintptr_t page_size() {
  static const uintptr_t size = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  return size;
}

uintptr_t round_down(uintptr_t v, uintptr_t to) {
  return v / to * to;
}
uintptr_t round_up(uintptr_t v, uintptr_t to) {
  return (v + to - 1) / to * to;
}

struct Reservations {
  std::mutex mu;
  std::map<uintptr_t, uintptr_t> spans;  // base -> length, both page multiples
};

Reservations& reservations() {
  static Reservations* r = new Reservations;  // never destroyed: pages may be freed at teardown
  return *r;
}

// The reservation that holds [start, end), or spans.end(). Caller holds mu.
std::map<uintptr_t, uintptr_t>::iterator holding(Reservations& r, uintptr_t start, uintptr_t end) {
  auto it = r.spans.upper_bound(start);
  if (it == r.spans.begin()) return r.spans.end();
  --it;
  return end <= it->first + it->second ? it : r.spans.end();
}

int host_protection(DWORD protect, bool& ok) {
  ok = true;
  switch (protect) {
    case PAGE_NOACCESS:
      return PROT_NONE;
    case PAGE_READONLY:
      return PROT_READ;
    case PAGE_READWRITE:
      return PROT_READ | PROT_WRITE;
    default:
      ok = false;
      return PROT_NONE;
  }
}

// Maps length bytes without access at a granularity boundary: at want exactly, or anywhere
// when want is 0. Returns 0 on failure with the platform's error set.
uintptr_t reserve(uintptr_t want, uintptr_t length) {
  int flags = MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE;
  if (want != 0) {
    void* p =
        mmap(reinterpret_cast<void*>(want), length, PROT_NONE, flags | MAP_FIXED_NOREPLACE, -1, 0);
    if (p == MAP_FAILED || reinterpret_cast<uintptr_t>(p) != want) {
      if (p != MAP_FAILED) munmap(p, length);  // an old kernel took the address as a hint
      SetLastError(ERROR_INVALID_ADDRESS);
      return 0;
    }
    return want;
  }
  // Over-map by one granule and trim both ends to land on a boundary.
  uintptr_t padded = length + kGranularity;
  void* p = mmap(nullptr, padded, PROT_NONE, flags, -1, 0);
  if (p == MAP_FAILED) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
  }
  uintptr_t raw = reinterpret_cast<uintptr_t>(p);
  uintptr_t base = round_up(raw, kGranularity);
  if (base > raw) munmap(p, base - raw);
  if (raw + padded > base + length)
    munmap(reinterpret_cast<void*>(base + length), raw + padded - (base + length));
  return base;
}

}  // namespace

LPVOID VirtualAlloc(LPVOID address, SIZE_T size, DWORD type, DWORD protect) {
  bool prot_ok;
  int prot = host_protection(protect, prot_ok);
  const DWORD known = MEM_COMMIT | MEM_RESERVE;
  if (size == 0 || !prot_ok || (type & ~known) != 0 || (type & known) == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  uintptr_t addr = reinterpret_cast<uintptr_t>(address);
  if (addr + size < addr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  Reservations& r = reservations();
  std::lock_guard<std::mutex> g(r.mu);

  uintptr_t start, end;
  if ((type & MEM_RESERVE) || addr == 0) {
    start = round_down(addr, kGranularity);
    end = round_up(addr + size, page_size());
    uintptr_t base = reserve(start, end - start);
    if (base == 0) return nullptr;
    start = base;
    end = base + (end - round_down(addr, kGranularity));
    r.spans[start] = end - start;
    if (!(type & MEM_COMMIT)) return reinterpret_cast<LPVOID>(start);
  } else {
    start = round_down(addr, page_size());
    end = round_up(addr + size, page_size());
    if (holding(r, start, end) == r.spans.end()) {
      SetLastError(ERROR_INVALID_ADDRESS);
      return nullptr;
    }
  }
  if (mprotect(reinterpret_cast<void*>(start), end - start, prot) != 0) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  return reinterpret_cast<LPVOID>(start);
}

BOOL VirtualFree(LPVOID address, SIZE_T size, DWORD type) {
  uintptr_t addr = reinterpret_cast<uintptr_t>(address);
  Reservations& r = reservations();
  std::lock_guard<std::mutex> g(r.mu);
  if (type == MEM_RELEASE) {
    auto it = r.spans.find(addr);
    if (size != 0 || addr == 0) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    if (it == r.spans.end()) {
      SetLastError(ERROR_INVALID_ADDRESS);
      return FALSE;
    }
    munmap(reinterpret_cast<void*>(it->first), it->second);
    r.spans.erase(it);
    return TRUE;
  }
  if (type == MEM_DECOMMIT) {
    uintptr_t start = round_down(addr, page_size());
    uintptr_t end = round_up(addr + size, page_size());
    auto it = size == 0 ? r.spans.find(addr) : holding(r, start, end);
    if (it == r.spans.end()) {
      SetLastError(ERROR_INVALID_ADDRESS);
      return FALSE;
    }
    if (size == 0) {  // the whole reservation
      start = it->first;
      end = it->first + it->second;
    }
    // Remapping over the range discards its pages, so a later commit reads zeros again.
    void* p = mmap(reinterpret_cast<void*>(start), end - start, PROT_NONE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_FIXED, -1, 0);
    if (p == MAP_FAILED) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return FALSE;
    }
    return TRUE;
  }
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}
