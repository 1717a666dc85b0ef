/*
 * setup in each of the product's languages: every text of the English tables in every table
 * with its placeholders and line breaks, and every dialog showing its texts whole.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "res/dialog_texts.h"
#include "res/register_resources.h"
#include "res/resource_ids.h"
#include "res/string_tables.h"
#include "w32/machine.h"
#include "w32/user.h"
#include "w32/user_dialogs.h"
#include "w32/wm.h"
#include "w32test/dialog_fit.h"
#include "w32test/fresh_machine.h"

namespace {

// Resumes one character past each hit, so overlapping matches would count too ("aa" is found twice
// in "aaa"). The markers searched for here, "%s", "\r\n" and "&", cannot overlap themselves, so
// for them this is the plain number of occurrences.
size_t count(const std::string& s, const std::string& what) {
  size_t n = 0;
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
  return n;
}

// English has to stay first: the test takes entry 0 as the reference for the others.
const std::vector<const setup::res::StringTable*> kTables = {
    &setup::res::kEnglishStrings,    &setup::res::kTraditionalChineseStrings,
    &setup::res::kGermanStrings,     &setup::res::kFrenchStrings,
    &setup::res::kJapaneseStrings,   &setup::res::kBrazilianStrings,
    &setup::res::kPortugueseStrings, &setup::res::kMexicanSpanishStrings};

// English comes first here too, since entry 0 is what the fields of each language are compared
// with.
const std::vector<const setup::res::DialogTexts*> kDialogTexts = {
    &setup::res::kEnglishDialogs,    &setup::res::kTraditionalChineseDialogs,
    &setup::res::kGermanDialogs,     &setup::res::kFrenchDialogs,
    &setup::res::kJapaneseDialogs,   &setup::res::kBrazilianDialogs,
    &setup::res::kPortugueseDialogs, &setup::res::kMexicanSpanishDialogs};

TEST(SetupLanguages, EveryTableHasEveryTextWithItsPlaceholders) {
  // Keyed by id, so the tables may list their texts in different orders.
  std::map<UINT, std::string> english;
  for (size_t i = 0; i < kTables[0]->count; ++i)
    english[kTables[0]->entries[i].id] = kTables[0]->entries[i].text;
  for (const auto* t : kTables) {
    std::map<UINT, std::string> table;
    for (size_t i = 0; i < t->count; ++i) table[t->entries[i].id] = t->entries[i].text;
    // Equal sizes together with the lookup of each English id below mean that a translation has no
    // extra ids either.
    EXPECT_EQ(table.size(), english.size()) << std::hex << t->language;
    for (const auto& [id, text] : english) {
      // Stops the test at a missing id, because table[id] in the next checks would quietly insert
      // an empty text.
      ASSERT_TRUE(table.count(id)) << std::hex << t->language << " lacks " << std::dec << id;
      EXPECT_EQ(count(table[id], "%s"), count(text, "%s")) << t->language << " " << id;
      EXPECT_EQ(count(table[id], "\r\n"), count(text, "\r\n")) << t->language << " " << id;
    }
    EXPECT_EQ(table[IDS_VENDOR_DRIVER], english[IDS_VENDOR_DRIVER]);  // a registry path
  }
  // The dialog texts, field by field: the same placeholders, and an accelerator where English
  // has one.
  const size_t fields = sizeof(setup::res::DialogTexts) / sizeof(const char*) - 1;
  for (const auto* d : kDialogTexts) {
    // Walks the struct as an array of pointers. This needs the texts to lie one after another from
    // welcome_caption on, with exactly one pointer's size ahead of them, which is the 1 taken off
    // in the field count.
    auto* en = reinterpret_cast<const char* const*>(&kDialogTexts[0]->welcome_caption);
    auto* tr = reinterpret_cast<const char* const*>(&d->welcome_caption);
    for (size_t i = 0; i < fields; ++i) {
      // Each field becomes a std::string, so a text a dialog does not have must be "" and not
      // null.
      const std::string e = en[i], t = tr[i];
      EXPECT_EQ(count(t, "%s"), count(e, "%s")) << std::hex << d->language << " field " << i;
      EXPECT_EQ(count(t, "&") > 0, count(e, "&") > 0) << std::hex << d->language << ": " << t;
      EXPECT_EQ(t.empty(), e.empty()) << std::hex << d->language << " field " << i;
    }
  }
}

// TRUE for WM_INITDIALOG leaves the initial focus to the system; FALSE for the rest leaves them to
// default handling. The installer's own page procedures do not run here.
INT_PTR CALLBACK QuietDialogProc(HWND, UINT m, WPARAM, LPARAM) {
  return m == WM_INITDIALOG;
}

class SetupLanguagesTest : public w32test::MachineTest {};

TEST_F(SetupLanguagesTest, EveryDialogFitsItsTextsInEveryLanguage) {
  RegisterSetupResources();
  const UINT dialogs[] = {IDD_WELCOME, IDD_LICENSE,   IDD_DESTINATION,       IDD_COMPLETE,
                          IDD_COPY,    IDD_EXIT,      IDD_CHOOSE_DIRECTORY,  IDD_NEXT_DISK,
                          IDD_ICONS,   IDD_UNINSTALL, IDD_UNINSTALL_COMPLETE};
  // The wizard's pages are child dialogs: they get a window to live in, as the sheet is.
  HWND host = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr,
                              nullptr, nullptr, nullptr);
  // Gathered over the whole walk under keys of language and dialog id, so one failure lists all
  // the clipped controls at once.
  std::map<std::string, std::vector<std::string>> clipped;
  for (const char* tag : {"en", "zh-TW", "de", "fr", "ja", "pt-BR", "pt-PT", "es-MX"}) {
    // Set before the dialogs are created, so that each is built under this language.
    w32::machine::set_setting("machine", "language", tag);
    for (UINT id : dialogs) {
      HWND d = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(id), host, QuietDialogProc, 0);
      ASSERT_NE(d, nullptr) << tag << " dialog " << id;
      ShowWindow(d, SW_SHOW);
      // Handles the messages that showing the dialog left waiting before its controls are
      // measured.
      w32::wm::pump();
      for (const std::string& c : w32test::clipped_controls(d))
        clipped[std::string(tag) + " " + std::to_string(id)].push_back(c);
      DestroyWindow(d);
    }
  }
  DestroyWindow(host);
  EXPECT_TRUE(clipped.empty()) << testing::PrintToString(clipped);
}

}  // namespace
