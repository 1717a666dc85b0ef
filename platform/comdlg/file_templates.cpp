/*
 * The standard templates of the file dialogs, with the platform's control ids (dlgs.h), so a
 * program's own template for either style can stand in for them and keep working.
 *
 * Old style: file name box and file list on the left, the folder chain and list on the right,
 * file types and drives below them, OK, Cancel, Help, Network and Read only at the side.
 * Explorer style: a "Look in" box over one list of folders and files, the file name and type
 * below it.
 */
#include <map>
#include <mutex>
#include <tuple>

#include "comdlg/file_dialog.h"
#include "w32/dlgs.h"
#include "w32/user.h"
#include "user/internal.h"
#include "w32/resources.h"

namespace w32::comdlg {
namespace {

using namespace w32::dlg;

std::vector<uint8_t> build_old(bool save) {
  Template t;
  t.caption = save ? w32::text::tr("Save As") : w32::text::tr("Open");
  t.style = DS_MODALFRAME | DS_SETFONT | DS_3DLOOK | WS_POPUP | WS_CAPTION | WS_SYSMENU;
  t.cx = 280;
  t.cy = 134;
  t.items = {
      ltext(save ? w32::text::tr("File &name:") : w32::text::tr("File &name:"), stc3, 6, 6, 90, 9),
      edit_text(edt1, 6, 16, 90, 12, ES_AUTOHSCROLL | ES_OEMCONVERT),
      list_box(lst1, 6, 32, 90, 68,
               LBS_SORT | LBS_HASSTRINGS | LBS_DISABLENOSCROLL | WS_VSCROLL | WS_TABSTOP),
      ltext(w32::text::tr("&Folders:"), static_cast<WORD>(-1), 110, 6, 96, 9),
      ltext("", stc1, 110, 18, 96, 9, SS_NOPREFIX | SS_LEFTNOWORDWRAP),
      list_box(lst2, 110, 32, 96, 68,
               LBS_HASSTRINGS | LBS_DISABLENOSCROLL | WS_VSCROLL | WS_TABSTOP),
      ltext(save ? w32::text::tr("Save file as &type:") : w32::text::tr("List files of &type:"),
            stc2, 6, 104, 90, 9),
      combo_box(cmb1, 6, 114, 90, 60, CBS_DROPDOWNLIST | WS_VSCROLL | WS_BORDER),
      ltext(w32::text::tr("Dri&ves:"), stc4, 110, 104, 96, 9),
      combo_box(cmb2, 110, 114, 96, 68, CBS_DROPDOWNLIST | WS_VSCROLL | WS_BORDER),
      def_push_button(w32::text::tr("OK"), IDOK, 222, 6, 50, 14, WS_GROUP),
      push_button(w32::text::tr("Cancel"), IDCANCEL, 222, 24, 50, 14, WS_GROUP),
      push_button(w32::text::tr("&Help"), pshHelp, 222, 46, 50, 14, WS_GROUP),
      auto_check_box(w32::text::tr("&Read only"), chx1, 208, 68, 68, 12, WS_GROUP),
      push_button(w32::text::tr("Net&work..."), psh14, 214, 114, 60, 14, WS_GROUP),
  };
  return t.build();
}

// The label column is wide enough for the longest label of any language the platform speaks.
std::vector<uint8_t> build_explorer(bool save) {
  Template t;
  t.caption = save ? w32::text::tr("Save As") : w32::text::tr("Open");
  t.style = DS_MODALFRAME | DS_SETFONT | DS_3DLOOK | WS_POPUP | WS_CAPTION | WS_SYSMENU;
  t.cx = 280;
  t.cy = 164;
  t.items = {
      ltext(save ? w32::text::tr("Save &in:") : w32::text::tr("Look &in:"), static_cast<WORD>(-1),
            7, 7, 62, 8),
      combo_box(cmb2, 72, 5, 138, 150, CBS_DROPDOWNLIST | WS_VSCROLL),
      push_button(w32::text::tr("&Up"), kUpButton, 216, 4, 34, 14),
      list_box(lst1, 7, 22, 266, 88,
               LBS_NOINTEGRALHEIGHT | LBS_HASSTRINGS | WS_VSCROLL | WS_TABSTOP),
      ltext(w32::text::tr("File &name:"), stc3, 7, 119, 68, 8),
      edit_text(edt1, 78, 117, 134, 12, ES_AUTOHSCROLL),
      ltext(save ? w32::text::tr("Save as &type:") : w32::text::tr("Files of &type:"), stc2, 7, 137,
            68, 8),
      combo_box(cmb1, 78, 135, 134, 100, CBS_DROPDOWNLIST | WS_VSCROLL),
      auto_check_box(w32::text::tr("Open as &read-only"), chx1, 78, 151, 134, 10),
      def_push_button(save ? w32::text::tr("&Save") : w32::text::tr("&Open"), IDOK, 222, 117, 50,
                      14, WS_GROUP),
      push_button(w32::text::tr("Cancel"), IDCANCEL, 222, 135, 50, 14),
      push_button(w32::text::tr("&Help"), pshHelp, 222, 151, 50, 14),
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

// The templates carry the texts of the machine's language: one built per language and kind,
// kept for the process (a dialog may still be showing one while another language is chosen).
const DLGTEMPLATE* cached(bool explorer, bool save) {
  static std::mutex mu;
  static std::map<std::tuple<LANGID, bool, bool>, std::vector<uint8_t>> built;
  std::lock_guard<std::mutex> g(mu);
  const auto key = std::make_tuple(w32::res::machine_language(), explorer, save);
  auto it = built.find(key);
  if (it == built.end())
    it = built.emplace(key, explorer ? build_explorer(save) : build_old(save)).first;
  return as_template(it->second);
}

const DLGTEMPLATE* old_style_template(bool save) {
  return cached(false, save);
}

const DLGTEMPLATE* explorer_template(bool save) {
  return cached(true, save);
}

const DLGTEMPLATE* empty_child_template() {
  static const std::vector<uint8_t> empty = build_empty_child();
  return as_template(empty);
}

}  // namespace w32::comdlg
