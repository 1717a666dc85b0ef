/*
 * The still-picture tests' fixture; see stills_test_support.h.
 */
#include "stills_test_support.h"

#include <cstring>
#include <filesystem>

#include "video/capture_state.h"
#include "w32/machine.h"
#include "w32test/ui_input.h"

namespace lumora_test {

// The program path is set and its folder created before a test calls Start, so files written
// beside the executable have a folder to go into.
void StillsTest::SetUp() {
  w32::machine::set_program_path(std::string(kApp) + "\\LUMORA.EXE");
  std::filesystem::create_directories(machine_.host(kApp));
}

void StillsTest::StartWithCamera() {
  Start();
  Connect();
  Advance(100);
  ASSERT_TRUE(CaptureWindowExists());
}

CBitmapBrowser* StillsTest::viewer(int slot) const {
  // The cast gives null for an empty slot as well as for a window of another class. The slot
  // indexes the table unchecked.
  return frame() ? dynamic_cast<CBitmapBrowser*>(frame()->pBrowser[slot]) : nullptr;
}

std::string StillsTest::title(int slot) const {
  CBitmapBrowser* v = viewer(slot);
  return v && v->m_hWnd ? v->GetWindowText() : "";
}

bool StillsTest::exists(const std::string& platform_path) const {
  return std::filesystem::exists(machine_.host(platform_path));
}

void StillsTest::pick(int slot, UINT id) const {
  ::SendMessageA(viewer(slot)->m_hWnd, WM_COMMAND, id, 0);
}

BmpInfo read_bmp_info(const std::string& b) {
  BmpInfo info;
  // 54 bytes are the 14-byte file header and the 40-byte info header, which hold the fields at 18,
  // 22 and 28.
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return info;
  int32_t w = 0, h = 0;
  uint16_t bits = 0;
  std::memcpy(&w, b.data() + 18, 4);
  std::memcpy(&h, b.data() + 22, 4);
  std::memcpy(&bits, b.data() + 28, 2);
  return BmpInfo{w, h, bits};
}

std::string text_of(HWND h) {
  char buf[512] = {};
  ::GetWindowTextA(h, buf, sizeof buf);
  return buf;
}

}  // namespace lumora_test

namespace lumora_test {

std::string box_text(HWND box) {
  std::string best;
  // Only direct children are looked at. Of two equally long texts the first wins, and a box
  // without static text gives an empty string.
  for (HWND c = ::GetWindow(box, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT))
    if (w32test::class_of(c) == "Static" && text_of(c).size() > best.size()) best = text_of(c);
  return best;
}

}  // namespace lumora_test
