/*
 * Accelerator tables: key combinations that become WM_COMMAND before the focus window sees
 * the key. Tables come from a module's RT_ACCELERATOR resources (an array of ACCEL) or are
 * built at run time.
 */
#include <mutex>
#include <vector>

#include "w32/resources.h"
#include "w32/user.h"

namespace {

struct Table {
  std::vector<ACCEL> entries;
};

std::mutex& mu() {
  static std::mutex* m = new std::mutex;
  return *m;
}

std::vector<std::pair<const void*, HACCEL>>& loaded_tables() {
  static auto* t = new std::vector<std::pair<const void*, HACCEL>>;
  return *t;
}

bool matches(const ACCEL& a, const MSG& m) {
  bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  bool alt = (GetKeyState(VK_MENU) & 0x8000) != 0;
  if (a.fVirt & FVIRTKEY) {
    if (m.message != WM_KEYDOWN && m.message != WM_SYSKEYDOWN) return false;
    if (m.wParam != a.key) return false;
    return shift == ((a.fVirt & FSHIFT) != 0) && ctrl == ((a.fVirt & FCONTROL) != 0) &&
           alt == ((a.fVirt & FALT) != 0);
  }
  if (m.message != WM_CHAR && m.message != WM_SYSCHAR) return false;
  return m.wParam == a.key && alt == ((a.fVirt & FALT) != 0);
}

}  // namespace

HACCEL CreateAcceleratorTableA(LPACCEL entries, int count) {
  if (!entries || count <= 0) return nullptr;
  auto* t = new Table;
  t->entries.assign(entries, entries + count);
  return reinterpret_cast<HACCEL>(t);
}

HACCEL LoadAcceleratorsA(HINSTANCE module, LPCSTR name) {
  HRSRC r = FindResourceA(module, name, RT_ACCELERATOR);
  if (!r) return nullptr;
  auto* data = static_cast<ACCEL*>(LockResource(LoadResource(module, r)));
  int count = static_cast<int>(SizeofResource(module, r) / sizeof(ACCEL));
  // Loaded tables live as long as the process, like resources.
  auto& loaded = loaded_tables();
  std::lock_guard<std::mutex> g(mu());
  for (auto& [d, h] : loaded)
    if (d == data) return h;
  HACCEL h = CreateAcceleratorTableA(data, count);
  loaded.emplace_back(data, h);
  return h;
}

BOOL DestroyAcceleratorTable(HACCEL h) {
  if (!h) return FALSE;
  {
    // Tables loaded from resources live as long as the process, like resources: a later load
    // hands out the same table.
    std::lock_guard<std::mutex> g(mu());
    for (auto& [d, loaded] : loaded_tables())
      if (loaded == h) return TRUE;
  }
  delete reinterpret_cast<Table*>(h);
  return TRUE;
}

int TranslateAcceleratorA(HWND hwnd, HACCEL h, LPMSG m) {
  if (!h || !m || !hwnd) return 0;
  auto* t = reinterpret_cast<Table*>(h);
  for (const ACCEL& a : t->entries) {
    if (!matches(a, *m)) continue;
    SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
    return 1;
  }
  return 0;
}
