/*
 * A library for the module tests, loaded by its platform name "KERNELPROBE.DLL".
 */
extern "C" __attribute__((visibility("default"))) int kernel_probe_answer(void) {
  return 42;
}
