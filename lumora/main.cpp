/*
 * lumora's entry: the one application object and the framework's main. The display host is
 * started first, so the program shows on the real desktop when there is one and stays
 * headless otherwise; a display asked for that cannot be opened ends it with the reason.
 */
#include "afx/afxwin.h"
#include "shell/pelion_app.h"
#include "w32/display.h"

CPelionApp theApp;

int main(int argc, char** argv) {
  if (!w32::display::start_host()) return 2;
  const int result = AfxWinMain(argc, argv);
  w32::display::stop_host();
  return result;
}
