/*
 * The platform's built-in window classes: the standard controls, the dialog class "#32770",
 * the pop-up menu class "#32768", and the classes the libraries above the window manager (the
 * common controls) add through their registrars. They are registered the first time any class
 * is looked up, so every process has them without asking.
 */
#include <mutex>
#include <vector>

#include "user/classes.h"
#include "user/controls/control_classes.h"
#include "user/controls/scroll_bars.h"
#include "user/internal.h"
#include "user/menu_internal.h"
#include "w32/user.h"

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

// Filled at library start, before any thread looks a class up; read once after that.
std::vector<void (*)()>& registrars() {
  static auto* list = new std::vector<void (*)()>;
  return *list;
}
}  // namespace

void add_class_registrar(void (*registrar)()) {
  registrars().push_back(registrar);
}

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
    for (auto* registrar : registrars()) registrar();
  });
}

}  // namespace w32::user
