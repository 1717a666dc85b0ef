/*
 * What lumora's tests share: a fixture that starts the program on a fresh machine (the
 * virtual clock, the headless desktop, the test camera unless a test unplugs it) the way the
 * framework's main does, and small readers of what the user would see.
 */
#ifndef LUMORA_TESTS_LUMORA_TEST_SUPPORT_H
#define LUMORA_TESTS_LUMORA_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "gdi/internal.h"
#include "shell/main_frame.h"
#include "shell/pelion_app.h"
#include "shell/pelion_view.h"
#include "w32test/fresh_machine.h"

namespace lumora_test {

class LumoraTest : public w32test::MachineTest {
 protected:
  void TearDown() override;

  // Runs the program's start-up (InitInstance) and everything it queued. The camera connects
  // 10 ms later; Connect() moves the clock there.
  void Start();
  void Connect() { Advance(10); }
  void Advance(uint64_t ms);
  // Closes the main frame and lets the program end; true when it ended.
  bool CloseAndEnd();
  // Dispatches what is queued; true when the program's quit message was among it.
  bool DrainUntilQuit();
  bool Ended() const { return app_ && app_->m_pMainWnd == nullptr; }

  CMainFrame* frame() const;
  CPelionView* view() const;
  std::string status() const;  // pane 0
  std::string pane(UINT id) const;
  RECT window_rect(HWND h) const;
  // The centre of the main frame's toolbar button at `index`, from the frame's top-left
  // corner: where a click on the same program running as a process of its own lands.
  POINT toolbar_button_offset(int index) const;
  // The same for the button of command `id`; {-1, -1} when the toolbar has none.
  POINT toolbar_button_offset_of(UINT id) const;

  std::unique_ptr<CPelionApp> app_;
};

// Width and height of a rectangle.
inline int width(const RECT& r) {
  return r.right - r.left;
}
inline int height(const RECT& r) {
  return r.bottom - r.top;
}

// Whether a picture holds the test camera's colour bars in one row, in order, within the
// given horizontal span.
bool shows_bars(const w32::gdi::Surface& s, int y, int x0, int x1);

// Writes HKLM\SOFTWARE\Kestrane\Lumora values as another tool would.
void store_dword(const char* name, DWORD value, DWORD type = REG_DWORD);
void store_bytes(const char* name, const std::string& bytes, DWORD type);
void store_string(const char* name, const std::string& text);
// A value of that key: its type and bytes; false when missing.
bool read_value(const char* name, DWORD& type, std::string& bytes);

// The built program copied into C:\Lumora of the machine at root, where it writes what it
// keeps beside itself (temporary pictures, captures) instead of into the build; its path.
std::filesystem::path installed_program(const std::filesystem::path& root);

}  // namespace lumora_test

#endif
