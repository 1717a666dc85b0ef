/*
 * The dialog manager's own view of a dialog: the template as read from the platform's
 * in-memory form, and the state the manager keeps for every dialog window (its font and base
 * units, the default button, the saved focus, the end of a modal run). Shared by the dialog
 * files, the message box and the common dialogs.
 */
#ifndef W32_USER_DIALOG_INTERNAL_H
#define W32_USER_DIALOG_INTERNAL_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "w32/user.h"

namespace w32::dialog {

struct ItemTemplate {
  DWORD style = 0, ex_style = 0, help_id = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  DWORD id = 0;
  std::string cls;  // a class name; predefined classes by their names ("Button", ...)
  std::string text;
  int text_ordinal = -1;           // a resource id instead of a text
  const void* creation = nullptr;  // the creation data with its leading size WORD, or null
};

struct DialogTemplate {
  bool extended = false;
  DWORD style = 0, ex_style = 0, help_id = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  std::string menu;
  int menu_ordinal = -1;
  std::string cls;
  int cls_ordinal = -1;
  std::string caption;
  bool has_font = false;
  WORD point_size = 0, weight = 400;
  BYTE italic = 0, charset = 1;
  std::string face;
  std::vector<ItemTemplate> items;
};

// The atom of a predefined control class in a template (0x80 "Button" ... 0x85 "ComboBox"), or 0.
int predefined_atom_of(const std::string& cls);
// Reads a DLGTEMPLATE or DLGTEMPLATEEX with its items. False for a malformed template.
bool read_template(const void* data, DialogTemplate& out);

struct DialogInfo {
  HFONT font = nullptr;
  bool own_font = false;
  int base_x = 8, base_y = 16;   // dialog base units of the dialog's font
  WORD def_id = 0;               // the dialog's default push button (DM_SETDEFID)
  HWND shown_default = nullptr;  // the push button drawn as the default right now
  HWND saved_focus = nullptr;
  HMENU menu = nullptr;  // a menu the template brought, destroyed with the dialog
  bool modal = false;
  bool ended = false;
  INT_PTR result = 0;
  HWND disabled_owner = nullptr;  // re-enabled by EndDialog
};

// The manager's record of a dialog window, or null for any other window.
std::shared_ptr<DialogInfo> info_of(HWND dlg);
// Creates a dialog from a template; `modal` dialogs are always shown at the end.
HWND create_dialog(HINSTANCE instance, const void* tmpl, HWND owner, DLGPROC proc, LPARAM param,
                   bool modal);
// Runs a modal dialog created by create_dialog to its end; returns its result (-1 on failure).
INT_PTR run_modal(HWND dlg);

// The dialog's direct children in dialog order (the order of the template), descending into
// child dialogs that are control parents.
std::vector<HWND> dialog_order(HWND dlg);
// Base units of a font: average character width and height.
void base_units(HFONT font, int* x, int* y);
// The dialog font of a template ("MS Sans Serif" 8 unless it says otherwise).
HFONT create_dialog_font(const DialogTemplate& t);
// Focus to a dialog control as the dialog manager gives it (selecting an edit's text).
void set_dialog_focus(HWND dlg, HWND control);
// The top-level dialog a control belongs to (through child dialogs), or null.
HWND dialog_of(HWND control);

// Keeps the bytes of a resource our code registered, for the life of the process.
const std::vector<uint8_t>& keep_resource_bytes(std::vector<uint8_t> bytes);

// Texts of templates are UTF-16; the A functions' bytes map to and from them one to one
// (units above 0xFF come back as UTF-8).
std::string from_utf16(const uint16_t* s, size_t n);
void append_utf16(std::vector<uint8_t>& out, const std::string& s);

}  // namespace w32::dialog

#endif
