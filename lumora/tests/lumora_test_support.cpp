/*
 * The shared test fixture; see lumora_test_support.h.
 */
#include "lumora_test_support.h"

#include "shell/settings_store.h"
#include "w32/advapi.h"
#include "w32/wm.h"

namespace lumora_test {

void LumoraTest::Start() {
  app_ = std::make_unique<CPelionApp>();
  // A failed assertion leaves only this function, so the calling test runs on unless it checks for
  // itself.
  ASSERT_TRUE(app_->InitInstance());
  w32::wm::pump();
}

// The window is destroyed while its application object still exists, and the queue is drained
// before that object is freed, so no leftover message or quit request reaches the next start.
void LumoraTest::TearDown() {
  if (app_ && app_->m_pMainWnd) app_->m_pMainWnd->DestroyWindow();
  DrainUntilQuit();
  app_.reset();
}

void LumoraTest::Advance(uint64_t ms) {
  w32::wm::advance(ms);
  w32::wm::pump();
}

bool LumoraTest::CloseAndEnd() {
  if (frame()) frame()->SendMessage(WM_CLOSE);
  return DrainUntilQuit();
}

bool LumoraTest::DrainUntilQuit() {
  // The main window's end posts the quit message that ends the framework's loop.
  bool quit = false;
  MSG m;
  // The loop goes on past WM_QUIT until the queue is empty. WM_QUIT is only noted, since it
  // belongs to no window and has nothing to dispatch.
  while (::PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    if (m.message == WM_QUIT)
      quit = true;
    else
      ::DispatchMessageA(&m);
  }
  // A quit message alone is not enough: the application must also have let go of its main window.
  return quit && Ended();
}

CMainFrame* LumoraTest::frame() const {
  return app_ ? dynamic_cast<CMainFrame*>(app_->m_pMainWnd) : nullptr;
}

CPelionView* LumoraTest::view() const {
  return frame() ? frame()->GetPelionView() : nullptr;
}

std::string LumoraTest::status() const {
  return frame() ? frame()->m_wndStatusBar.GetPaneText(0) : "";
}

std::string LumoraTest::pane(UINT id) const {
  return frame() ? frame()->GetPaneTextById(id) : "";
}

RECT LumoraTest::window_rect(HWND h) const {
  RECT r{};
  ::GetWindowRect(h, &r);
  return r;
}

POINT LumoraTest::toolbar_button_offset(int index) const {
  const RECT f = window_rect(frame()->m_hWnd);
  CRect r;
  frame()->m_wndToolBar.GetItemRect(index, &r);
  frame()->m_wndToolBar.ClientToScreen(&r);
  // Both rectangles are in screen coordinates here. A button spanning 110 to 134 in a frame whose
  // left edge is 100 gives 122 - 100 = 22.
  return POINT{(r.left + r.right) / 2 - f.left, (r.top + r.bottom) / 2 - f.top};
}

POINT LumoraTest::toolbar_button_offset_of(UINT id) const {
  for (int i = 0; i < frame()->m_wndToolBar.GetCount(); ++i)
    if (frame()->m_wndToolBar.GetItemID(i) == id) return toolbar_button_offset(i);
  return POINT{-1, -1};
}

namespace {
// The test camera's 75 % colour bars, left to right.
const uint32_t kBars[7] = {0xBFBFBF, 0xBFBF00, 0x00BFBF, 0x00BF00, 0xBF00BF, 0xBF0000, 0x0000BF};

// Compares the three colour channels separately and ignores the top byte. A channel may differ by
// 8: 0xBF matches 0xC7 but not 0xC8.
bool near(uint32_t a, uint32_t b) {
  for (int shift = 0; shift < 24; shift += 8)
    if (std::abs(static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255)) > 8)
      return false;
  return true;
}

}  // namespace

bool shows_bars(const w32::gdi::Surface& s, int y, int x0, int x1) {
  int next = 0;
  // One pass suffices because `next` moves on only when the awaited bar appears. Other pixels are
  // skipped, so blurred edges between bars do no harm, but a missing or misplaced bar keeps the
  // count below 7.
  for (int x = x0; x < x1 && next < 7; ++x)
    if (near(s.at(x, y), kBars[next])) ++next;
  return next == 7;
}

namespace {
// Creates the key if it does not exist yet; the caller closes it.
HKEY open_settings_key() {
  HKEY key = nullptr;
  RegCreateKeyExA(HKEY_LOCAL_MACHINE, LUMORA_SETTINGS_KEY, 0, nullptr, REG_OPTION_NON_VOLATILE,
                  KEY_ALL_ACCESS, nullptr, &key, nullptr);
  return key;
}
}  // namespace

void store_bytes(const char* name, const std::string& bytes, DWORD type) {
  HKEY key = open_settings_key();
  ASSERT_NE(key, nullptr);
  RegSetValueExA(key, name, 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                 static_cast<DWORD>(bytes.size()));
  RegCloseKey(key);
}

void store_dword(const char* name, DWORD value, DWORD type) {
  store_bytes(name, std::string(reinterpret_cast<const char*>(&value), sizeof value), type);
}

void store_string(const char* name, const std::string& text) {
  // The extra byte is the terminating zero, so "abc" is stored as 4 bytes.
  store_bytes(name, std::string(text.c_str(), text.size() + 1), REG_SZ);
}

bool read_value(const char* name, DWORD& type, std::string& bytes) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, LUMORA_SETTINGS_KEY, 0, KEY_READ, &key) != ERROR_SUCCESS)
    return false;
  DWORD size = 0;
  // The first query yields only the type and size, the second fills the buffer sized from it.
  LONG rc = RegQueryValueExA(key, name, nullptr, &type, nullptr, &size);
  if (rc == ERROR_SUCCESS) {
    bytes.assign(size, '\0');
    rc = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(bytes.data()), &size);
  }
  RegCloseKey(key);
  return rc == ERROR_SUCCESS;
}

std::filesystem::path installed_program(const std::filesystem::path& root) {
  const std::filesystem::path folder = root / "drive_c" / "Lumora";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // Errors land in `ec` and are not reported, so the path comes back even when the copy failed.
  std::filesystem::copy_file(LUMORA_EXE, folder / "lumora",
                             std::filesystem::copy_options::overwrite_existing, ec);
  return folder / "lumora";
}

}  // namespace lumora_test
