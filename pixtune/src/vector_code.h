// The hot loops are built twice, for the processors' wider vectors and for the baseline, and
// the loader picks one per processor. Both builds do the same operations in the same order
// (neither contracts a multiply and an add), so the bytes out do not depend on the processor.
#ifndef PIXTUNE_SRC_VECTOR_CODE_H_
#define PIXTUNE_SRC_VECTOR_CODE_H_

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define PIXTUNE_VECTOR_CODE __attribute__((target_clones("avx2", "default")))
#else
#define PIXTUNE_VECTOR_CODE
#endif

#endif  // PIXTUNE_SRC_VECTOR_CODE_H_
