/*
 * A display host's thread; see host_thread.h.
 */
#include "display/host_thread.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace w32::display {

bool HostThread::start(Body body, std::string* error) {
  if (running_.exchange(true)) return true;
  std::promise<bool> started;
  auto result = started.get_future();
  promise_ = &started;
  thread_ = new std::thread([this, body] {
#if defined(__SANITIZE_ADDRESS__)
    // SDL, X and D-Bus keep caches on this thread until the process ends; they are theirs.
    __lsan_disable();
#endif
    body(*this);
  });
  const bool ok = result.get();
  if (!ok) {
    stop();
    if (error) *error = error_;
  }
  return ok;
}

void HostThread::started(bool ok, const std::string& why) {
  if (!ok) {
    error_ = why;
    running_ = false;
  }
  if (promise_) {
    promise_->set_value(ok);
    promise_ = nullptr;
  }
}

void HostThread::stop() {
  if (!thread_) return;
  running_ = false;
  thread_->join();
  delete thread_;
  thread_ = nullptr;
}

}  // namespace w32::display
