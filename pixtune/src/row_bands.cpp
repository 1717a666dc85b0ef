// Bands of rows worked on by threads of one call; see row_bands.h.
#include "row_bands.h"

#include <algorithm>

namespace pixtune {
namespace {

// Below this many pixels a band is not worth a thread of its own.
constexpr long long kPixelsPerBand = 32 * 1024;
// Past a few threads the passes are bound by memory, not by arithmetic.
constexpr int kMostBands = 8;

}  // namespace

RowBands::RowBands(long long pixels, int threads) {
  int wanted = threads;
  if (wanted <= 0) wanted = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const long long by_size = std::max(1LL, pixels / kPixelsPerBand);
  count_ = static_cast<int>(std::min<long long>({wanted, kMostBands, by_size}));
  threads_.reserve(static_cast<std::size_t>(count_ - 1));
  for (int band = 1; band < count_; ++band) {
    try {
      threads_.emplace_back([this, band] { Work(band); });
    } catch (const std::system_error&) {
      // No thread to be had: the bands already started share the work.
      count_ = band;
      break;
    }
  }
}

RowBands::~RowBands() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  start_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void RowBands::RunBand(int band) {
  const int steps = (rows_ + align_ - 1) / align_;
  const int first = std::min(rows_, steps * band / count_ * align_);
  const int end =
      band + 1 == count_ ? rows_ : std::min(rows_, steps * (band + 1) / count_ * align_);
  if (first < end) (*job_)(band, first, end);
}

void RowBands::Run(int rows, int align,
                   const std::function<void(int band, int first, int end)>& job) {
  if (count_ == 1) {
    if (rows > 0) job(0, 0, rows);
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    job_ = &job;
    rows_ = rows;
    align_ = std::max(1, align);
    pending_ = count_ - 1;
    ++generation_;
  }
  start_.notify_all();
  RunBand(0);
  std::unique_lock<std::mutex> lock(mutex_);
  done_.wait(lock, [this] { return pending_ == 0; });
  job_ = nullptr;
}

void RowBands::Work(int band) {
  unsigned seen = 0;
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      start_.wait(lock, [&] { return stopping_ || generation_ != seen; });
      if (stopping_) return;
      seen = generation_;
    }
    RunBand(band);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (--pending_ == 0) done_.notify_one();
    }
  }
}

}  // namespace pixtune
