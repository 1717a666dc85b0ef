/*
 * The main menu (resource 128). The frame never shows it, as lumora's commands come from the
 * toolbar and its pop-ups; it carries the framework's document commands and About.
 */
#include "res/main_menu.h"

#include "afx/afxwin.h"
#include "shell/resource_ids.h"
#include "w32/user_menus.h"

void RegisterMainMenu() {
  using namespace w32::menu;
  Template t;
  t.items = {popup("&File",
                   {command("&New\tCtrl+N", ID_FILE_NEW), command("&Open...\tCtrl+O", ID_FILE_OPEN),
                    separator(), command("Sen&d...", ID_FILE_SEND_MAIL), separator(),
                    command("E&xit", ID_APP_EXIT)}),
             popup("&Help", {command("&About Lumora...", ID_APP_ABOUT)})};
  register_menu(nullptr, IDR_MAINFRAME, t, 0x0409);
}
