// Four-float and four-int vectors for the hot loops. GCC and Clang keep one in an SSE register on
// every x86-64 and apply the operators element by element, so each lane computes exactly what the
// scalar code would, in the same order.
#pragma once

#include <cstdint>
#include <cstring>

namespace audenc {

typedef float V4 __attribute__((vector_size(16)));
typedef int32_t I4 __attribute__((vector_size(16)));

inline V4 load4(const float* p) {
  V4 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

inline I4 load4(const int32_t* p) {
  I4 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

inline void store4(float* p, V4 v) {
  std::memcpy(p, &v, sizeof v);
}

inline void store4(uint32_t* p, I4 v) {
  std::memcpy(p, &v, sizeof v);
}

}  // namespace audenc
