/*
 * lumora's entry: the host's options first, then the one application object and the
 * framework's main. The display host is started before the program, so it shows on the real
 * desktop when there is one and stays headless otherwise; a display asked for that cannot be
 * opened ends it with the reason.
 */
#include <cstdlib>

#include "afx/afxwin.h"
#include "shell/pelion_app.h"
#include "w32/command_line.h"
#include "w32/display.h"
#include "w32/machine.h"

CPelionApp theApp;

namespace {

const w32::command_line::Program kLumora = {
    "lumora", "",
    "\n"
    "The camera application of the Skivra-USB 300 web camera: the live picture, snapshots and\n"
    "their viewer, timed snapshots, AVI and MPEG-1 recording, playback and video mail.\n"
    "\n"
    "Where your files go (machine setting files, or W32_FILES):\n"
    "  xdg      snapshots in XDG_PICTURES_DIR/Skivra-USB 300 (~/Pictures/Skivra-USB 300),\n"
    "           recordings and VMail.AVI in XDG_VIDEOS_DIR/Skivra-USB 300 (~/Videos/...);\n"
    "           the default\n"
    "  program  beside the program, in its own folder\n"
    "\n"
    "Environment (each overrides its setting in machine.ini):\n"
    "  W32_ROOT      the machine folder (default $XDG_DATA_HOME/w32, ~/.local/share/w32)\n"
    "  W32_CAPTURE   the camera: auto, /dev/videoN, testcam, none\n"
    "  W32_AUDIO     the sound input: auto, tone, none\n"
    "  W32_DISPLAY   where it shows: desktop, sdl, headless (default: desktop with a display)\n"
    "  W32_LANG      the language: auto, en, de, fr, ja, zh-TW, zh-CN, pt-BR, pt-PT, es-MX\n"
    "  W32_VERSION   the emulated platform: win98, winme, win2000\n"
    "  W32_FILES     where your files go: xdg, program\n"
    "\n"
    "Example: W32_CAPTURE=testcam lumora\n"
    "See lumora(1) and Help > Help in the program.\n"};

bool HostHasDisplay() {
  for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY"})
    if (const char* s = std::getenv(v); s && *s) return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (auto status = w32::command_line::answer(argc, argv, kLumora)) return *status;
  // The frame's window class on the desktop: the name a launcher's StartupWMClass matches,
  // whatever the executable is called in the machine.
  setenv("SDL_VIDEO_X11_WMCLASS", "lumora", 0);
  const std::string display = w32::machine::setting("machine", "display", "auto");
  if ((display.empty() || display == "auto") && !HostHasDisplay())
    w32::machine::report(
        "no display (DISPLAY is not set): running headless, nothing is shown; to see it, run it "
        "on your desktop, under xvfb-run, or with W32_DISPLAY=sdl on a display");
  if (!w32::display::start_host()) return 2;
  const int result = AfxWinMain(argc, argv);
  w32::display::stop_host();
  return result;
}
