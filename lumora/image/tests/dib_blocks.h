/*
 * Packed DIBs in movable global memory for the tests, made from bytes built with bmp_builder.h.
 */
#ifndef LUMORA_IMAGE_TESTS_DIB_BLOCKS_H
#define LUMORA_IMAGE_TESTS_DIB_BLOCKS_H

#include <cstring>
#include <string>

#include <w32/kernel.h>

namespace lumora::image::testing {

// Owns one block; freed at the end of the scope.
class DibBlock {
 public:
  explicit DibBlock(const std::string& bytes) : handle_(GlobalAlloc(GHND, bytes.size())) {
    void* p = GlobalLock(handle_);
    std::memcpy(p, bytes.data(), bytes.size());
    GlobalUnlock(handle_);
  }
  ~DibBlock() { GlobalFree(handle_); }
  DibBlock(const DibBlock&) = delete;
  DibBlock& operator=(const DibBlock&) = delete;
  HGLOBAL get() const { return handle_; }

 private:
  HGLOBAL handle_;
};

}  // namespace lumora::image::testing

#endif
