/*
 * The process's table of open registry keys; see registry_handles.h.
 */
#include "advapi/registry_handles.h"

namespace w32::advapi {
namespace {

// Hands out numbers for open keys and checks them when they come back. add takes a freed slot or
// grows the table, then packs slot and generation into the number; find and remove both go through
// decode, which refuses one whose generation no longer matches its slot's. The table does no
// locking itself.
constexpr uintptr_t kTag = 0x40000000u;
constexpr uint32_t kSlotBits = 18;
constexpr uint32_t kMaxSlots = 1u << kSlotBits;
constexpr uint32_t kGenerationMask = 0xfffu;

}  // namespace

HKEY HandleTable::add(const OpenKey& key) {
  uint32_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    if (slots_.size() >= kMaxSlots) return nullptr;
    slot = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& s = slots_[slot];
  s.key = key;
  s.used = true;
  ++count_;
  // Slot 3 at generation 2 gives 0x40000000 | 0x80000 | 3 = 0x40080003.
  uintptr_t value = kTag | (uintptr_t{s.generation & kGenerationMask} << kSlotBits) | slot;
  return reinterpret_cast<HKEY>(value);
}

bool HandleTable::decode(HKEY handle, uint32_t& slot) const {
  uintptr_t value = reinterpret_cast<uintptr_t>(handle);
  if ((value & ~uintptr_t{0x7fffffffu}) != 0 || !(value & kTag)) return false;
  slot = static_cast<uint32_t>(value & (kMaxSlots - 1));
  uint32_t generation = static_cast<uint32_t>((value >> kSlotBits) & kGenerationMask);
  return slot < slots_.size() && slots_[slot].used &&
         (slots_[slot].generation & kGenerationMask) == generation;
}

// The pointer leads into slots_, so an add that grows the table can invalidate it.
const OpenKey* HandleTable::find(HKEY handle) const {
  uint32_t slot;
  if (!decode(handle, slot)) return nullptr;
  return &slots_[slot].key;
}

bool HandleTable::remove(HKEY handle) {
  uint32_t slot;
  if (!decode(handle, slot)) return false;
  Slot& s = slots_[slot];
  s.used = false;
  // Bumped on close, so the old number already fails before the slot is reused.
  ++s.generation;
  free_.push_back(slot);
  --count_;
  return true;
}

void HandleTable::clear() {
  // Generations carry on so that handles of the forgotten machine stay invalid.
  free_.clear();
  for (uint32_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].used) ++slots_[i].generation;
    slots_[i].used = false;
    free_.push_back(i);
  }
  count_ = 0;
}

}  // namespace w32::advapi
