/*
 * Answers for modal loops. A test registers, before the action that opens a dialog, what to do
 * when a window of a class and title appears ("when a "#32770" titled "Video Source" opens,
 * click OK"). While a responder set is installed, a modal loop that goes idle runs the matching
 * responders; with none to run it moves the virtual clock to the next timer, and with no timer
 * either it fails the test at once, naming the window it waited on, instead of hanging.
 */
#ifndef W32TEST_RESPONDERS_H
#define W32TEST_RESPONDERS_H

#include <functional>
#include <string>
#include <vector>

#include "w32/user.h"

namespace w32test {

class Responders {
 public:
  using Action = std::function<void(HWND)>;
  Responders();
  ~Responders();
  Responders(const Responders&) = delete;
  Responders& operator=(const Responders&) = delete;

  // class_name or title may be empty to match any. times: how often it may act (0 = always).
  void when(const std::string& class_name, const std::string& title, Action action, int times = 1);
  // How often responders acted so far.
  int acted() const { return acted_; }
  // Real milliseconds a modal loop with nothing to do waits for another thread's message
  // before the test fails.
  void set_grace_ms(unsigned ms) { grace_ms_ = ms; }

 private:
  struct Rule {
    std::string class_name, title;
    Action action;
    int remaining;  // -1 = unlimited
    std::vector<HWND> answered;
  };
  bool run_once();
  std::vector<Rule> rules_;
  int acted_ = 0;
  unsigned grace_ms_ = 3000;
  bool previous_installed_ = false;
};

// Clicks a dialog's button by control id, as the user would (BM_CLICK).
void click_button(HWND dialog, int id);

}  // namespace w32test

#endif
