/*
 * The display hosts' one interface. A kind of host (headless/, sdl/, desktop/ each fill one)
 * is an entry of host.cpp's table: its name for the machine's `display` setting, how it starts
 * and stops, and whether the display it showed on went away. A host that shows the windows on
 * a real display fills Host and runs it on a thread of its own through run_host(), the loop
 * they share: asleep until the real desktop's events or a change of the windows' pictures
 * wakes it, presenting what changed at most once per refresh.
 *
 * What a host tells the rest of the platform: the real desktop's input, through display's
 * input functions (the window manager's host_input); what the real desktop did to a window
 * (activated, moved, closed it), through host_input; and, once open, the screen it shows the
 * windows on and whether it presents each window's damage (Opened), which run_host applies.
 */
#ifndef W32_DISPLAY_DISPLAY_HOST_H
#define W32_DISPLAY_DISPLAY_HOST_H

#include <atomic>
#include <future>
#include <memory>
#include <string>
#include <thread>

namespace w32::display {

struct HostKind {
  const char* name;
  // Starts showing the machine's windows (a running host: nothing); false, with the reason in
  // *error, when the display cannot be opened.
  bool (*start)(std::string* error);
  // Stops showing them; a host that is not running does nothing.
  void (*stop)();
  // Whether the display it showed on went away: the program's session has then been ended, and
  // the process ends with a failure once the host is stopped.
  bool (*display_lost)();
};

extern const HostKind kHeadlessHost;
extern const HostKind kSdlHost;
extern const HostKind kDesktopHost;

// What a host tells the platform once it has opened its display.
struct Opened {
  // The screen the windows are shown on, in the platform's pixels; the virtual screen takes
  // its size until a display-mode switch. 0 x 0: the machine's own screen.
  int width = 0, height = 0;
  // The host presents each window where its painting changed it: the damage is recorded.
  bool damage = false;
  // At most one present in this many milliseconds (the display's refresh).
  int frame_ms = 16;
};

// A host showing the windows on a real display; every call but wake() on the host's thread.
class Host {
 public:
  virtual ~Host() = default;
  // Opens the display and what the host shows on it; false, why in *error, when it cannot.
  virtual bool open(Opened* opened, std::string* error) = 0;
  // Closes what open() opened; the last call.
  virtual void close() = 0;
  // Waits at most timeout_ms for the real desktop's events and hands them on; true when any
  // came (a present follows at the next refresh).
  virtual bool pump(int timeout_ms) = 0;
  // Whether the windows changed in a way painting does not report (moved, restacked, shown,
  // hidden, a display-mode switch): asked when nothing else happened for a while.
  virtual bool changed() = 0;
  // Presents what changed since the last present; true while more is to follow soon (a move
  // of the real desktop the windows are still following).
  virtual bool present() = 0;

  // The host ends by itself (its window closed): the loop stops.
  void end() { ended_ = true; }
  bool ended() const { return ended_; }

 private:
  std::atomic<bool> ended_{false};
};

// A host's thread: runs one host at a time through the shared loop.
class HostThread {
 public:
  using Make = std::unique_ptr<Host> (*)();
  // Runs the host make() gives on a thread of its own, returning once the host said whether it
  // could open its display: false, why in *error, when it could not. wake is called from the
  // program's threads as they paint, to end the host's wait. A running host: nothing.
  bool start(Make make, void (*wake)(), std::string* error);
  // Stops the loop and joins the thread.
  void stop();
  bool running() const { return running_; }

 private:
  void run(Make make, void (*wake)());
  void started(bool ok, const std::string& why = {});

  std::atomic<bool> running_{false};
  std::thread* thread_ = nullptr;
  std::promise<bool>* promise_ = nullptr;
  std::string error_;
};

}  // namespace w32::display

#endif
