/*
 * The platform's own texts in the machine's language: the buttons of message boxes, the file
 * dialogs, the wizard buttons, the capture driver's dialogs and the help viewer. A text is
 * looked up by its English form, which is also what a language without the text shows.
 */
#ifndef W32_USER_TEXTS_PLATFORM_TEXTS_H
#define W32_USER_TEXTS_PLATFORM_TEXTS_H

#include <cstddef>
#include <string>
#include <vector>

#include "w32/types.h"
#include "w32/test_seam.h"

namespace w32::text {

struct Translation {
  const char* english;
  const char* text;
};

struct LanguageTexts {
  LANGID language;
  const Translation* entries;
  size_t count;
};

// The tables, one per language (texts_<language>.cpp); English has none, it is the key.
extern const LanguageTexts kGermanTexts, kFrenchTexts, kJapaneseTexts, kTraditionalChineseTexts,
    kSimplifiedChineseTexts, kBrazilianTexts, kPortugueseTexts, kMexicanSpanishTexts;

// Every language's table.
const std::vector<LanguageTexts>& languages();

// The English text in the machine's language.
W32_TEST_SEAM const char* tr(const char* english);
// The same for one language.
W32_TEST_SEAM const char* tr(const char* english, LANGID language);

// Every English text the platform translates.
const std::vector<const char*>& english_texts();

// A translated text with "%s" replaced by a value (never used as a format string).
std::string tr_with(const char* english, const std::string& value);

}  // namespace w32::text

#endif
