/*
 * Looking up the platform's texts; see platform_texts.h.
 */
#include "user/texts/platform_texts.h"

#include <cstring>

#include "w32/resources.h"

namespace w32::text {

// Turns an English text into the wording of a chosen language. tr() picks one table from
// languages() and scans it for the exact string, handing back the caller's own English pointer
// when nothing matches; tr_with() then fills in a value. The lists are local statics, built once
// on first use.
const std::vector<LanguageTexts>& languages() {
  static const std::vector<LanguageTexts> all = {
      kTraditionalChineseTexts, kSimplifiedChineseTexts, kGermanTexts,     kFrenchTexts,
      kJapaneseTexts,           kBrazilianTexts,         kPortugueseTexts, kMexicanSpanishTexts};
  return all;
}

const char* tr(const char* english, LANGID language) {
  const LanguageTexts* table = nullptr;
  for (const auto& l : languages())
    if (l.language == language) table = &l;
  // The low ten bits hold the primary language: 0x0C07 and 0x0407 both give 0x007. The first table
  // in list order wins, so Brazilian comes before Portuguese.
  if (!table)
    for (const auto& l : languages())
      if ((l.language & 0x3FF) == (language & 0x3FF)) {
        table = &l;
        break;
      }
  if (!table) return english;
  for (size_t i = 0; i < table->count; ++i)
    if (std::strcmp(table->entries[i].english, english) == 0) return table->entries[i].text;
  return english;
}

const char* tr(const char* english) {
  return tr(english, w32::res::machine_language());
}

std::string tr_with(const char* english, const std::string& value) {
  std::string out = tr(english);
  const size_t at = out.find("%s");
  // Only the first %s is replaced; a text without one comes back unchanged.
  if (at != std::string::npos) out.replace(at, 2, value);
  return out;
}

const std::vector<const char*>& english_texts() {
  // German has every text; the table test holds the others to the same list.
  static const std::vector<const char*> all = [] {
    std::vector<const char*> v;
    for (size_t i = 0; i < kGermanTexts.count; ++i) v.push_back(kGermanTexts.entries[i].english);
    return v;
  }();
  return all;
}

}  // namespace w32::text
