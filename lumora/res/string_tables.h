/*
 * The string tables of lumora, one per language, each defined in a file of its own.
 */
#ifndef LUMORA_RES_STRING_TABLES_H
#define LUMORA_RES_STRING_TABLES_H

#include <cstddef>

#include "w32/resources.h"

namespace lumora::res {

struct StringTable {
  LANGID language;
  const w32::res::StringEntry* entries;
  size_t count;
};

extern const StringTable kEnglishStrings;
extern const StringTable kGermanStrings;
extern const StringTable kFrenchStrings;
extern const StringTable kJapaneseStrings;
extern const StringTable kTraditionalChineseStrings;
extern const StringTable kSimplifiedChineseStrings;
extern const StringTable kBrazilianStrings;
extern const StringTable kPortugueseStrings;
extern const StringTable kMexicanSpanishStrings;

// Every table, English first.
const StringTable* const* all_string_tables(size_t& count);

}  // namespace lumora::res

#endif
