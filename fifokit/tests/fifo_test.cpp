/*
 * The FIFO's contract with its two sides: whole runs while open, short counts only after the
 * end of the stream, wrap-around at the end of the ring, and blocked sides released by the
 * other side or by the flush.
 *
 * Threads that must block are released by the test's own calls; no test sleeps.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <cstring>
#include <vector>

#include "fifokit/fifokit.h"
#include "w32/clock.h"
#include "w32test/fresh_machine.h"

namespace {

// The records are laid out by their callers (the recorder and the multiplexer), so the layout
// is part of the interface: 32-bit integers, then machine words, in the documented order.
static_assert(offsetof(Fifo, size) == 0 && offsetof(Fifo, freeBytes) == 4 &&
              offsetof(Fifo, writePos) == 8 && offsetof(Fifo, readPos) == 12 &&
              offsetof(Fifo, flushed) == 16);
static_assert(offsetof(Fifo, lock) == offsetof(Fifo, ring) + sizeof(void*) &&
              offsetof(Fifo, spaceEvent) == offsetof(Fifo, lock) + sizeof(void*) &&
              offsetof(Fifo, dataEvent) == offsetof(Fifo, spaceEvent) + sizeof(void*));
static_assert(offsetof(LFile, handle) >= 260 && offsetof(LFile, fill) > offsetof(LFile, block) &&
              offsetof(LFile, blockSize) == offsetof(LFile, fill) + 4);

class FifoTest : public w32test::MachineTest {
 protected:
  void SetUp() override { InitializeCriticalSection(&lock_); }
  void TearDown() override {
    FifoClose(&fifo_);
    DeleteCriticalSection(&lock_);
  }
  void open(unsigned size) { ASSERT_EQ(FifoOpen(&fifo_, size, &lock_), 1); }

  int write(const std::vector<BYTE>& bytes) {
    return FifoWrite(&fifo_, bytes.data(), static_cast<int>(bytes.size()));
  }
  std::vector<BYTE> read(int len) {
    std::vector<BYTE> out(static_cast<size_t>(len));
    int n = FifoRead(&fifo_, out.data(), len);
    out.resize(static_cast<size_t>(n < 0 ? 0 : n));
    return out;
  }

  CRITICAL_SECTION lock_{};
  Fifo fifo_{};
};

std::vector<BYTE> bytes(int n, int first = 1) {
  std::vector<BYTE> v(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) v[static_cast<size_t>(i)] = static_cast<BYTE>(first + i);
  return v;
}

// Runs fn(arg) on a platform thread; the handle is waitable for its result.
template <class Job>
HANDLE start(Job* job) {
  return CreateThread(
      nullptr, 0, [](LPVOID p) -> DWORD { return static_cast<DWORD>((*static_cast<Job*>(p))()); },
      job, 0, nullptr);
}

// Waits for the thread's end. A side blocked in the FIFO looks again every 100 ms of the
// machine's clock, so moving the virtual clock on lets it see a flush without waiting.
DWORD finish(HANDLE t) {
  while (WaitForSingleObject(t, 0) == WAIT_TIMEOUT) w32::clock::advance(100);
  DWORD code = 0;
  GetExitCodeThread(t, &code);
  CloseHandle(t);
  return code;
}

TEST_F(FifoTest, OpensEmptyAndZeroFilled) {
  open(4096);
  EXPECT_EQ(fifo_.size, 4096);
  EXPECT_EQ(fifo_.freeBytes, 4096);
  EXPECT_EQ(fifo_.flushed, 0);
  EXPECT_NE(fifo_.spaceEvent, nullptr);
  EXPECT_NE(fifo_.dataEvent, nullptr);
  EXPECT_EQ(fifo_.lock, &lock_);
  std::vector<BYTE> zeros(4096, 0);
  EXPECT_EQ(std::memcmp(fifo_.ring, zeros.data(), zeros.size()), 0);
  EXPECT_EQ(FifoUsed(&fifo_), 0);
  // The lock is free again once the call returns.
  ASSERT_TRUE(TryEnterCriticalSection(&lock_));
  LeaveCriticalSection(&lock_);
}

TEST_F(FifoTest, RefusesRingsItCannotHave) {
  for (unsigned size : {0u, static_cast<unsigned>(INT_MAX) + 1u, 0xFFFFFFFFu}) {
    Fifo f{};
    EXPECT_EQ(FifoOpen(&f, size, &lock_), 0) << size;
    EXPECT_EQ(f.ring, nullptr);
    EXPECT_EQ(f.spaceEvent, nullptr);
    EXPECT_EQ(f.dataEvent, nullptr);
    EXPECT_EQ(FifoClose(&f), 1);
  }
  Fifo f{};
  EXPECT_EQ(FifoOpen(&f, 16, nullptr), 0);
  ASSERT_TRUE(TryEnterCriticalSection(&lock_));  // no failure path leaves the lock held
  LeaveCriticalSection(&lock_);
}

TEST_F(FifoTest, WriteOfExactlyTheCapacityGoesInAtOnce) {
  open(64);
  std::vector<BYTE> run = bytes(64);
  EXPECT_EQ(write(run), 64);
  EXPECT_EQ(fifo_.freeBytes, 0);
  EXPECT_EQ(fifo_.writePos, 0);
  EXPECT_EQ(FifoUsed(&fifo_), 64);
  EXPECT_EQ(read(64), run);
  EXPECT_EQ(fifo_.readPos, 0);
}

TEST_F(FifoTest, PositionsWrapToZeroAndBytesSurviveTheWrap) {
  // Each case: write a, read a, then write b and read b; b crosses or meets the ring's end.
  struct Case {
    int a, b;
    int write_pos, read_pos;  // after the final write, before the final read
  } cases[] = {
      {10, 6, 0, 10},  // ends exactly at the end of the ring: position 0, never 16
      {10, 9, 3, 10},  // crosses the end
      {0, 16, 0, 0},   // a whole ring from the start
      {15, 1, 0, 15},
  };
  for (const Case& c : cases) {
    FifoClose(&fifo_);
    fifo_ = Fifo{};
    open(16);
    if (c.a > 0) {
      ASSERT_EQ(write(bytes(c.a)), c.a);
      ASSERT_EQ(read(c.a).size(), static_cast<size_t>(c.a));
    }
    std::vector<BYTE> run = bytes(c.b, 100);
    ASSERT_EQ(write(run), c.b);
    EXPECT_EQ(fifo_.writePos, c.write_pos) << c.a << "+" << c.b;
    EXPECT_EQ(fifo_.readPos, c.read_pos) << c.a << "+" << c.b;
    EXPECT_EQ(read(c.b), run) << c.a << "+" << c.b;
    EXPECT_EQ(fifo_.readPos, c.write_pos);
    EXPECT_EQ(fifo_.freeBytes, 16);
  }
}

TEST_F(FifoTest, UsedCountsHeldBytes) {
  open(32);
  EXPECT_EQ(FifoUsed(&fifo_), 0);
  ASSERT_EQ(write(bytes(5)), 5);
  ASSERT_EQ(read(2), bytes(2));
  EXPECT_EQ(FifoUsed(&fifo_), 3);
  EXPECT_EQ(fifo_.size - fifo_.freeBytes, 3);
}

TEST_F(FifoTest, AfterFlushWritesQueueOnlyWhatFits) {
  open(10);
  ASSERT_EQ(write(bytes(6)), 6);
  FifoFlush(&fifo_);
  EXPECT_EQ(fifo_.flushed, 1);
  EXPECT_EQ(write(bytes(10, 50)), 4);
  EXPECT_EQ(FifoUsed(&fifo_), 10);
  EXPECT_EQ(write(bytes(3)), 0);  // full and ended: nothing, and no wait
  std::vector<BYTE> expect = bytes(6);
  for (BYTE b : bytes(4, 50)) expect.push_back(b);
  EXPECT_EQ(read(10), expect);
}

TEST_F(FifoTest, AfterFlushReadsReturnWhatIsLeftThenZero) {
  open(128);
  ASSERT_EQ(write(bytes(30)), 30);
  FifoFlush(&fifo_);
  EXPECT_EQ(read(100), bytes(30));
  EXPECT_EQ(read(100).size(), 0u);
}

TEST_F(FifoTest, BlockedReaderIsReleasedByFlush) {
  open(64);
  // The first read proves the reader runs; the second finds the FIFO empty and waits.
  auto job = [this] { return read(1).size() == 1 ? static_cast<int>(read(10).size()) : -1; };
  HANDLE reader = start(&job);
  ASSERT_NE(reader, nullptr);
  ASSERT_EQ(write(bytes(1)), 1);
  while (FifoUsed(&fifo_) != 0) {
  }
  FifoFlush(&fifo_);
  EXPECT_EQ(finish(reader), 0u);
}

TEST_F(FifoTest, SleepingSidesLearnOfTheFlushAtOnceNotAtTheirNextPoll) {
  // Each side blocks on a FIFO that cannot satisfy it, then the stream ends. The machine's
  // clock stays put: a side that only noticed the end at its 100 ms poll would have moved it.
  struct Case {
    const char* name;
    int fill;  // bytes queued before the blocked call
    bool writer;
  } cases[] = {{"reader", 0, false}, {"writer", 16, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FifoClose(&fifo_);
    fifo_ = Fifo{};
    open(16);
    ASSERT_EQ(c.fill ? write(bytes(c.fill)) : 0, c.fill);
    auto job = [&] { return c.writer ? write(bytes(4)) : static_cast<int>(read(10).size()); };
    const uint64_t before = w32::clock::now_ms();
    HANDLE side = start(&job);
    FifoFlush(&fifo_);
    ASSERT_EQ(WaitForSingleObject(side, INFINITE), WAIT_OBJECT_0);
    DWORD code = 99;
    GetExitCodeThread(side, &code);
    CloseHandle(side);
    EXPECT_EQ(code, 0u);
    EXPECT_EQ(w32::clock::now_ms(), before);
  }
}

TEST_F(FifoTest, BlockedSidesAreWokenByTheOtherSidesRunNotByTheirPoll) {
  // A read sets the space event only once the writer has said it sleeps. Hand-offs released
  // after more and more work meet the blocked side at every stage (still watching, saying so,
  // asleep); the machine's clock stays put, so a side whose wake-up was missed, left to its
  // 100 ms poll, would move it.
  struct Case {
    const char* name;
    bool writer;  // the blocked side: a writer on a full FIFO, else a reader on an empty one
  } cases[] = {{"reader", false}, {"writer", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FifoClose(&fifo_);
    fifo_ = Fifo{};
    open(16);
    if (c.writer) {
      ASSERT_EQ(write(bytes(16)), 16);
    }
    const uint64_t before = w32::clock::now_ms();
    auto job = [&] { return c.writer ? write(bytes(4)) : static_cast<int>(read(4).size()); };
    for (int i = 0; i < 200; ++i) {
      HANDLE side = start(&job);
      ASSERT_NE(side, nullptr);
      for (int k = 0; k < i * 100; ++k) FifoUsed(&fifo_);
      // The releasing run: room for the blocked write, or data for the blocked read.
      ASSERT_EQ(c.writer ? static_cast<int>(read(4).size()) : write(bytes(4)), 4);
      ASSERT_EQ(WaitForSingleObject(side, INFINITE), WAIT_OBJECT_0);
      DWORD code = 0;
      GetExitCodeThread(side, &code);
      CloseHandle(side);
      ASSERT_EQ(code, 4u) << i;
    }
    EXPECT_EQ(w32::clock::now_ms(), before);
    EXPECT_EQ(FifoUsed(&fifo_), c.writer ? 16 : 0);
  }
}

TEST_F(FifoTest, BlockedReaderGetsTheWholeRunOnceItIsThere) {
  open(64);
  std::vector<BYTE> got;
  auto job = [&] {
    got = read(20);
    return 0;
  };
  HANDLE reader = start(&job);
  ASSERT_EQ(write(bytes(8)), 8);  // not enough yet: the reader must not return part of it
  ASSERT_EQ(write(bytes(12, 9)), 12);
  finish(reader);
  EXPECT_EQ(got, bytes(20));
}

TEST_F(FifoTest, BlockedWriterWaitsForRoomAndNeverQueuesPart) {
  open(16);
  ASSERT_EQ(write(bytes(16)), 16);
  auto job = [this] { return write(bytes(5, 200)); };
  HANDLE writer = start(&job);
  ASSERT_EQ(read(3), bytes(3));  // 3 free: the 5-byte run must still wait
  EXPECT_EQ(FifoUsed(&fifo_), 13);
  ASSERT_EQ(read(13), bytes(13, 4));
  EXPECT_EQ(finish(writer), 5u);
  EXPECT_EQ(read(5), bytes(5, 200));
}

TEST_F(FifoTest, WriteLargerThanTheRingWaitsForFlushThenQueuesWhatFits) {
  open(16);
  // The 1-byte write proves the writer runs; the 20-byte one can never fit while open.
  auto job = [this] { return write(bytes(1)) == 1 ? write(bytes(20)) : -1; };
  HANDLE writer = start(&job);
  while (FifoUsed(&fifo_) != 1) {
  }
  ASSERT_EQ(read(1), bytes(1));
  FifoFlush(&fifo_);
  EXPECT_EQ(finish(writer), 16u);
  EXPECT_EQ(read(20), bytes(16));
}

TEST_F(FifoTest, EmptyAndInvalidRunsMoveNothing) {
  open(16);
  BYTE b[4] = {1, 2, 3, 4};
  EXPECT_EQ(FifoWrite(&fifo_, b, 0), 0);
  EXPECT_EQ(FifoWrite(&fifo_, b, -5), 0);
  EXPECT_EQ(FifoWrite(&fifo_, nullptr, 4), 0);
  EXPECT_EQ(FifoRead(&fifo_, b, -1), 0);
  EXPECT_EQ(FifoRead(&fifo_, nullptr, 4), 0);
  EXPECT_EQ(FifoUsed(&fifo_), 0);
  EXPECT_EQ(fifo_.writePos, 0);
  EXPECT_EQ(fifo_.readPos, 0);
}

TEST_F(FifoTest, CloseReleasesRingAndEventsButNotTheLock) {
  open(16);
  HANDLE data_event = fifo_.dataEvent;
  EXPECT_EQ(FifoClose(&fifo_), 1);
  EXPECT_EQ(fifo_.ring, nullptr);
  EXPECT_EQ(fifo_.spaceEvent, nullptr);
  EXPECT_EQ(fifo_.dataEvent, nullptr);
  EXPECT_FALSE(SetEvent(data_event));  // the handle is gone
  EXPECT_EQ(FifoClose(&fifo_), 1);     // twice is harmless
  EXPECT_EQ(FifoWrite(&fifo_, bytes(1).data(), 1), 0);
  ASSERT_TRUE(TryEnterCriticalSection(&lock_));
  LeaveCriticalSection(&lock_);
  Fifo never_opened{};
  EXPECT_EQ(FifoClose(&never_opened), 1);
}

TEST_F(FifoTest, FifosSharingOneLockAreIndependent) {
  open(16);
  Fifo other{};
  ASSERT_EQ(FifoOpen(&other, 8, &lock_), 1);
  ASSERT_EQ(write(bytes(4)), 4);
  ASSERT_EQ(FifoWrite(&other, bytes(8, 40).data(), 8), 8);
  FifoFlush(&other);
  EXPECT_EQ(fifo_.flushed, 0);
  EXPECT_EQ(FifoUsed(&fifo_), 4);
  EXPECT_EQ(FifoUsed(&other), 8);
  FifoClose(&other);
  EXPECT_EQ(read(4), bytes(4));
}

}  // namespace
