/*
 * The machine directory and its settings.
 *
 * Settings are cached with the file's modification time and re-read when it changes, so that a
 * second process switching the capture device is seen by a running program within a moment.
 * Settings are read on every capture status, every wave device count and every path, so the
 * file is looked at no more than a few times a second; a change made through set_setting in
 * this process is in the cache at once.
 */
#include "w32/machine.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "kernel/ini_document.h"
#include "kernel/machine_layout.h"

namespace fs = std::filesystem;

namespace w32::machine {
namespace {

struct State {
  std::mutex mu;
  fs::path root;
  bool initialised = false;
  IniDocument ini;
  struct timespec mtime {};
  off_t size = -1;
  // When the file was last looked at, on the host's clock: the check is about other processes,
  // which a virtual clock does not move.
  std::chrono::steady_clock::time_point checked{};
  std::vector<void (*)()> listeners;
};

constexpr auto kCheckInterval = std::chrono::milliseconds(250);

State& state() {
  static State* s = new State;  // never destroyed: worker threads may outlive static teardown
  return *s;
}

// The machine is the user's data, where the desktop keeps programs' data.
fs::path default_root() {
  if (const char* r = std::getenv("W32_ROOT"); r && *r) return fs::path(r);
  if (const char* d = std::getenv("XDG_DATA_HOME"); d && *d == '/') return fs::path(d) / "w32";
  const char* home = std::getenv("HOME");
  return fs::path(home && *home ? home : "/tmp") / ".local/share/w32";
}

// A host file: LF line ends, as the host's editors write them; a file with CRLF reads the same.
const char* kDefaultIni =
    "; The emulated machine. Environment variables W32_VERSION, W32_CAPTURE, W32_AUDIO,\r\n"
    "; W32_DISPLAY, W32_LANG and W32_FILES override these values.\r\n"
    "[machine]\r\n"
    "version=win2000\r\n"
    "screen=1024x768\r\n"
    "capture=auto\r\n"
    "audio=auto\r\n"
    "display=auto\r\n"
    "language=auto\r\n"
    "; Where programs keep what the user makes: xdg (the desktop's Pictures and Videos\r\n"
    "; folders) or program (the program's own folder).\r\n"
    "files=xdg\r\n"
    "display_modes=640x480x16,640x480x32,800x600x16,800x600x32,1024x768x16,1024x768x32\r\n"
    "\r\n"
    "; Drive letters: a folder relative to the machine directory, or an absolute host folder.\r\n"
    "[drives]\r\n"
    "C=drive_c\r\n"
    "Z=/\r\n";

// What a new machine holds stands in for every key a machine.ini lacks: a file a person wrote
// with only a [machine] section still has its drives. An empty value ("Z=") is kept as given.
const IniDocument& defaults() {
  static const IniDocument* d = new IniDocument(IniDocument::parse(kDefaultIni));
  return *d;
}

std::optional<std::string> lookup(const IniDocument& ini, std::string_view section,
                                  std::string_view key) {
  auto v = ini.get(section, key);
  return v ? v : defaults().get(section, key);
}

void create_layout(const fs::path& root) {
  std::error_code ec;
  fs::create_directories(root / "drive_c/WINDOWS/SYSTEM", ec);
  fs::create_directories(root / "drive_c/WINDOWS/SYSTEM32", ec);
  fs::create_directories(root / "drive_c/WINDOWS/INF", ec);
  fs::create_directories(root / "drive_c/WINDOWS/TEMP", ec);
  fs::create_directories(root / "drive_c/Program Files", ec);
  fs::path ini = root / "machine.ini";
  if (!fs::exists(ini, ec)) IniDocument::parse(kDefaultIni).save(ini, IniDocument::LineEnd::Lf);
}

// The environment's word over machine.ini, for the settings it may override.
const char* env_override(std::string_view section, std::string_view key) {
  if (section != "machine") return nullptr;
  const char* name = nullptr;
  if (key == "version") name = "W32_VERSION";
  if (key == "capture") name = "W32_CAPTURE";
  if (key == "audio") name = "W32_AUDIO";
  if (key == "display") name = "W32_DISPLAY";
  if (key == "language") name = "W32_LANG";
  if (key == "files") name = "W32_FILES";
  if (!name) return nullptr;
  const char* v = std::getenv(name);
  return v && *v ? v : nullptr;
}

// The folders and files of the machine's mode. Caller holds s.mu, so this works on host paths
// only and never asks for a setting.
void lay_out(State& s) {
  auto value = [&](std::string_view key, const char* fallback) {
    if (const char* v = env_override("machine", key)) return std::string(v);
    auto v = lookup(s.ini, "machine", key);
    return v ? *v : std::string(fallback);
  };
  auto c = lookup(s.ini, "drives", "C");
  fs::path drive_c = c ? fs::path(*c) : fs::path("drive_c");
  if (drive_c.is_relative()) drive_c = s.root / drive_c;
  w32::kernel::lay_out_machine(drive_c, value("version", "win2000"), value("language", "auto"));
}

// Caller holds s.mu.
void refresh(State& s) {
  if (!s.initialised) {
    if (s.root.empty()) s.root = default_root();
    create_layout(s.root);
    s.initialised = true;
  }
  auto now = std::chrono::steady_clock::now();
  if (s.size >= 0 && now - s.checked < kCheckInterval) return;
  s.checked = now;
  fs::path ini = s.root / "machine.ini";
  struct stat st {};
  if (stat(ini.c_str(), &st) != 0) {
    create_layout(s.root);
    if (stat(ini.c_str(), &st) != 0) return;
  }
  if (st.st_mtim.tv_sec != s.mtime.tv_sec || st.st_mtim.tv_nsec != s.mtime.tv_nsec ||
      st.st_size != s.size) {
    // A file that cannot be read now (the process out of descriptors) is not an empty machine:
    // the settings read before stay, and the file is read again at the next look.
    auto doc = IniDocument::try_load(ini);
    if (!doc) return;
    s.ini = std::move(*doc);
    s.mtime = st.st_mtim;
    s.size = st.st_size;
    lay_out(s);
  }
}

}  // namespace

fs::path root() {
  State& s = state();
  std::lock_guard<std::mutex> g(s.mu);
  refresh(s);
  return s.root;
}

void reopen(const fs::path& new_root) {
  State& s = state();
  {
    std::lock_guard<std::mutex> g(s.mu);
    s.root = new_root;
    s.initialised = false;
    s.ini = IniDocument{};
    s.mtime = {};
    s.size = -1;
    refresh(s);
  }
  w32::path::set_current_directory("C:\\");
  std::vector<void (*)()> listeners;
  {
    std::lock_guard<std::mutex> g(s.mu);
    listeners = s.listeners;
  }
  for (auto* l : listeners) l();
}

void add_reopen_listener(void (*listener)()) {
  State& s = state();
  std::lock_guard<std::mutex> g(s.mu);
  s.listeners.push_back(listener);
}

std::string setting(std::string_view section, std::string_view key, std::string_view fallback) {
  if (const char* v = env_override(section, key)) return v;
  State& s = state();
  std::lock_guard<std::mutex> g(s.mu);
  refresh(s);
  auto v = lookup(s.ini, section, key);
  return v ? *v : std::string(fallback);
}

void set_setting(std::string_view section, std::string_view key, std::string_view value) {
  State& s = state();
  std::lock_guard<std::mutex> g(s.mu);
  refresh(s);
  // Written over what the file holds now (another process may have changed it), or over the
  // last reading when the file cannot be read: never over an empty document, which would lose
  // every other setting of the machine.
  IniDocument doc = IniDocument::try_load(s.root / "machine.ini").value_or(s.ini);
  doc.set(section, key, value);
  doc.save(s.root / "machine.ini", IniDocument::LineEnd::Lf);
  s.ini = doc;
  s.size = -1;  // the rename may keep the same mtime granule; force a re-read next time
  lay_out(s);
}

Version version() {
  std::string v = setting("machine", "version", "win2000");
  if (iequals(v, "win98") || iequals(v, "98")) return Version::Win98;
  if (iequals(v, "winme") || iequals(v, "me")) return Version::WinMe;
  if (!iequals(v, "win2000") && !iequals(v, "2000"))
    report_setting("version", v, "win2000", "is not win98, winme or win2000");
  return Version::Win2000;
}

// The smallest screen the platform's programs fit on, and a bound well above any monitor.
constexpr int kMinScreenWidth = 640, kMinScreenHeight = 480, kMaxScreenSide = 16384;

static int screen_dim(bool height) {
  std::string v = setting("machine", "screen", "1024x768");
  int w = 0, h = 0;
  char rest = 0;
  if (std::sscanf(v.c_str(), "%dx%d%c", &w, &h, &rest) != 2) {
    report_setting("screen", v, "1024x768", "is not WIDTHxHEIGHT");
    w = 1024;
    h = 768;
  } else if (w < kMinScreenWidth || h < kMinScreenHeight || w > kMaxScreenSide ||
             h > kMaxScreenSide) {
    report_setting("screen", v, "1024x768", "is out of range (640x480 to 16384x16384)");
    w = 1024;
    h = 768;
  }
  return height ? h : w;
}
int screen_width() {
  return screen_dim(false);
}
int screen_height() {
  return screen_dim(true);
}

std::string capture_device() {
  std::string v = setting("machine", "capture", "auto");
  if (v.empty() || iequals(v, "auto") || iequals(v, "testcam") || iequals(v, "none") ||
      v.rfind("/dev/", 0) == 0)
    return v;
  report_setting("capture", v, "none", "is not auto, testcam, none or a /dev/video device");
  return "none";
}
std::string audio_input() {
  std::string v = setting("machine", "audio", "auto");
  if (v.empty() || iequals(v, "auto") || iequals(v, "tone") || iequals(v, "none")) return v;
  report_setting("audio", v, "none", "is not auto, tone or none");
  return "none";
}
std::string language() {
  return setting("machine", "language", "auto");
}

std::string windows_directory() {
  return "C:\\WINDOWS";
}
std::string programs_menu_directory() {
  return version() == Version::Win2000
             ? "C:\\Documents and Settings\\Administrator\\Start Menu\\Programs"
             : "C:\\WINDOWS\\Start Menu\\Programs";
}

std::string system_directory() {
  return version() == Version::Win2000 ? "C:\\WINDOWS\\SYSTEM32" : "C:\\WINDOWS\\SYSTEM";
}

std::optional<fs::path> drive_root(char letter) {
  letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  if (letter < 'A' || letter > 'Z') return std::nullopt;
  std::string v = setting("drives", std::string(1, letter));
  if (v.empty()) return std::nullopt;
  fs::path p(v);
  if (p.is_relative()) p = root() / p;
  return p.lexically_normal();
}

DWORD mapped_drives() {
  DWORD bits = 0;
  for (char c = 'A'; c <= 'Z'; ++c)
    if (drive_root(c)) bits |= 1u << (c - 'A');
  return bits;
}

}  // namespace w32::machine
