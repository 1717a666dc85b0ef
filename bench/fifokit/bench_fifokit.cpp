/*
 * Throughput of fifokit, side by side with what it is measured against, in one run:
 *   - a FIFO carrying 1 KiB and 64 KiB runs from a producer thread to a consumer thread,
 *     against one thread memcpy-ing the same bytes in the same runs;
 *   - the block writer writing 1 GiB in 131072-byte blocks to a disk folder, against
 *     `dd oflag=direct` writing the same size with the same block size there.
 * Each figure is the median over the rounds with its spread, the sides taking turns in each
 * round after one warm-up round each; each ratio is taken round by round, so that a passing
 * disturbance of the machine does not decide it. A lock-free ring between the same two threads is
 * measured too: it is what moving bytes from one core to another costs on this machine, the ceiling
 * of any FIFO between two threads.
 *
 * What crossing cores costs depends on which two cores: on a virtual machine one pair may
 * pass a line in a sixth of the time of another. So the producer and the consumer, of the
 * FIFO and of the ring alike, are pinned to the same two CPUs, the first two the process may
 * run on unless --cpus names others; left to the scheduler, the pair changed from round to
 * round and decided the figures more than either contender did.
 * Prints figures; never fails.
 *
 * Usage: bench_fifokit [--cpus=PRODUCER,CONSUMER] [disk folder (default /var/tmp) | --no-file]
 */
#include <pthread.h>
#include <sched.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "../common/rounds.h"
#include "fifokit/fifokit.h"
#include "w32/machine.h"

namespace fs = std::filesystem;

