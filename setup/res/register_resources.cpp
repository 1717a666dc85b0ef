/*
 * Registering setup's resources; see register_resources.h. Done once per process.
 */
#include "res/register_resources.h"

#include "res/dialog_texts.h"
#include "res/pictures.h"
#include "res/string_tables.h"

// Registers the strings and dialogs of eight languages and then the pictures, all under a null
// module. The static flag makes later calls return at once.
void RegisterSetupResources() {
  static bool done = false;
  if (done) return;
  done = true;
  using namespace setup::res;
  // A new language needs an entry both here and in the dialog list below.
  for (const StringTable* t :
       {&kEnglishStrings, &kTraditionalChineseStrings, &kGermanStrings, &kFrenchStrings,
        &kJapaneseStrings, &kBrazilianStrings, &kPortugueseStrings, &kMexicanSpanishStrings})
    w32::res::register_strings(nullptr, t->language, t->entries, t->count);
  for (const DialogTexts* d :
       {&kEnglishDialogs, &kTraditionalChineseDialogs, &kGermanDialogs, &kFrenchDialogs,
        &kJapaneseDialogs, &kBrazilianDialogs, &kPortugueseDialogs, &kMexicanSpanishDialogs})
    RegisterDialogs(*d);
  RegisterPictures();
}
