/*
 * setup's entry: the host's options first, then the one application object and the
 * framework's main, on the real desktop when there is one.
 */
#include <cstdlib>

#include "afx/afxwin.h"
#include "app/setup_app.h"
#include "w32/command_line.h"
#include "w32/display.h"

CSetupApp theApp;

namespace {

const w32::command_line::Program kSetup = {
    "setup", " [FOLDER]",
    "\n"
    "The installer of the Skivra-USB 300 camera software: installs the camera driver and the\n"
    "camera application lumora from the distribution it is started from (build/dist) into the\n"
    "machine. Copied into the installation as UNINSTAL.EXE it removes them again; FOLDER is\n"
    "then the installation folder.\n"
    "\n"
    "Environment: W32_ROOT (the machine folder, default $XDG_DATA_HOME/w32 or\n"
    "~/.local/share/w32), W32_DISPLAY (desktop, sdl, headless), W32_LANG, W32_VERSION.\n"
    "With desktop_menu = export in machine.ini its program group joins the desktop's menu.\n"};

}  // namespace

int main(int argc, char** argv) {
  if (auto status = w32::command_line::answer(argc, argv, kSetup)) return *status;
  setenv("SDL_VIDEO_X11_WMCLASS", "setup", 0);
  w32::display::start_host();
  const int result = AfxWinMain(argc, argv);
  w32::display::stop_host();
  return result;
}
