/*
 * The machine: a directory that holds everything the platform persists (drive C:, the registry,
 * machine.ini), and the translation between the platform's paths and the host's.
 *
 * This is our own interface, used by the platform's modules, the display hosts and the tests.
 * Settings are read from machine.ini (re-read when the file changes, so that another process can
 * plug or unplug the camera) and overridden by W32_VERSION, W32_CAPTURE, W32_AUDIO, W32_DISPLAY
 * W32_LANG and W32_FILES.
 */
#ifndef W32_MACHINE_H
#define W32_MACHINE_H

// What this header declares is the platform's interface: exported from the library.
#pragma GCC visibility push(default)

#ifdef __cplusplus
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "types.h"

namespace w32::machine {

enum class Version { Win98, WinMe, Win2000 };

// The machine directory on the host; created with its defaults on first use.
std::filesystem::path root();

// Points the process at another machine directory (tests). Forgets the current directory and
// every cached setting.
void reopen(const std::filesystem::path& root);

// Modules that cache machine state (the registry connection, the window manager's desktop)
// register here to be reset by reopen().
void add_reopen_listener(void (*listener)());

// A setting of machine.ini, after the environment's override; a key the file lacks has the
// value a new machine's file holds, else fallback. Sections: "machine", "drives".
std::string setting(std::string_view section, std::string_view key, std::string_view fallback = "");
// Writes a setting into machine.ini (the running program sees it at once).
void set_setting(std::string_view section, std::string_view key, std::string_view value);

Version version();
int screen_width();
int screen_height();
std::string capture_device();  // "auto", "/dev/videoN", "testcam" or "none"
std::string audio_input();     // "auto", "tone" or "none"
std::string language();        // "auto" or a tag such as "en", "de", "zh-TW"

// Where programs keep what the user makes (setting "files", W32_FILES): in the desktop's own
// folders ("xdg", the default) or in the program's folder ("program").
enum class UserFiles { Desktop, Program };
UserFiles user_files();

// The desktop's folders on the host. Pictures and Videos are xdg-user-dirs' answer: the entry
// of $XDG_CONFIG_HOME/user-dirs.dirs (default ~/.config), else ~/Pictures and ~/Videos.
// Nothing is created.
enum class DesktopFolder { Home, Pictures, Videos };
std::filesystem::path desktop_folder(DesktopFolder which);

// A message for the person running the program, on standard error after the program's name.
void report(std::string_view message);
// A setting (section "machine") whose value is unknown or out of range: named once per value,
// with where it came from (machine.ini or its environment variable) and the value taken.
void report_setting(std::string_view key, std::string_view value, std::string_view taken,
                    std::string_view why);

// The platform's folders, as platform paths without a trailing backslash.
std::string windows_directory();  // C:\WINDOWS
std::string system_directory();   // C:\WINDOWS\SYSTEM on 98/Me, C:\WINDOWS\SYSTEM32 on 2000

// The folder of the program groups of the machine's Start Menu (98/Me: the Windows folder's
// "Start Menu\Programs"; 2000: the user's under "Documents and Settings").
std::string programs_menu_directory();

// The platform's own files inside the machine: the platform library and the launcher that
// starts a machine's program from the host (desktop entries), placed in the system folder from
// where this process's platform library lives. Returns the host folder that holds them, or
// empty when they could not be placed (the last error says why; nothing half-copied stays).
std::filesystem::path platform_folder();

// The host folder a drive letter maps to, if it is mapped.
std::optional<std::filesystem::path> drive_root(char letter);
// Bit n set for each mapped drive 'A' + n.
DWORD mapped_drives();

// The platform path GetModuleFileNameA reports for the running program, for a program's code
// run inside another process (tests); empty, and every reopen(), restore the real one.
void set_program_path(std::string_view platform_path);

}  // namespace w32::machine

namespace w32::path {

// The full, normalised platform path of a path given relative to the current folder
// ("snap.bmp" -> "C:\SnapShot\snap.bmp"); "." and ".." folded, '/' accepted as a separator.
// Fails with the platform's error (ERROR_PATH_NOT_FOUND for an unmapped drive,
// ERROR_INVALID_NAME for a malformed path).
bool full(std::string_view path, std::string& out, DWORD* error = nullptr);

// The host path of a platform path. Existing components are matched case-insensitively; the
// rest keep the case given, so a file created there gets the name as written.
bool to_host(std::string_view path, std::filesystem::path& out, DWORD* error = nullptr);

// The platform path of a host path: the drive whose folder holds it (the deepest such folder);
// empty when no mapped drive holds it.
std::string from_host(const std::filesystem::path& host);

// The process's current folder (a platform path), initially the host's working folder.
std::string current_directory();
bool set_current_directory(std::string_view path, DWORD* error = nullptr);

// Maps a host errno to the platform's error code.
DWORD error_from_errno(int err);

}  // namespace w32::path

#endif
#pragma GCC visibility pop

#endif
