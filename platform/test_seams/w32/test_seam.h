/*
 * A mark for the few declarations of a module's own headers that the tests of the programs,
 * the fake cameras and the benchmarks call across the library's boundary (reading a PNG back,
 * the platform's translated texts, the camera's device hooks): exported from the library as
 * the seams beside this header are, and nothing else of the module is.
 */
#ifndef W32_TEST_SEAM_H
#define W32_TEST_SEAM_H

#define W32_TEST_SEAM __attribute__((visibility("default")))

#endif
