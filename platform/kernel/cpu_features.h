/*
 * Which vector instructions the processor and the system offer, asked when first needed.
 * The compiler's own test (__builtin_cpu_supports) brings a start-up routine into the library
 * that questions the processor in every process, at a price a virtual machine makes high;
 * this asks only the code that has a vector form, the first time it runs.
 */
#ifndef W32_KERNEL_CPU_FEATURES_H
#define W32_KERNEL_CPU_FEATURES_H

namespace w32::kernel {

bool cpu_has_ssse3();
// AVX2, with the system saving the vector registers it needs.
bool cpu_has_avx2();

}  // namespace w32::kernel

#endif
