/*
 * The snapshot viewer's menu; see viewer_menu.h.
 */
#include "res/viewer_menu.h"

#include "shell/resource_ids.h"
#include "w32/user_menus.h"

// Builds the viewer's single File popup, with a separator setting delete apart from the save
// commands, and registers it under 0x0409, US English.
void RegisterViewerMenu() {
  using namespace w32::menu;
  Template t;
  t.items = {popup("File", {command("Save", ID_VIEWER_SAVE), command("Save As", ID_VIEWER_SAVE_AS),
                            separator(), command("delete", ID_VIEWER_DELETE)})};
  register_menu(nullptr, IDR_VIEWER_MENU, t, 0x0409);
}
