/*
 * Registering lumora's resources; see register_resources.h.
 */
#include "res/register_resources.h"

#include "mail/compress_progress_dlg.h"
#include "res/accelerators.h"
#include "res/dialog_layouts.h"
#include "res/main_menu.h"
#include "res/pictures.h"
#include "res/string_tables.h"
#include "res/viewer_menu.h"
#include "shell/resource_ids.h"
#include "w32/resources.h"
#include "w32/user_draw.h"

namespace lumora::res {

// Hands the program's strings, accelerators, toolbar, pictures, menus and dialogs to the resource
// registry through one entry point. String tables and dialog texts are listed separately, so a
// language that has both must be added to both lists.
const StringTable* const* all_string_tables(size_t& count) {
  // Static storage keeps the returned pointer valid after the function returns; the array holds
  // addresses, not copies of the tables.
  static const StringTable* const kAll[] = {&kEnglishStrings,
                                            &kTraditionalChineseStrings,
                                            &kSimplifiedChineseStrings,
                                            &kGermanStrings,
                                            &kFrenchStrings,
                                            &kJapaneseStrings,
                                            &kBrazilianStrings,
                                            &kPortugueseStrings,
                                            &kMexicanSpanishStrings};
  count = sizeof kAll / sizeof kAll[0];
  return kAll;
}

}  // namespace lumora::res

void RegisterLumoraResources() {
  using namespace lumora::res;
  size_t tables = 0;
  const StringTable* const* all = all_string_tables(tables);
  for (size_t i = 0; i < tables; ++i)
    w32::res::register_strings(nullptr, all[i]->language, all[i]->entries, all[i]->count);
  // The size is in bytes, hence the entry count times the size of one ACCEL.
  w32::res::register_data(nullptr, RT_ACCELERATOR, IDR_MAINFRAME, 0x0409, kAccelerators,
                          kAcceleratorCount * sizeof(ACCEL));
  w32::res::register_data(nullptr, RT_TOOLBAR, IDR_TOOLBAR, 0x0409, &kToolbarResource,
                          sizeof kToolbarResource);
  // The picture arrays are declared without a bound, so sizeof cannot measure them here and their
  // sizes come from companion constants.
  w32::gdi::register_resource_bitmap(nullptr, IDB_TOOLBAR_NORMAL, kToolbarNormalDib,
                                     kToolbarNormalDibSize);
  w32::gdi::register_resource_bitmap(nullptr, IDB_TOOLBAR_HOT, kToolbarHotDib, kToolbarHotDibSize);
  // The icon shares IDR_MAINFRAME with the accelerators and the main menu; the resource type keeps
  // them apart.
  w32::gdi::register_resource_icon(nullptr, IDR_MAINFRAME, kProgramIconImage,
                                   kProgramIconImageSize);
  RegisterMainMenu();
  RegisterViewerMenu();
  // The list holds pointers because a list of DialogTexts values would copy every string.
  for (const DialogTexts* d :
       {&kEnglishDialogs, &kGermanDialogs, &kFrenchDialogs, &kJapaneseDialogs, &kBrazilianDialogs,
        &kPortugueseDialogs, &kMexicanSpanishDialogs, &kTraditionalChineseDialogs})
    RegisterDialogs(*d);
  RegisterCompressProgressTemplate();
}
