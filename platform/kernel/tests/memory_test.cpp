/*
 * Global memory: fixed and movable blocks, locking, resizing and the handle of a pointer.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "w32/kernel.h"

namespace {

// Follows one block through its life: each GlobalLock adds to the count, each GlobalUnlock takes
// one away, and resizing and freeing go through the handle rather than the pointer.
TEST(GlobalMemoryTest, MovableBlocksHaveAHandleApartFromTheirMemoryAndALockCount) {
  HGLOBAL h = GlobalAlloc(GHND, 100);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(GlobalSize(h), 100u);
  auto* p = static_cast<unsigned char*>(GlobalLock(h));
  ASSERT_NE(p, nullptr);
  EXPECT_NE(static_cast<void*>(p), h);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(p[i], 0) << "zero-initialised";
  EXPECT_EQ(GlobalHandle(p), h);
  EXPECT_EQ(GlobalLock(h), p) << "locked twice";
  EXPECT_TRUE(GlobalUnlock(h)) << "still locked once";
  // GlobalUnlock returns FALSE both when the last lock goes and when there was none, so the last
  // error has to tell them apart. The preset shows that NO_ERROR was really stored.
  SetLastError(12345);
  EXPECT_FALSE(GlobalUnlock(h));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(NO_ERROR)) << "now unlocked";
  EXPECT_FALSE(GlobalUnlock(h));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_LOCKED));

  std::memset(p, 0xAB, 100);
  // Zeroing covers only the added bytes: 0 to 99 keep 0xAB, and 100 to 4999 become 0.
  HGLOBAL h2 = GlobalReAlloc(h, 5000, GMEM_MOVEABLE | GMEM_ZEROINIT);
  ASSERT_EQ(h2, h) << "a movable block keeps its handle";
  auto* q = static_cast<unsigned char*>(GlobalLock(h));
  EXPECT_EQ(q[99], 0xAB);
  EXPECT_EQ(q[100], 0);
  EXPECT_EQ(q[4999], 0);
  EXPECT_EQ(GlobalSize(h), 5000u);
  // The lock taken for q is still held, and the flags don't allow a move.
  EXPECT_EQ(GlobalReAlloc(h, 10000, 0), nullptr) << "a locked block may not move";
  GlobalUnlock(h);
  EXPECT_EQ(GlobalFree(h), nullptr);
  EXPECT_EQ(GlobalSize(h), 0u) << "a freed handle is refused";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(GlobalLock(h), nullptr);
  // Failure returns the handle itself; success returns null.
  EXPECT_EQ(GlobalFree(h), h);
}

TEST(GlobalMemoryTest, FixedBlocksAreTheirOwnHandle) {
  HGLOBAL h = GlobalAlloc(GPTR, 16);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(GlobalLock(h), h);
  EXPECT_EQ(GlobalHandle(h), h);
  EXPECT_EQ(GlobalSize(h), 16u);
  // Growing a fixed block may move it, and its handle is its address, so only the returned handle
  // may be used afterwards.
  HGLOBAL moved = GlobalReAlloc(h, 1 << 20, GMEM_MOVEABLE);
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(GlobalSize(moved), static_cast<SIZE_T>(1 << 20));
  EXPECT_EQ(GlobalLock(moved), moved);
  EXPECT_EQ(GlobalFree(moved), nullptr);

  HGLOBAL empty = GlobalAlloc(GMEM_MOVEABLE, 0);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(GlobalLock(empty), nullptr) << "a movable block of no bytes has no memory";
  // Resizing gives the empty block memory under the same handle.
  ASSERT_EQ(GlobalReAlloc(empty, 8, GMEM_MOVEABLE), empty);
  EXPECT_NE(GlobalLock(empty), nullptr);
  GlobalUnlock(empty);
  GlobalFree(empty);
}

}  // namespace
