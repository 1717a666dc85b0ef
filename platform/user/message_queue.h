/*
 * A thread's message queue: posted messages, messages sent from other threads awaiting their
 * turn, the quit flag. Each UI thread has one, created on first use.
 */
#ifndef W32_USER_MESSAGE_QUEUE_H
#define W32_USER_MESSAGE_QUEUE_H

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "w32/user.h"

namespace w32::user {

struct Queue;

struct SentMessage {
  HWND hwnd = nullptr;
  UINT msg = 0;
  WPARAM wparam = 0;
  LPARAM lparam = 0;
  LRESULT result = 0;
  bool done = false;
  std::shared_ptr<Queue> sender;
};

struct Queue {
  DWORD thread = 0;
  std::mutex mu;
  std::condition_variable cv;
  std::deque<MSG> posted;
  std::deque<std::shared_ptr<SentMessage>> incoming;
  bool quit = false;
  int quit_code = 0;
  bool wake = false;  // a paint or timer change that a waiting loop must look at
  int in_send = 0;    // depth of sent messages being handled
  MSG last{};
  int modal_depth = 0;
};

// The calling thread's queue, created when missing.
std::shared_ptr<Queue> this_queue();
// The queue of a thread, if it has one.
std::shared_ptr<Queue> queue_of(DWORD thread);
// Wakes a thread's waiting message loop.
void wake_thread(DWORD thread);
// Handles every message sent to the calling thread from other threads.
bool process_incoming();
// Waits up to timeout_ms for a message sent to the calling thread from another thread, or
// until done() holds when the thread is woken; handles nothing.
void wait_for_sent_message(uint32_t timeout_ms, const std::function<bool()>& done);
// Gives the calling thread its queue before it owns a window.
void ensure_queue();
// A window goes away: the calling thread's posted messages for it go with it.
void forget_window_messages(HWND hwnd);
// What a host's input asks of a window's own thread, posted to it: an activation by click, a
// move of the real desktop's (lParam: where to).
UINT activate_request_message();
UINT move_request_message();

}  // namespace w32::user

#endif
