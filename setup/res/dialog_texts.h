/*
 * The texts of setup's dialogs in one language; the layouts are shared (dialogs.cpp).
 */
#ifndef SETUP_RES_DIALOG_TEXTS_H
#define SETUP_RES_DIALOG_TEXTS_H

#include "w32/resources.h"

namespace setup::res {

// Carries one language's wording for setup's dialogs as a flat record: a Windows language id
// followed by 52 C strings, handed by reference to RegisterDialogs. The language tables fill it by
// position, so the member order is a contract with them: inserting, removing or moving a member
// means editing the tables at the same place. Since the strings share one type, two swapped texts
// still compile. A table that stops short leaves its last pointers null. The record owns no text;
// the tables point it at string literals.
struct DialogTexts {
  // As in any Windows language id, the low ten bits are the primary language and the bits above
  // them the sublanguage: 0x0816 is primary 0x16 with sublanguage 2.
  LANGID language;
  // welcome_template holds four %s slots in two pairs, while the other welcome texts hold none. A
  // translation must keep all four, because the number of arguments cannot vary with the language
  // when the same formatting serves them all.
  const char *welcome_caption, *welcome_template, *welcome_exit_programs, *welcome_click,
      *welcome_warning, *welcome_copying;
  const char *license_caption, *license_question, *license_fixed;
  // destination_install and destination_cancel hold one %s each; the rest of this group is plain
  // text. The label in browse is quoted by destination_browse_hint and again by disk_elsewhere, so
  // renaming the button means editing three texts.
  const char *destination_caption, *destination_install, *destination_click_next,
      *destination_browse_hint, *destination_cancel, *destination_group, *browse;
  // complete_remove_disks tells the user to click a finish button whose label has no member here,
  // so its wording has to agree with a label set outside this table.
  const char *complete_caption, *complete_finished, *complete_restart, *complete_yes, *complete_no,
      *complete_remove_disks;
  // welcome_click and destination_cancel quote the label in cancel, so the three must change
  // together.
  const char *copy_from, *copy_to, *cancel;
  // exit_choose names both buttons in running text, without the ampersands that exit_resume and
  // exit_exit carry. exit_exit has the same words as exit_caption plus its access key.
  const char *exit_caption, *exit_not_complete, *exit_later, *exit_choose, *exit_resume, *exit_exit;
  // An ampersand makes the next letter the control's access key, so the letters marked in this
  // group should differ within a language; English uses P, D, V and N. A literal ampersand in a
  // label has to be doubled.
  const char *chooser_caption, *chooser_prompt, *chooser_path, *chooser_directory, *chooser_drives,
      *chooser_network, *ok;
  // disk_insert, disk_label and disk_if_files read on as one message. The space ending disk_insert
  // and the one starting disk_if_files separate the pieces, so trimming them would run words
  // together.
  const char *disk_caption, *disk_insert, *disk_label, *disk_if_files, *disk_elsewhere, *disk_path;
  const char* icons_text;
  const char *uninstall_caption, *uninstall_text, *uninstall_done;
  // uninstall_complete_caption nearly repeats uninstall_done, but they are separate members and
  // both need a text.
  const char *uninstall_complete_caption, *uninstall_finished, *uninstall_restart,
      *uninstall_click_finish;
};

// A const object at namespace scope has internal linkage unless it was first declared extern. The
// table's source file therefore has to include this header, or its definition would be private to
// that file and users would fail to link.
extern const DialogTexts kEnglishDialogs;
extern const DialogTexts kGermanDialogs;
extern const DialogTexts kTraditionalChineseDialogs;
extern const DialogTexts kFrenchDialogs;
extern const DialogTexts kJapaneseDialogs;
// Brazil (0x0416) and Portugal (0x0816) share primary language 0x16, so choosing between these two
// tables takes the whole id, not just its low ten bits.
extern const DialogTexts kBrazilianDialogs;
extern const DialogTexts kPortugueseDialogs;
extern const DialogTexts kMexicanSpanishDialogs;

// Takes one table per call, so each further language needs a call of its own. The tables above and
// their literals have static storage, so pointers into them stay valid until the program ends; a
// DialogTexts built as a local variable would not give that guarantee.
void RegisterDialogs(const DialogTexts& t);

}  // namespace setup::res

#endif
