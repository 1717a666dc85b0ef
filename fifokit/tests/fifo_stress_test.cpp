/*
 * One producer and one consumer moving 64 MiB through a small FIFO in runs of random length,
 * as the recorder and the multiplexer do, with the end of the stream told by a flush.
 *
 * The ring's size is prime so that runs start and wrap at every offset. The consumer asks for
 * no more than is held (or for one byte when nothing is), which is how a reader of this FIFO
 * avoids waiting for bytes that the blocked writer cannot deliver.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "fifokit/fifokit.h"
#include "w32test/fresh_machine.h"

namespace {

constexpr int64_t kTotal = 64LL * 1024 * 1024;
constexpr int kCapacity = 65521;

struct Stream {
  // Order-sensitive checksum (FNV-1a, 64 bits).
  uint64_t sum = 1469598103934665603ULL;
  int64_t count = 0;
  void add(const BYTE* p, int n) {
    for (int i = 0; i < n; ++i) sum = (sum ^ p[i]) * 1099511628211ULL;
    count += n;
  }
};

struct Shared {
  CRITICAL_SECTION lock;
  Fifo fifo{};
  Stream produced, consumed;
  bool short_write = false;
};

DWORD WINAPI produce(LPVOID p) {
  auto* s = static_cast<Shared*>(p);
  std::mt19937 rng(12345);
  std::uniform_int_distribution<int> len(1, kCapacity);
  std::vector<BYTE> run(kCapacity);
  uint32_t x = 0x9E3779B9u;
  for (int64_t left = kTotal; left > 0;) {
    int n = static_cast<int>(std::min<int64_t>(len(rng), left));
    for (int i = 0; i < n; ++i) {
      x ^= x << 13;
      x ^= x >> 17;
      x ^= x << 5;
      run[static_cast<size_t>(i)] = static_cast<BYTE>(x);
    }
    if (FifoWrite(&s->fifo, run.data(), n) != n) s->short_write = true;
    s->produced.add(run.data(), n);
    left -= n;
  }
  FifoFlush(&s->fifo);
  return 0;
}

DWORD WINAPI consume(LPVOID p) {
  auto* s = static_cast<Shared*>(p);
  std::mt19937 rng(54321);
  std::vector<BYTE> run(kCapacity);
  for (;;) {
    int held = FifoUsed(&s->fifo);
    int want = held > 0 ? std::uniform_int_distribution<int>(1, held)(rng) : 1;
    int got = FifoRead(&s->fifo, run.data(), want);
    s->consumed.add(run.data(), got);
    if (got < want) return 0;
  }
}

TEST(FifoStress, ConsumerGetsEveryByteTheProducerWroteInOrder) {
  w32test::FreshMachine machine;
  Shared s;
  InitializeCriticalSection(&s.lock);
  ASSERT_EQ(FifoOpen(&s.fifo, kCapacity, &s.lock), 1);
  HANDLE threads[2] = {CreateThread(nullptr, 0, consume, &s, 0, nullptr),
                       CreateThread(nullptr, 0, produce, &s, 0, nullptr)};
  ASSERT_NE(threads[0], nullptr);
  ASSERT_NE(threads[1], nullptr);
  ASSERT_EQ(WaitForMultipleObjects(2, threads, TRUE, INFINITE), WAIT_OBJECT_0);
  CloseHandle(threads[0]);
  CloseHandle(threads[1]);

  EXPECT_FALSE(s.short_write);
  EXPECT_EQ(s.produced.count, kTotal);
  EXPECT_EQ(s.consumed.count, kTotal);
  EXPECT_EQ(s.consumed.sum, s.produced.sum);
  EXPECT_EQ(FifoUsed(&s.fifo), 0);
  FifoClose(&s.fifo);
  DeleteCriticalSection(&s.lock);
}

}  // namespace
