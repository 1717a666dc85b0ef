/*
 * Responders for modal loops; see responders.h.
 */
#include "w32test/responders.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "kernel/internal.h"
#include "w32/clock.h"
#include "w32/wm.h"

namespace w32test {

namespace {
// Hooks the window manager's idle handler so that an idle loop first lets a rule act on a visible
// top-level window. Failing that, a modal loop jumps a virtual clock to the next timer, then waits
// for a message, and finally fails the test and aborts. The handler captures the object, so the
// destructor removes it.
std::string class_of(HWND h) {
  char buf[256] = {};
  GetClassNameA(h, buf, sizeof buf);
  return buf;
}
std::string title_of(HWND h) {
  char buf[512] = {};
  GetWindowTextA(h, buf, sizeof buf);
  return buf;
}
}  // namespace

Responders::Responders() {
  w32::wm::set_idle_handler([this](const w32::wm::IdleInfo& info) {
    if (run_once()) return w32::wm::IdleAction::Retry;
    if (!info.modal) return w32::wm::IdleAction::Wait;
    if (info.timer_pending && w32::clock::is_virtual()) {
      w32::clock::advance_to(info.next_timer_due);
      return w32::wm::IdleAction::Retry;
    }
    if (w32::wm::wait_message_for(grace_ms_)) return w32::wm::IdleAction::Retry;
    ADD_FAILURE() << "a modal loop waited on \"" << info.title
                  << "\" with no responder and no timer pending";
    return w32::wm::IdleAction::Abort;
  });
}

Responders::~Responders() {
  w32::wm::set_idle_handler(nullptr);
}

void Responders::when(const std::string& class_name, const std::string& title, Action action,
                      int times) {
  // A count of 0 or less is stored as -1, because a remaining count of 0 marks a rule as used up.
  rules_.push_back(Rule{class_name, title, std::move(action), times <= 0 ? -1 : times, {}});
}

bool Responders::run_once() {
  std::vector<HWND> tops;
  EnumWindows(
      [](HWND h, LPARAM lp) -> BOOL {
        reinterpret_cast<std::vector<HWND>*>(lp)->push_back(h);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&tops));
  for (HWND h : tops) {
    if (!IsWindowVisible(h)) continue;
    for (Rule& r : rules_) {
      if (r.remaining == 0) continue;
      if (std::find(r.answered.begin(), r.answered.end(), h) != r.answered.end()) continue;
      if (!r.class_name.empty() && !w32::iequals(r.class_name, class_of(h))) continue;
      if (!r.title.empty() && r.title != title_of(h)) continue;
      // Booked before the action runs: an action may start a nested modal loop that comes back
      // here, and this window must not be answered twice by the same rule.
      r.answered.push_back(h);
      if (r.remaining > 0) --r.remaining;
      ++acted_;
      r.action(h);
      // One action per pass, as it may have destroyed windows in the list or added rules.
      return true;
    }
  }
  return false;
}

void click_button(HWND dialog, int id) {
  HWND b = GetDlgItem(dialog, id);
  if (b) {
    SendMessageA(b, 0x00F5 /* BM_CLICK */, 0, 0);
  } else {
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, 0), 0);
  }
}

}  // namespace w32test