namespace {

constexpr unsigned kFifoSize = 1024 * 1024;
// Bytes through the FIFO per round, for each run size: small runs cost more per byte.
long long fifo_bytes(int run) {
  return run >= 64 * 1024 ? 2LL << 30 : 256LL << 20;
}
constexpr int kBlock = 131072;
constexpr int kBlocks = 8192;  // 1 GiB
constexpr int kRounds = 7;

double seconds_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double gib_per_s(long long bytes, double s) {
  return bytes / s / (1 << 30);
}

// The CPUs of the two sides; -1 leaves a side to the scheduler.
int g_cpu[2] = {-1, -1};
enum Side { kProducer, kConsumer };

void place(Side side) {
  if (g_cpu[side] < 0) return;
  cpu_set_t set;
  CPU_ZERO(&set);
  CPU_SET(g_cpu[side], &set);
  pthread_setaffinity_np(pthread_self(), sizeof set, &set);
}

void choose_cpus(const char* named) {
  if (named && std::sscanf(named, "%d,%d", &g_cpu[kProducer], &g_cpu[kConsumer]) == 2) return;
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return;
  int found = 0;
  for (int cpu = 0; cpu < CPU_SETSIZE && found < 2; ++cpu)
    if (CPU_ISSET(cpu, &set)) g_cpu[found++] = cpu;
  if (found < 2) g_cpu[0] = g_cpu[1] = -1;
}

struct FifoRun {
  int run = 0;
  long long bytes = 0;
  CRITICAL_SECTION lock;
  Fifo fifo{};
  // Keeps the consumer's copies from being optimised away. Summed in a local and stored once,
  // as the ring's consumer does: stored per run it would share a line with the FIFO's record.
  unsigned long long check = 0;
};

DWORD WINAPI producer(LPVOID p) {
  auto* r = static_cast<FifoRun*>(p);
  place(kProducer);
  std::vector<BYTE> run(static_cast<size_t>(r->run), 0x5A);
  for (long long left = r->bytes; left > 0; left -= r->run) FifoWrite(&r->fifo, run.data(), r->run);
  FifoFlush(&r->fifo);
  return 0;
}

DWORD WINAPI consumer(LPVOID p) {
  auto* r = static_cast<FifoRun*>(p);
  place(kConsumer);
  std::vector<BYTE> run(static_cast<size_t>(r->run));
  unsigned long long check = 0;
  while (FifoRead(&r->fifo, run.data(), r->run) == r->run) check += run[r->run / 2];
  r->check = check;
  return 0;
}

double fifo_round(int run) {
  FifoRun r;
  r.run = run;
  r.bytes = fifo_bytes(run);
  InitializeCriticalSection(&r.lock);
  FifoOpen(&r.fifo, kFifoSize, &r.lock);
  auto t0 = std::chrono::steady_clock::now();
  HANDLE t[2] = {CreateThread(nullptr, 0, consumer, &r, 0, nullptr),
                 CreateThread(nullptr, 0, producer, &r, 0, nullptr)};
  WaitForMultipleObjects(2, t, TRUE, INFINITE);
  double s = seconds_since(t0);
  CloseHandle(t[0]);
  CloseHandle(t[1]);
  FifoClose(&r.fifo);
  DeleteCriticalSection(&r.lock);
  return s;
}

double memcpy_round(int run) {
  std::vector<BYTE> src(static_cast<size_t>(run), 0x5A), dst(static_cast<size_t>(run));
  unsigned long long check = 0;
  auto t0 = std::chrono::steady_clock::now();
  for (long long left = fifo_bytes(run); left > 0; left -= run) {
    std::memcpy(dst.data(), src.data(), static_cast<size_t>(run));
    asm volatile("" : : "r"(dst.data()) : "memory");
    check += dst[static_cast<size_t>(run / 2)];
  }
  double s = seconds_since(t0);
  asm volatile("" : : "r"(check));
  return s;
}

// The ceiling: a single-producer single-consumer ring with no lock and no sleeping.
double ceiling_round(int run) {
  std::vector<BYTE> ring(kFifoSize);
  alignas(64) std::atomic<long long> head{0};
  alignas(64) std::atomic<long long> tail{0};
  struct Args {
    BYTE* ring;
    std::atomic<long long>*head, *tail;
    int run;
    long long bytes;
  } a{ring.data(), &head, &tail, run, fifo_bytes(run)};
  auto t0 = std::chrono::steady_clock::now();
  HANDLE t[2] = {CreateThread(
                     nullptr, 0,
                     [](LPVOID p) -> DWORD {
                       auto* a = static_cast<Args*>(p);
                       const int n = a->run;
                       place(kProducer);
                       std::vector<BYTE> run(static_cast<size_t>(n), 0x5A);
                       for (long long w = 0; w < a->bytes; w += n) {
                         while (w + n - a->tail->load(std::memory_order_acquire) > kFifoSize) {
                         }
                         std::memcpy(a->ring + w % kFifoSize, run.data(), static_cast<size_t>(n));
                         a->head->store(w + n, std::memory_order_release);
                       }
                       return 0;
                     },
                     &a, 0, nullptr),
                 CreateThread(
                     nullptr, 0,
                     [](LPVOID p) -> DWORD {
                       auto* a = static_cast<Args*>(p);
                       const int n = a->run;
                       place(kConsumer);
                       std::vector<BYTE> run(static_cast<size_t>(n));
                       DWORD check = 0;
                       for (long long r = 0; r < a->bytes; r += n) {
                         while (a->head->load(std::memory_order_acquire) < r + n) {
                         }
                         std::memcpy(run.data(), a->ring + r % kFifoSize, static_cast<size_t>(n));
                         check += run[static_cast<size_t>(n / 2)];
                         a->tail->store(r + n, std::memory_order_release);
                       }
                       return check;
                     },
                     &a, 0, nullptr)};
  WaitForMultipleObjects(2, t, TRUE, INFINITE);
  double s = seconds_since(t0);
  CloseHandle(t[0]);
  CloseHandle(t[1]);
  return s;
}

double lfile_round(const std::string& platform_path, const fs::path& host) {
  std::vector<BYTE> block(kBlock, 0);
  LFile f{};
  auto t0 = std::chrono::steady_clock::now();
  if (LCreateFile(platform_path.c_str(), kBlock, &f) != 0) return -1;
  for (int i = 0; i < kBlocks; ++i) LWriteFile(&f, block.data(), kBlock);
  LCloseFile(&f);
  double s = seconds_since(t0);
  fs::remove(host);
  return s;
}

double dd_round(const fs::path& host) {
  std::string cmd = "dd if=/dev/zero of='" + host.string() + "' bs=" + std::to_string(kBlock) +
                    " count=" + std::to_string(kBlocks) + " oflag=direct status=none";
  auto t0 = std::chrono::steady_clock::now();
  int rc = std::system(cmd.c_str());
  double s = seconds_since(t0);
  fs::remove(host);
  return rc == 0 ? s : -1;
}

}  // namespace

