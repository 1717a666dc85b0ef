/*
 * The platform's built-in window classes: the standard controls, the dialog class "#32770",
 * the pop-up menu class "#32768" and the common controls this library implements. They are
 * registered the first time any class is looked up, so every process has them without asking.
 */
#include <mutex>

#include "user/controls/scroll_bars.h"
#include "user/window_manager.h"
#include "w32/user.h"

namespace w32::controls {
void register_button_class();
void register_static_class();
void register_edit_class();
void register_listbox_classes();
void register_combobox_class();
}  // namespace w32::controls
namespace w32::menus {
void register_menu_class();
}
namespace w32::comctl {
void register_updown_class();
}
namespace w32::comctl::toolbar {
void register_class();
}
namespace w32::comctl::tooltips {
void register_class();
}
namespace w32::comctl::rebar {
void register_class();
}
namespace w32::comctl::status_bar {
void register_class();
}
namespace w32::comctl::trackbar {
void register_class();
}

namespace w32::user {

namespace {
void register_dialog_class() {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.style = CS_DBLCLKS | CS_SAVEBITS | CS_GLOBALCLASS;
  wc.lpfnWndProc = DefDlgProcA;
  wc.cbWndExtra = DLGWINDOWEXTRA;
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.lpszClassName = "#32770";
  register_system_class(wc);
}
}  // namespace

void ensure_builtin_classes() {
  static std::once_flag once;
  std::call_once(once, [] {
    w32::controls::register_button_class();
    w32::controls::register_static_class();
    w32::controls::register_edit_class();
    w32::controls::register_listbox_classes();
    w32::controls::register_combobox_class();
    w32::controls::register_scroll_bar_class();
    register_dialog_class();
    w32::menus::register_menu_class();
    w32::comctl::register_updown_class();
    w32::comctl::toolbar::register_class();
    w32::comctl::tooltips::register_class();
    w32::comctl::rebar::register_class();
    w32::comctl::status_bar::register_class();
    w32::comctl::trackbar::register_class();
  });
}

}  // namespace w32::user
