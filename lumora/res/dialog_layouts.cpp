/*
 * The layouts of lumora's dialog templates; see dialog_layouts.h.
 */
#include "res/dialog_layouts.h"

#include "capture/capture_setting_dlg.h"

#include "shell/resource_ids.h"
#include "w32/dlgs.h"
#include "w32/user.h"
#include "w32/user_controls.h"

namespace lumora::res {

using namespace w32::dlg;

namespace {
// Builds dialog templates from translated texts and registers them under fixed ids. Each builder
// is a pure function from a struct of texts to a template, and RegisterDialogs runs them for one
// language at a time. Positions are in dialog units, and the order of the items is also the tab
// order. kStatic, 65535 as a WORD, is the shared id of controls that need no lookup of their own.
constexpr WORD kStatic = static_cast<WORD>(-1);
}

Template AboutTemplate(const AboutTexts& t) {
  Template d;
  d.caption = t.caption;
  d.font_face = "Arial";
  d.cx = 163;
  d.cy = 65;
  // The labels with an id of their own start empty, to be filled by that id; SS_NOPREFIX shows an
  // ampersand in them as it is. Text and button end at 40 + 116 = 110 + 46 = 156, which leaves the
  // left margin of 7 on the right of 163 too.
  d.items = {
      icon(IDR_MAINFRAME, kStatic, 7, 7),
      ltext("", IDC_ABOUT_CAPTION, 40, 8, 116, 8, SS_NOPREFIX),
      ltext(t.version, kStatic, 40, 20, 40, 8),
      ltext("", IDC_ABOUT_VERSION, 82, 20, 40, 8, SS_NOPREFIX),
      ltext(t.notice, kStatic, 40, 32, 116, 8),
      ltext("", IDC_ABOUT_NOTE, 7, 50, 90, 8),
      def_push_button(t.ok, IDOK, 110, 46, 46, 14, WS_GROUP),
  };
  return d;
}

Template ChooseFolderTemplate(const ChooseFolderTexts& t) {
  Template d;
  d.caption = t.caption;
  d.cx = 210;
  d.cy = 134;
  // The ids from stc1 to psh14 are the platform's standard ones for common dialogs, by which the
  // chooser finds its controls, so they cannot be renumbered freely. Note that stc1 is an edit
  // field here.
  d.items = {
      ltext(t.heading, kStatic, 6, 4, 188, 10),
      ltext(t.path, kStatic, 6, 18, 60, 8),
      edit_text(stc1, 6, 28, 130, 12, ES_AUTOHSCROLL),
      ltext(t.directory, kStatic, 6, 44, 60, 8),
      list_box(lst2, 6, 54, 130, 50, LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP),
      ltext(t.drives, kStatic, 6, 106, 60, 8),
      combo_box(cmb2, 6, 115, 130, 60, CBS_DROPDOWNLIST | WS_VSCROLL),
      def_push_button(t.ok, IDOK, 144, 28, 60, 14),
      push_button(t.cancel, IDCANCEL, 144, 46, 60, 14),
      push_button(t.network, psh14, 144, 64, 60, 14),
      // The standard controls the chooser keeps out of sight.
      control("", edt1, "Edit", ES_AUTOHSCROLL, 0, 0, 0, 0),
      control("", lst1, "ListBox", LBS_NOTIFY, 0, 0, 0, 0),
      control("", cmb1, "ComboBox", CBS_DROPDOWNLIST, 0, 0, 0, 0),
  };
  // Zero size alone would leave these controls visible to the dialog's keyboard handling; the flag
  // takes them out while their ids remain present.
  for (Item& it : d.items)
    if (it.id == edt1 || it.id == lst1 || it.id == cmb1) it.hidden = true;
  return d;
}

Template PreferenceTemplate(const PreferenceTexts& t) {
  Template d;
  d.caption = t.caption;
  d.cx = 200;
  d.cy = 94;
  // Each edit field starts 2 units above its label, so that their middles meet: 20 + 12 / 2 = 26
  // and 22 + 8 / 2 = 26. The second row repeats this 20 units lower.
  d.items = {
      group_box(t.group, kStatic, 7, 7, 186, 58),
      ltext(t.avi, kStatic, 15, 22, 75, 8),
      edit_text(IDC_AVI_NAME, 92, 20, 94, 12, ES_AUTOHSCROLL),
      ltext(t.bmp, kStatic, 15, 42, 75, 8),
      edit_text(IDC_BMP_NAME, 92, 40, 94, 12, ES_AUTOHSCROLL),
      def_push_button(t.ok, IDOK, 40, 72, 50, 14),
      push_button(t.cancel, IDCANCEL, 110, 72, 50, 14),
  };
  return d;
}

Template EnhanceSnapshotTemplate(const EnhanceSnapshotTexts& t) {
  Template d;
  d.caption = t.caption;
  d.cx = 258;
  d.cy = 126;
  Item ok = def_push_button(t.ok, IDOK, 8, 106, 50, 14);
  // Set before the item goes into the list below, which takes a copy.
  ok.hidden = true;
  // WS_GROUP on the first radio button only keeps both in one group, so choosing one clears the
  // other. The two start buttons share a text and differ by id. Labels end 2 units before their
  // fields, as 20 + 66 = 86 against 88, so a longer translation needs the columns moved.
  d.items = {
      auto_radio_button(t.after, IDC_SNAP_AFTER, 8, 8, 108, 10, WS_GROUP),
      edit_text(IDC_DELAY, 120, 7, 30, 12, ES_AUTOHSCROLL),
      ltext(t.seconds, IDC_DELAY_UNIT, 154, 9, 20, 8),
      push_button(t.start, IDC_START_SINGLE, 198, 6, 54, 14),
      auto_radio_button(t.every, IDC_SNAP_EVERY, 8, 28, 108, 10),
      edit_text(IDC_INTERVAL, 120, 27, 30, 12, ES_AUTOHSCROLL),
      ltext(t.seconds, IDC_INTERVAL_UNIT, 154, 29, 20, 8),
      // Label columns wide enough for the longest of the product's languages.
      ltext(t.save_to, kStatic, 20, 48, 66, 8),
      edit_text(IDC_FOLDER, 88, 46, 104, 12, ES_AUTOHSCROLL),
      push_button(t.browse, IDC_BROWSE, 198, 45, 54, 14),
      ltext(t.total, kStatic, 20, 66, 66, 8),
      edit_text(IDC_TOTAL, 88, 64, 30, 12, ES_AUTOHSCROLL),
      ltext(t.save_as, kStatic, 122, 66, 62, 8),
      combo_box(IDC_FORMAT, 186, 64, 50, 60, CBS_DROPDOWN | WS_TABSTOP),
      push_button(t.start, IDC_START_SERIES, 60, 86, 54, 14),
      push_button(t.stop, IDC_STOP_SERIES, 120, 86, 54, 14),
      ok,
      push_button(t.quit, IDCANCEL, 198, 106, 54, 14),
  };
  return d;
}

// Call it once for each language: the ids repeat, and texts.language separates the entries. A new
// dialog needs its texts in DialogTexts and a line here.
void RegisterDialogs(const DialogTexts& texts) {
  register_template(nullptr, IDD_ABOUTBOX, AboutTemplate(texts.about), texts.language);
  register_template(nullptr, IDD_CHOOSE_FOLDER, ChooseFolderTemplate(texts.choose_folder),
                    texts.language);
  register_template(nullptr, IDD_PREFERENCE, PreferenceTemplate(texts.preference), texts.language);
  register_template(nullptr, IDD_ENHANCE_SNAPSHOT, EnhanceSnapshotTemplate(texts.enhance_snapshot),
                    texts.language);
  register_template(nullptr, IDD_CAPTURE_SETTING, CaptureSettingTemplate(texts.capture_setting),
                    texts.language);
}

}  // namespace lumora::res
