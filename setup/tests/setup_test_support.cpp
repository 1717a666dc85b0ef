/*
 * Test support for the installer; see setup_test_support.h.
 */
#include "setup_test_support.h"

#include <cstdlib>
#include <cstring>

#include "app/main_frame.h"
#include "copy/copy_list.h"
#include "res/register_resources.h"
#include "w32/clock.h"
#include "w32/kernel.h"
#include "w32/machine.h"
#include "w32/wm.h"
#include "w32test/ui_input.h"

namespace fs = std::filesystem;

namespace setup_test {

// Gives each test a new machine and application object, lays out a source medium, and drives the
// installer or the uninstaller from start-up until its frame has closed. Tests set up a run
// through app_ and the copy list; the destructor then clears the process-wide parts, which are the
// list, the program path and the XDG variables. When files are to be copied, make_distribution
// comes before run_frame. One test may call run_frame several times on the same machine.
SetupTest::SetupTest() : machine_(GetParam()) {
  RegisterSetupResources();
  app_.m_bWin2000 = win2000() ? 1 : 0;
  std::strcpy(app_.m_szSourceDir, "C:\\DISK");
  home_ = machine_.root() / "home";
  setenv("XDG_DATA_HOME", (home_ / "data").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home_ / "config").c_str(), 1);
  setup::SetCopyList({});
}

SetupTest::~SetupTest() {
  // A test that stopped at a failed assertion can leave its frame open. It is destroyed and the
  // messages pumped here, in the body, because app_ is still alive until the body ends.
  if (app_.m_pMainWnd && ::IsWindow(app_.m_pMainWnd->m_hWnd)) app_.m_pMainWnd->DestroyWindow();
  w32::wm::pump();
  setup::SetCopyList({});
  w32::machine::set_program_path("");
  unsetenv("XDG_DATA_HOME");
  unsetenv("XDG_CONFIG_HOME");
}

void SetupTest::make_distribution(const std::string& folder) {
  const auto& list = setup::CopyList();
  // Sizes add up to 1352000: ten of 100000 bytes and the rest in the first.
  size_t total = setup::kTotalSourceBytes, each = 100000;
  for (size_t i = 0; i < list.size(); ++i) {
    // The first file takes what the others leave: with 11 entries, 1352000 - 10 * 100000 = 352000
    // bytes. The subtraction is unsigned, so the later entries together must not exceed the total.
    size_t size = i == 0 ? total - each * (list.size() - 1) : each;
    std::string bytes(size, static_cast<char>('A' + i));
    machine_.write_file(folder + "\\" + list[i].source, bytes);
  }
  // The two lines take 11 + 14 = 25 bytes, so the filler brings the file to exactly 100000.
  machine_.write_file(folder + "\\ROVEREP.INF",
                      std::string("[Version]\r\nSoftware=2.1\r\n") + std::string(100000 - 25, ';'));
}

void SetupTest::run_frame() {
  MSG m;
  while (::PeekMessageA(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
  // The program as it is started: the installer from the medium, or the uninstaller's second
  // stage from the Windows folder with the installation folder as its command line. Its own
  // start-up chooses the role, makes the frame and shows or hides it.
  const bool uninstall = app_.m_bUninstall != 0;
  const std::string program =
      uninstall ? "C:\\WINDOWS\\uninstal.exe" : std::string(app_.m_szSourceDir) + "\\SETUP.EXE";
  w32::machine::set_program_path(program);
  exe_name_ = uninstall ? "uninstal" : "SETUP";
  // The application gets a bare pointer, so the name is kept in a member that outlives this call.
  app_.m_pszExeName = exe_name_.c_str();
  if (!uninstall) app_.m_lpCmdLine = "";
  // The flag is only the caller's request. It is cleared so that the check after InitInstance
  // shows that start-up chose the role from the program path and command line.
  app_.m_bUninstall = 0;
  frame_ever_shown_ = false;
  ASSERT_TRUE(app_.InitInstance());
  ASSERT_EQ(app_.m_bUninstall != 0, uninstall);
  ASSERT_TRUE(app_.m_pMainWnd);
  HWND h = app_.m_pMainWnd->m_hWnd;
  // At most 2000 turns of 10 ms, which is 20 seconds of the machine's clock, so a dialog nobody
  // answers fails the test instead of hanging it.
  for (int i = 0; i < 2000 && ::IsWindow(h); ++i) {
    frame_ever_shown_ |= ::IsWindowVisible(h) != FALSE;
    w32test::pump_ui();
    w32::wm::pump();
    if (::IsWindow(h)) w32::clock::advance(10);
  }
  ASSERT_FALSE(::IsWindow(h)) << "the installer did not end";
  // The frame is gone, so neither the destructor nor a later run may reach it through this
  // pointer.
  app_.m_pMainWnd = nullptr;
  while (::PeekMessageA(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
}

bool SetupTest::exists(const std::string& p) const {
  return ::GetFileAttributesA(p.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void set_sz(HKEY root, const std::string& key, const char* name, const std::string& value) {
  HKEY k = nullptr;
  ASSERT_EQ(
      ::RegCreateKeyExA(root, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr),
      ERROR_SUCCESS);
  ::RegSetValueExA(k, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>(value.size() + 1));
  ::RegCloseKey(k);
}

std::string get_sz(HKEY root, const std::string& key, const char* name) {
  HKEY k = nullptr;
  // The two marker texts let a failed comparison tell a missing key from a missing value.
  if (::RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return "<no key>";
  char buf[512] = {};
  DWORD size = sizeof buf;
  LONG r = ::RegQueryValueExA(k, name, nullptr, nullptr, reinterpret_cast<BYTE*>(buf), &size);
  ::RegCloseKey(k);
  return r == ERROR_SUCCESS ? std::string(buf) : "<no value>";
}

bool has_key(HKEY root, const std::string& key) {
  HKEY k = nullptr;
  if (::RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return false;
  ::RegCloseKey(k);
  return true;
}

bool has_value(HKEY root, const std::string& key, const char* name) {
  HKEY k = nullptr;
  if (::RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return false;
  bool r = ::RegQueryValueExA(k, name, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
  ::RegCloseKey(k);
  return r;
}

std::string box_text(HWND box) {
  std::string best;
  // Looks at direct children only; of equally long texts the first wins, and a box without static
  // text gives an empty string.
  for (HWND c = ::GetWindow(box, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT))
    if (w32test::class_of(c) == "Static" && w32test::text_of(c).size() > best.size())
      best = w32test::text_of(c);
  return best;
}

}  // namespace setup_test
