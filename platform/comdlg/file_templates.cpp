/*
 * The standard templates of the file dialogs, with the platform's control ids (dlgs.h), so a
 * program's own template for either style can stand in for them and keep working.
 *
 * Old style: file name box and file list on the left, the folder chain and list on the right,
 * file types and drives below them, OK, Cancel, Help, Network and Read only at the side.
 * Explorer style: a "Look in" box over one list of folders and files, the file name and type
 * below it.
 */
#include "comdlg/file_dialog.h"
#include "w32/dlgs.h"
#include "w32/user.h"

namespace w32::comdlg {
namespace {

using namespace w32::dlg;

std::vector<uint8_t> build_old(bool save) {
  Template t;
  t.caption = save ? "Save As" : "Open";
  t.style = DS_MODALFRAME | DS_SETFONT | DS_3DLOOK | WS_POPUP | WS_CAPTION | WS_SYSMENU;
  t.cx = 280;
  t.cy = 134;
  t.items = {
      ltext(save ? "File &name:" : "File &name:", stc3, 6, 6, 90, 9),
      edit_text(edt1, 6, 16, 90, 12, ES_AUTOHSCROLL | ES_OEMCONVERT),
      list_box(lst1, 6, 32, 90, 68,
               LBS_SORT | LBS_HASSTRINGS | LBS_DISABLENOSCROLL | WS_VSCROLL | WS_TABSTOP),
      ltext("&Folders:", static_cast<WORD>(-1), 110, 6, 96, 9),
      ltext("", stc1, 110, 18, 96, 9, SS_NOPREFIX | SS_LEFTNOWORDWRAP),
      list_box(lst2, 110, 32, 96, 68,
               LBS_HASSTRINGS | LBS_DISABLENOSCROLL | WS_VSCROLL | WS_TABSTOP),
      ltext(save ? "Save file as &type:" : "List files of &type:", stc2, 6, 104, 90, 9),
      combo_box(cmb1, 6, 114, 90, 60, CBS_DROPDOWNLIST | WS_VSCROLL | WS_BORDER),
      ltext("Dri&ves:", stc4, 110, 104, 96, 9),
      combo_box(cmb2, 110, 114, 96, 68, CBS_DROPDOWNLIST | WS_VSCROLL | WS_BORDER),
      def_push_button("OK", IDOK, 222, 6, 50, 14, WS_GROUP),
      push_button("Cancel", IDCANCEL, 222, 24, 50, 14, WS_GROUP),
      push_button("&Help", pshHelp, 222, 46, 50, 14, WS_GROUP),
      auto_check_box("&Read only", chx1, 222, 68, 50, 12, WS_GROUP),
      push_button("Net&work...", psh14, 222, 114, 50, 14, WS_GROUP),
  };
  return t.build();
}

std::vector<uint8_t> build_explorer(bool save) {
  Template t;
  t.caption = save ? "Save As" : "Open";
  t.style = DS_MODALFRAME | DS_SETFONT | DS_3DLOOK | WS_POPUP | WS_CAPTION | WS_SYSMENU;
  t.cx = 280;
  t.cy = 164;
  t.items = {
      ltext(save ? "Save &in:" : "Look &in:", static_cast<WORD>(-1), 7, 7, 41, 8),
      combo_box(cmb2, 50, 5, 160, 150, CBS_DROPDOWNLIST | WS_VSCROLL),
      push_button("&Up", kUpButton, 216, 4, 34, 14),
      list_box(lst1, 7, 22, 266, 88,
               LBS_NOINTEGRALHEIGHT | LBS_HASSTRINGS | WS_VSCROLL | WS_TABSTOP),
      ltext("File &name:", stc3, 7, 119, 50, 8),
      edit_text(edt1, 62, 117, 150, 12, ES_AUTOHSCROLL),
      ltext(save ? "Save as &type:" : "Files of &type:", stc2, 7, 137, 50, 8),
      combo_box(cmb1, 62, 135, 150, 100, CBS_DROPDOWNLIST | WS_VSCROLL),
      auto_check_box("Open as &read-only", chx1, 62, 151, 100, 10),
      def_push_button(save ? "&Save" : "&Open", IDOK, 222, 117, 50, 14, WS_GROUP),
      push_button("Cancel", IDCANCEL, 222, 135, 50, 14),
      push_button("&Help", pshHelp, 222, 151, 50, 14),
  };
  return t.build();
}

std::vector<uint8_t> build_empty_child() {
  Template t;
  t.style = DS_CONTROL | DS_3DLOOK | DS_SETFONT | WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
  t.cx = 0;
  t.cy = 0;
  return t.build();
}

const DLGTEMPLATE* as_template(const std::vector<uint8_t>& bytes) {
  return reinterpret_cast<const DLGTEMPLATE*>(bytes.data());
}

}  // namespace

const DLGTEMPLATE* old_style_template(bool save) {
  static const std::vector<uint8_t> open = build_old(false), save_as = build_old(true);
  return as_template(save ? save_as : open);
}

const DLGTEMPLATE* explorer_template(bool save) {
  static const std::vector<uint8_t> open = build_explorer(false), save_as = build_explorer(true);
  return as_template(save ? save_as : open);
}

const DLGTEMPLATE* empty_child_template() {
  static const std::vector<uint8_t> empty = build_empty_child();
  return as_template(empty);
}

}  // namespace w32::comdlg
