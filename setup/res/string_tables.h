/*
 * setup's string tables, one per language.
 */
#ifndef SETUP_RES_STRING_TABLES_H
#define SETUP_RES_STRING_TABLES_H

#include <cstddef>

#include "w32/resources.h"

namespace setup::res {

// Ties a language to its entries so that one loop can register all tables. It holds just a
// pointer, so the array must outlive it.
struct StringTable {
  LANGID language;
  const w32::res::StringEntry* entries;
  size_t count;
};

// Without extern, a const at namespace scope would be private to its file.
extern const StringTable kEnglishStrings;
extern const StringTable kGermanStrings;
extern const StringTable kTraditionalChineseStrings;
extern const StringTable kFrenchStrings;
extern const StringTable kJapaneseStrings;
extern const StringTable kBrazilianStrings;
extern const StringTable kPortugueseStrings;
extern const StringTable kMexicanSpanishStrings;

}  // namespace setup::res

#endif
