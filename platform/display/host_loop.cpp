/*
 * The loop every host on a real display runs, on a thread of its own (see display_host.h). The
 * programs' windows stay on their own threads; a host reaches them through posted input only.
 * It sleeps in the host's wait for events; it wakes for input, for a change of a window's
 * picture, and now and then to look at the windows' places. Nothing is presented when nothing
 * changed, and at most once per refresh when something did.
 */
#include <algorithm>
#include <chrono>

#include "display/changes.h"
#include "display/display_host.h"
#include "w32/display.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace w32::display {
namespace {

// How often the windows' places are looked at while nothing else happens.
constexpr int kLookMs = 100;

using Clock = std::chrono::steady_clock;

long long ms_between(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count();
}

}  // namespace

bool HostThread::start(Make make, void (*wake)(), std::string* error) {
  if (running_.exchange(true)) return true;
  std::promise<bool> started;
  auto result = started.get_future();
  promise_ = &started;
  thread_ = new std::thread([this, make, wake] {
#if defined(__SANITIZE_ADDRESS__)
    // SDL, X and D-Bus keep caches on this thread until the process ends; they are theirs.
    __lsan_disable();
#endif
    run(make, wake);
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

void HostThread::run(Make make, void (*wake)()) {
  std::unique_ptr<Host> host = make();
  Opened opened;
  std::string why;
  if (!host->open(&opened, &why)) {
    started(false, why);
    return;
  }
  if (opened.width > 0 && opened.height > 0) set_native_size(opened.width, opened.height);
  if (opened.damage) track_damage(true);
  started(true);
  const int frame_ms = std::max(1, opened.frame_ms);
  Clock::time_point last_present{}, last_look{};
  bool pending = true;
  while (running_ && !host->ended()) {
    // Asleep until input, a change of a window's picture, or a look at the windows' places;
    // once something changed, until the next refresh.
    int timeout = kLookMs;
    if (pending)
      timeout = static_cast<int>(
          std::max<long long>(1, frame_ms - ms_between(last_present, Clock::now())));
    if (host->pump(timeout)) pending = true;
    const Clock::time_point t = Clock::now();
    if (!pending && ms_between(last_look, t) >= kLookMs) {
      // A window moved or restacked without painting still moves what the host shows.
      last_look = t;
      pending = host->changed();
    }
    if (!pending || ms_between(last_present, t) < frame_ms) continue;
    last_present = t;
    // Armed before presenting, so a change while presenting wakes the next round.
    wake_on_change(wake);
    pending = host->present();
  }
  // A host that ended by itself (its window closed) is not running any more.
  running_ = false;
  wake_on_change(nullptr);
  host->close();
  if (opened.damage) track_damage(false);
  if (opened.width > 0 && opened.height > 0) set_native_size(0, 0);
}

}  // namespace w32::display
