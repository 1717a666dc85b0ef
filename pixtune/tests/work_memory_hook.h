// Control of the working-memory hook the test suite supplies to the library: refuse the n-th
// allocation from now on, and see how many blocks are still outstanding.
#ifndef PIXTUNE_TESTS_WORK_MEMORY_HOOK_H_
#define PIXTUNE_TESTS_WORK_MEMORY_HOOK_H_

#include <gtest/gtest.h>

namespace pixtune_test {

// Forgets earlier counts and refusals; every allocation succeeds until RefuseAllocation is set.
void ResetWorkMemory();

// Makes the n-th allocation after this call (1-based) fail; 0 refuses none.
void RefuseAllocation(int n);

// Allocations requested since the last reset, refused ones included.
int AllocationsRequested();

// Blocks handed out and not yet released.
long BlocksOutstanding();

// Fixture for tests that steer the hook: starts each test with a clean hook and checks that
// the library left nothing allocated.
class WorkMemoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWorkMemory();
    outstanding_at_start_ = BlocksOutstanding();
  }
  void TearDown() override {
    ResetWorkMemory();
    EXPECT_EQ(BlocksOutstanding(), outstanding_at_start_) << "working memory left allocated";
  }

 private:
  long outstanding_at_start_ = 0;
};

}  // namespace pixtune_test

#endif  // PIXTUNE_TESTS_WORK_MEMORY_HOOK_H_
