// Bands of rows worked on by threads of one call.
//
// The steps of a call work row by row, and a row's result depends only on rows of the step
// before, so each step can be split into bands of rows that threads fill side by side. The
// threads live for one call: the library keeps nothing between calls, and a host that unloads
// it finds no thread of it running. A small picture is worked on by the calling thread alone,
// where starting threads would cost more than they save.
#ifndef PIXTUNE_SRC_ROW_BANDS_H_
#define PIXTUNE_SRC_ROW_BANDS_H_

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace pixtune {

class RowBands {
 public:
  // Bands for a picture of `pixels` pixels; `threads` 0 picks from the processors there are.
  explicit RowBands(long long pixels, int threads = 0);
  ~RowBands();
  RowBands(const RowBands&) = delete;
  RowBands& operator=(const RowBands&) = delete;

  int count() const { return count_; }

  // Calls job(band, first, end) for every band of rows [0, rows), each band starting on a
  // multiple of `align`, and returns when all are done. The calling thread takes band 0.
  void Run(int rows, int align, const std::function<void(int band, int first, int end)>& job);

 private:
  void Work(int band);
  void RunBand(int band);

  int count_;
  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable start_;
  std::condition_variable done_;
  const std::function<void(int, int, int)>* job_ = nullptr;
  int rows_ = 0;
  int align_ = 1;
  unsigned generation_ = 0;
  int pending_ = 0;
  bool stopping_ = false;
};

}  // namespace pixtune

#endif  // PIXTUNE_SRC_ROW_BANDS_H_