int main(int argc, char** argv) {
  bool no_file = false;
  const char* cpus = nullptr;
  fs::path disk("/var/tmp");
  for (int i = 1; i < argc; ++i) {
    std::string arg(argv[i]);
    if (arg == "--no-file")
      no_file = true;
    else if (arg.rfind("--cpus=", 0) == 0)
      cpus = argv[i] + 7;
    else
      disk = arg;
  }
  choose_cpus(cpus);
  std::string tmpl = (disk / "bench-fifokit-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) {
    std::perror("mkdtemp");
    return 1;
  }
  fs::path work(tmpl);
  // A machine of its own, so the run touches nothing of the developer's; drive E: is the
  // disk folder.
  w32::machine::reopen(work / "machine");
  w32::machine::set_setting("drives", "E", (work / "out").string());
  fs::create_directories(work / "out");

  if (g_cpu[kProducer] >= 0)
    std::printf("producer on CPU %d, consumer on CPU %d\n\n", g_cpu[kProducer], g_cpu[kConsumer]);
  for (int run : {1024, 64 * 1024}) {
    const long long bytes = fifo_bytes(run);
    bench::Series fifo{"FIFO, producer and consumer threads", {}};
    bench::Series copy{"memcpy, one thread", {}};
    bench::Series ceiling{"lock-free ring, two threads", {}};
    fifo_round(run);  // warm-up: the first round also pays for the pages and the caches
    ceiling_round(run);
    for (int i = 0; i < kRounds; ++i) {
      fifo.rounds.push_back(gib_per_s(bytes, fifo_round(run)));
      copy.rounds.push_back(gib_per_s(bytes, memcpy_round(run)));
      ceiling.rounds.push_back(gib_per_s(bytes, ceiling_round(run)));
    }
    std::printf("%d KiB runs, %u KiB ring, %d rounds of %lld MiB:\n", run / 1024, kFifoSize / 1024,
                kRounds, bytes >> 20);
    fifo.print("GiB/s");
    copy.print("GiB/s");
    ceiling.print("GiB/s");
    bench::print_ratio(fifo, copy, run == 1024 ? "none for 1 KiB runs" : "at least 0.4x");
    bench::print_ratio(fifo, ceiling, run == 1024 ? "at least 0.3x" : "at least 0.75x");
    std::printf("\n");
  }
  if (no_file) {
    std::error_code ec;
    fs::remove_all(work, ec);
    return 0;
  }

  fs::path lfile_host = work / "out" / "lfile.mpg";
  fs::path dd_host = work / "out" / "dd.mpg";
  double file_mb = static_cast<double>(kBlock) * kBlocks / 1e6;
  bench::Series lfile{"LFile", {}};
  bench::Series dd{"dd oflag=direct", {}};
  bool ok = true;
  for (int i = 0; i < kRounds && ok; ++i) {
    const double lf = lfile_round("E:\\lfile.mpg", lfile_host);
    const double d = dd_round(dd_host);
    ok = lf > 0 && d > 0;
    lfile.rounds.push_back(file_mb / lf);
    dd.rounds.push_back(file_mb / d);
  }
  if (ok) {
    std::printf("1 GiB in %d-byte blocks to %s, %d rounds:\n", kBlock, disk.c_str(), kRounds);
    lfile.print("MB/s");
    dd.print("MB/s");
    bench::print_ratio(lfile, dd, "at least 0.9x");
  } else {
    std::printf("file comparison failed (LFile or dd could not write to %s)\n", disk.c_str());
  }
  std::error_code ec;
  fs::remove_all(work, ec);
  return 0;
}
