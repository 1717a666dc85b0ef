/*
 * From a platform face name to an installed font file. The platform's own faces are mapped
 * explicitly onto fonts with the same metrics (fontconfig's own fallback would pick whatever
 * it likes for a name it does not know); other names are taken when fontconfig really has
 * that family, and otherwise fall back by pitch and family as the platform's mapper does.
 */
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <tuple>

#include "gdi/font_library.h"
#include "gdi/fonts.h"

namespace w32::gdi {

namespace {

std::string lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

constexpr const char* kSans = "Liberation Sans";
constexpr const char* kSerif = "Liberation Serif";
constexpr const char* kMono = "Liberation Mono";
constexpr const char* kUi = "DejaVu Sans";

const std::map<std::string, std::string>& aliases() {
  static const std::map<std::string, std::string> m = {
      {"arial", kSans},
      {"helvetica", kSans},
      {"times new roman", kSerif},
      {"times", kSerif},
      {"tms rmn", kSerif},
      {"courier new", kMono},
      {"courier", kMono},
      {"fixedsys", kMono},
      {"terminal", kMono},
      {"ms sans serif", kUi},
      {"microsoft sans serif", kUi},
      {"ms shell dlg", kUi},
      {"ms shell dlg 2", kUi},
      {"system", kUi},
      {"helv", kUi},
      {"tahoma", kUi},
      {"ms serif", kSerif},
  };
  return m;
}

std::string by_family(BYTE pitch_and_family) {
  switch (pitch_and_family & 0xF0) {
    case FF_ROMAN:
      return kSerif;
    case FF_SWISS:
      return kSans;
    case FF_MODERN:
      return kMono;
    default:
      return (pitch_and_family & 0x03) == FIXED_PITCH ? kMono : kUi;
  }
}

// fontconfig's functions, once fc_ready() said it is loaded.
const fonts::Library& fc() {
  return *fonts::library();
}

bool fc_ready() {
  static bool ok = [] {
    // fontconfig is loaded here, when the program first matches a font.
    if (fonts::library() == nullptr || fc().FcInit() != FcTrue) return false;
    // fontconfig's initial configuration is only released by FcFini; without it every
    // process that ever drew text ends with a leak report under the sanitizers.
    std::atexit([] { fc().FcFini(); });
    return true;
  }();
  return ok;
}

// Whether fontconfig has this exact family (not a substitute for it).
bool installed(const std::string& family) {
  if (!fc_ready()) return false;
  FcPattern* pat = fc().FcNameParse(reinterpret_cast<const FcChar8*>(""));
  fc().FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcObjectSet* os = fc().FcObjectSetBuild(FC_FAMILY, nullptr);
  FcFontSet* set = fc().FcFontList(nullptr, pat, os);
  bool found = set && set->nfont > 0;
  if (set) fc().FcFontSetDestroy(set);
  fc().FcObjectSetDestroy(os);
  fc().FcPatternDestroy(pat);
  return found;
}

int family_bits_of(const std::string& family) {
  if (family == kSerif || lower(family).find("serif") != std::string::npos) {
    if (lower(family).find("sans") == std::string::npos) return FF_ROMAN;
  }
  if (family == kMono || lower(family).find("mono") != std::string::npos) return FF_MODERN;
  return FF_SWISS;
}

}  // namespace

std::string family_for(const std::string& face, BYTE pitch_and_family) {
  std::string key = lower(face);
  while (!key.empty() && key.back() == ' ') key.pop_back();
  if (key.empty()) return by_family(pitch_and_family);
  auto it = aliases().find(key);
  if (it != aliases().end()) return it->second;
  static std::map<std::string, bool> known;  // under the gdi lock
  auto k = known.find(key);
  if (k == known.end()) k = known.emplace(key, installed(face)).first;
  return k->second ? face : by_family(pitch_and_family);
}

FontFile match_font(const std::string& family, bool bold, bool italic) {
  static std::map<std::tuple<std::string, bool, bool>, FontFile> cache;  // under the gdi lock
  auto key = std::make_tuple(family, bold, italic);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;

  FontFile f;
  f.family = family;
  f.family_bits = family_bits_of(family);
  if (fc_ready()) {
    FcPattern* pat = fc().FcPatternCreate();
    fc().FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    fc().FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    fc().FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    fc().FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    fc().FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    fc().FcDefaultSubstitute(pat);
    FcResult result;
    FcPattern* match = fc().FcFontMatch(nullptr, pat, &result);
    if (match) {
      FcChar8* file = nullptr;
      int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN, spacing = FC_PROPORTIONAL;
      if (fc().FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
        f.path = reinterpret_cast<const char*>(file);
      fc().FcPatternGetInteger(match, FC_INDEX, 0, &index);
      fc().FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
      fc().FcPatternGetInteger(match, FC_SLANT, 0, &slant);
      fc().FcPatternGetInteger(match, FC_SPACING, 0, &spacing);
      f.index = index;
      f.embolden = bold && weight < FC_WEIGHT_DEMIBOLD;
      f.oblique = italic && slant == FC_SLANT_ROMAN;
      f.fixed = spacing == FC_MONO;
      fc().FcPatternDestroy(match);
    }
    fc().FcPatternDestroy(pat);
  }
  if (f.path.empty()) {
    // No fontconfig answer at all: the UI font's usual place, so text still shows.
    f.path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    f.embolden = bold;
    f.oblique = italic;
  }
  cache[key] = f;
  return f;
}

FontFile fallback_font(char32_t c) {
  static std::map<char32_t, FontFile> cache;  // under the gdi lock
  auto it = cache.find(c);
  if (it != cache.end()) return it->second;
  FontFile f;
  if (fc_ready()) {
    FcPattern* pat = fc().FcPatternCreate();
    FcCharSet* set = fc().FcCharSetCreate();
    fc().FcCharSetAddChar(set, static_cast<FcChar32>(c));
    fc().FcPatternAddCharSet(pat, FC_CHARSET, set);
    fc().FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    fc().FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    fc().FcDefaultSubstitute(pat);
    FcResult result;
    FcPattern* match = fc().FcFontMatch(nullptr, pat, &result);
    if (match) {
      FcCharSet* has = nullptr;
      FcChar8* file = nullptr;
      // fontconfig always answers something; only a font that has the character will do.
      if (fc().FcPatternGetCharSet(match, FC_CHARSET, 0, &has) == FcResultMatch && has &&
          fc().FcCharSetHasChar(has, static_cast<FcChar32>(c)) &&
          fc().FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
        f.path = reinterpret_cast<const char*>(file);
        fc().FcPatternGetInteger(match, FC_INDEX, 0, &f.index);
      }
      fc().FcPatternDestroy(match);
    }
    fc().FcCharSetDestroy(set);
    fc().FcPatternDestroy(pat);
  }
  cache[c] = f;
  return f;
}

}  // namespace w32::gdi
