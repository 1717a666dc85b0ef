/*
 * The thread a display host runs on: started and waited for until the host has said whether
 * it could open its display, stopped by clearing running() and joining. The programs' windows
 * stay on their own threads; a host reaches them through posted input only.
 */
#ifndef W32_DISPLAY_HOST_THREAD_H
#define W32_DISPLAY_HOST_THREAD_H

#include <atomic>
#include <future>
#include <string>
#include <thread>

namespace w32::display {

class HostThread {
 public:
  using Body = void (*)(HostThread&);
  // Runs body on a thread of its own; true once it reported a start, false (why in *error)
  // when it could not. Starting a running host does nothing.
  bool start(Body body, std::string* error);
  void stop();
  bool running() const { return running_; }
  // The host ends by itself (its window closed); stop() still joins it.
  void end() { running_ = false; }
  // Called once by the body: whether the host came up, and if not, why.
  void started(bool ok, const std::string& why = {});

 private:
  std::atomic<bool> running_{false};
  std::thread* thread_ = nullptr;
  std::promise<bool>* promise_ = nullptr;
  std::string error_;
};

}  // namespace w32::display

#endif
