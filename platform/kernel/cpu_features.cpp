/*
 * The processor's vector instructions, asked on first use; see cpu_features.h.
 */
#include "kernel/cpu_features.h"

#if defined(__x86_64__)
#include <cpuid.h>
#endif

namespace w32::kernel {

#if defined(__x86_64__)
namespace {

// Bits of the processor's answers (leaf 1 ECX, leaf 7 EBX) and of the saved register state.
constexpr unsigned kSsse3 = 1u << 9;
constexpr unsigned kOsxsave = 1u << 27;
constexpr unsigned kAvx = 1u << 28;
constexpr unsigned kAvx2 = 1u << 5;
constexpr unsigned kXmmYmmState = 0x6;

unsigned leaf1_ecx() {
  unsigned a = 0, b = 0, c = 0, d = 0;
  return __get_cpuid(1, &a, &b, &c, &d) ? c : 0;
}

bool ask_avx2() {
  const unsigned ecx = leaf1_ecx();
  if ((ecx & (kOsxsave | kAvx)) != (kOsxsave | kAvx)) return false;
  unsigned lo = 0, hi = 0;
  __asm__("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
  if ((lo & kXmmYmmState) != kXmmYmmState) return false;
  unsigned a = 0, b = 0, c = 0, d = 0;
  return __get_cpuid_count(7, 0, &a, &b, &c, &d) && (b & kAvx2) != 0;
}

}  // namespace

bool cpu_has_ssse3() {
  static const bool yes = (leaf1_ecx() & kSsse3) != 0;
  return yes;
}

bool cpu_has_avx2() {
  static const bool yes = ask_avx2();
  return yes;
}
#else
bool cpu_has_ssse3() {
  return false;
}
bool cpu_has_avx2() {
  return false;
}
#endif

}  // namespace w32::kernel
