// The suite's definition of the library's working-memory hooks. Linking it into the test
// program routes every allocation of the library (shared object and step library alike) here.
#include "work_memory_hook.h"

#include <cstddef>
#include <cstdlib>

namespace {

int requested = 0;
int refuse_at = 0;
long outstanding = 0;

}  // namespace

extern "C" void* pixtune_work_alloc(std::size_t bytes) {
  ++requested;
  if (refuse_at != 0 && requested == refuse_at) return nullptr;
  void* block = std::malloc(bytes);
  if (block != nullptr) ++outstanding;
  return block;
}

extern "C" void pixtune_work_free(void* block) {
  --outstanding;
  std::free(block);
}

namespace pixtune_test {

void ResetWorkMemory() {
  requested = 0;
  refuse_at = 0;
}

void RefuseAllocation(int n) {
  requested = 0;
  refuse_at = n;
}

int AllocationsRequested() {
  return requested;
}

long BlocksOutstanding() {
  return outstanding;
}

}  // namespace pixtune_test
