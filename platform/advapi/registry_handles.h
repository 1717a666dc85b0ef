/*
 * The process's table of open registry keys.
 *
 * An HKEY of ours is a tagged number, not a pointer: bit 30 set, a 12-bit generation and an
 * 18-bit slot. It never equals a predefined key (those are sign-extended 0x8000000n), a closed
 * handle's number comes back only after 4096 reuses of its slot, and the value survives being
 * stored in a DWORD by old code. The table is the registry's own, not the kernel's.
 */
#ifndef W32_ADVAPI_REGISTRY_HANDLES_H
#define W32_ADVAPI_REGISTRY_HANDLES_H

#include <cstdint>
#include <vector>

#include "w32/types.h"

namespace w32::advapi {

struct OpenKey {
  int64_t key = 0;
  DWORD access = 0;
  // Whether the handle's access is enforced (2000 mode when it was opened); 98 and Me ignore
  // the access asked for.
  bool checked = false;
};

class HandleTable {
 public:
  // Returns nullptr when the table is full.
  HKEY add(const OpenKey& key);
  const OpenKey* find(HKEY handle) const;
  bool remove(HKEY handle);
  void clear();
  size_t size() const { return count_; }

 private:
  struct Slot {
    OpenKey key;
    uint32_t generation = 0;
    bool used = false;
  };
  bool decode(HKEY handle, uint32_t& slot) const;
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
  size_t count_ = 0;
};

}  // namespace w32::advapi

#endif
