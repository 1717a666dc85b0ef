// Routes the working memory to the host's hooks when it defines them, else to the C heap.
#include "work_memory.h"

#include <cstdlib>

namespace pixtune {
namespace {

bool HostSuppliesMemory() {
  return pixtune_work_alloc != nullptr && pixtune_work_free != nullptr;
}

}  // namespace

void* WorkAlloc(std::size_t bytes) {
  // A zero-byte request may legally come back null from malloc, which would read as failure.
  if (bytes == 0) bytes = 1;
  return HostSuppliesMemory() ? pixtune_work_alloc(bytes) : std::malloc(bytes);
}

void WorkFree(void* block) {
  if (block == nullptr) return;
  if (HostSuppliesMemory()) {
    pixtune_work_free(block);
  } else {
    std::free(block);
  }
}

}  // namespace pixtune
