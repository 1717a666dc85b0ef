/*
 * Start-up of the common controls. The library hands the window manager its class table when
 * it is loaded, and the window manager defines those classes as its own built-in ones the
 * first time any window class is looked up: every process has them, and a fresh machine keeps
 * them. The start-up calls therefore only report success.
 */
#include "comctl/rebar.h"
#include "comctl/status_bar.h"
#include "comctl/toolbar.h"
#include "comctl/tooltips.h"
#include "comctl/trackbar.h"
#include "comctl/updown.h"
#include "user/internal.h"
#include "w32/commctrl.h"

namespace {

void register_classes() {
  w32::comctl::register_updown_class();
  w32::comctl::toolbar::register_class();
  w32::comctl::tooltips::register_class();
  w32::comctl::rebar::register_class();
  w32::comctl::status_bar::register_class();
  w32::comctl::trackbar::register_class();
}

[[maybe_unused]] const bool g_registered =
    (w32::user::add_class_registrar(&register_classes), true);

}  // namespace

void InitCommonControls(void) {}

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* icc) {
  return icc && icc->dwSize == sizeof(INITCOMMONCONTROLSEX) ? TRUE : FALSE;
}
