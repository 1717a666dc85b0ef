// Working memory of the enhancement steps.
//
// Every buffer the library uses comes from here, so one place decides where memory comes from
// and one place can be made to fail. A host that defines both pixtune_work_alloc and
// pixtune_work_free supplies the memory itself (the test suite does, to make chosen
// allocations fail and to count what is left outstanding); otherwise the C heap is used.
// The two hooks are weak imports, not exports: the shipped library exports ProcessBMP alone.
#ifndef PIXTUNE_SRC_WORK_MEMORY_H_
#define PIXTUNE_SRC_WORK_MEMORY_H_

#include <cstddef>
#include <cstdint>
#include <limits>

extern "C" {
// Returns a block of at least `bytes` bytes, or null to refuse it.
__attribute__((weak, visibility("default"))) void* pixtune_work_alloc(std::size_t bytes);
// Releases a block returned by pixtune_work_alloc; never called with null.
__attribute__((weak, visibility("default"))) void pixtune_work_free(void* block);
}

namespace pixtune {

void* WorkAlloc(std::size_t bytes);
void WorkFree(void* block);

// One working buffer of `count` elements, released when it goes out of scope. It is empty
// (false) when the memory could not be had; callers check before use.
template <typename T>
class WorkBuffer {
 public:
  explicit WorkBuffer(std::size_t count)
      : data_(count > std::numeric_limits<std::size_t>::max() / sizeof(T)
                  ? nullptr
                  : static_cast<T*>(WorkAlloc(count * sizeof(T)))) {}
  ~WorkBuffer() {
    if (data_ != nullptr) WorkFree(data_);
  }
  WorkBuffer(const WorkBuffer&) = delete;
  WorkBuffer& operator=(const WorkBuffer&) = delete;

  explicit operator bool() const { return data_ != nullptr; }
  T* get() const { return data_; }

 private:
  T* data_;
};

}  // namespace pixtune

#endif  // PIXTUNE_SRC_WORK_MEMORY_H_
