/*
 * setup's entry: the one application object and the framework's main, on the real desktop when
 * there is one.
 */
#include "afx/afxwin.h"
#include "app/setup_app.h"
#include "w32/display.h"

CSetupApp theApp;

int main(int argc, char** argv) {
  w32::display::start_host();
  const int result = AfxWinMain(argc, argv);
  w32::display::stop_host();
  return result;
}
