/*
 * The platform in each of its languages: which language a machine and a host locale choose,
 * the platform's own texts complete in every language with their placeholders and distinct
 * accelerators, and its dialogs showing those texts unclipped and drawn with real glyphs.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "user/texts/platform_texts.h"
#include "w32/commdlg.h"
#include "w32/display.h"
#include "w32/gdi.h"
#include "w32/kernel.h"
#include "w32/machine.h"
#include "w32/resources.h"
#include "w32/user.h"
#include "w32/user_dialogs.h"
#include "w32test/dialog_fit.h"
#include "w32test/fresh_machine.h"
#include "w32test/responders.h"
#include "w32test/ui_input.h"

namespace {

using w32test::text_of;

// Sets or clears the host's locale variables for one test and puts them back after it.
class HostLocale {
 public:
  // A variable that is not set gets no entry in saved_, and the destructor takes a missing entry
  // to mean "unset it". A variable set to the empty string does get an entry, so the two states
  // stay apart.
  HostLocale() {
    for (const char* v : kVars)
      if (const char* value = std::getenv(v)) saved_[v] = value;
  }
  ~HostLocale() {
    for (const char* v : kVars) {
      auto it = saved_.find(v);
      if (it == saved_.end())
        unsetenv(v);
      else
        setenv(v, it->second.c_str(), 1);
    }
  }
  // The arguments follow the order of kVars, because values[i] is written to kVars[i]. A null
  // pointer removes the variable, so nothing from the real host or from the previous case shows
  // through.
  void set(const char* lc_all, const char* lc_messages, const char* lang) {
    const char* values[] = {lc_all, lc_messages, lang};
    for (int i = 0; i < 3; ++i) {
      if (values[i])
        setenv(kVars[i], values[i], 1);
      else
        unsetenv(kVars[i]);
    }
  }

 private:
  static constexpr const char* kVars[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  std::map<std::string, std::string> saved_;
};

class LanguagesTest : public w32test::MachineTest {};

// One process runs all the cases, so machine_language() must follow each change of the setting and
// of the environment without a restart.
TEST_F(LanguagesTest, TheMachineOrTheHostLocaleChoosesTheLanguage) {
  HostLocale host;
  // The wanted values show the fallbacks. "pt_PT" has its own entry, 0x0816, while "pt_AO" falls
  // to 0x0416, and "zh_HK" joins 0x0404 while "zh_SG" joins 0x0804. An encoding or an "@euro"
  // suffix does not affect the choice. "1031" is a language number in decimal, which is 0x0407.
  const struct {
    const char* machine;
    const char* lc_all;
    const char* lc_messages;
    const char* lang;
    LANGID want;
  } cases[] = {
      {"de", nullptr, nullptr, "fr_FR.UTF-8", 0x0407},  // the machine's own setting wins
      {"zh-TW", nullptr, nullptr, nullptr, 0x0404},
      {"auto", nullptr, nullptr, "ja_JP.UTF-8", 0x0411},
      {"auto", "pt_PT.UTF-8", "de_DE", "fr_FR", 0x0816},  // LC_ALL first
      {"auto", nullptr, "es_MX.UTF-8", "fr_FR", 0x080A},  // then LC_MESSAGES
      {"auto", nullptr, nullptr, "de_AT.UTF-8", 0x0407},  // another region: its language
      {"auto", nullptr, nullptr, "fr_CA", 0x040C},
      {"auto", nullptr, nullptr, "es_ES.UTF-8@euro", 0x080A},
      {"auto", nullptr, nullptr, "pt_AO", 0x0416},
      {"auto", nullptr, nullptr, "zh_HK.UTF-8", 0x0404},
      {"auto", nullptr, nullptr, "zh_SG", 0x0804},
      {"auto", nullptr, nullptr, "zh_CN.GB2312", 0x0804},
      {"auto", nullptr, nullptr, "C.UTF-8", 0x0409},
      {"auto", nullptr, nullptr, "POSIX", 0x0409},
      {"auto", nullptr, nullptr, nullptr, 0x0409},
      {"1031", nullptr, nullptr, nullptr, 0x0407},
  };
  for (const auto& c : cases) {
    w32::machine::set_setting("machine", "language", c.machine);
    host.set(c.lc_all, c.lc_messages, c.lang);
    EXPECT_EQ(w32::res::machine_language(), c.want)
        << c.machine << " " << (c.lc_all ? c.lc_all : "-") << " "
        << (c.lc_messages ? c.lc_messages : "-") << " " << (c.lang ? c.lang : "-");
  }
}

TEST_F(LanguagesTest, AnUnknownLanguageIsEnglishSaidOnce) {
  w32::machine::set_setting("machine", "language", "tlh-KX");
  // The capture spans both calls below, so a message repeated by the second call would land in the
  // same text.
  testing::internal::CaptureStderr();
  EXPECT_EQ(w32::res::machine_language(), 0x0409);
  EXPECT_EQ(w32::res::machine_language(), 0x0409);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("\"tlh-KX\""), std::string::npos) << said;
  EXPECT_NE(said.find("English"), std::string::npos) << said;
  // The first newline must also be the last character, which leaves room for one line only. The
  // two searches above are needed as well: on empty output both sides of this comparison would be
  // npos.
  EXPECT_EQ(said.find('\n'), said.size() - 1) << "said more than once: " << said;
}

using w32test::accelerator_key;

// Each search starts one character after the last match, so overlapping matches count too. For the
// "%s" and "\n" used here that is the plain number of occurrences: "%s of %s" gives 2.
size_t count(const std::string& s, const std::string& what) {
  size_t n = 0;
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
  return n;
}

TEST(PlatformTexts, EveryLanguageHasEveryTextWithItsPlaceholdersAndAccelerators) {
  const auto& english = w32::text::english_texts();
  ASSERT_FALSE(english.empty());
  for (const auto& lang : w32::text::languages()) {
    std::set<std::string> have;
    // Keyed by the English text, which is also what tr() is asked with below.
    for (size_t i = 0; i < lang.count; ++i) have.insert(lang.entries[i].english);
    for (const char* e : english) {
      EXPECT_TRUE(have.count(e)) << std::hex << lang.language << " lacks \"" << e << "\"";
      const std::string t = w32::text::tr(e, lang.language);
      // The number of placeholders must match because these texts are formats: one "%s" too many
      // would read an argument that was not passed, and one too few would drop a value.
      EXPECT_EQ(count(t, "%s"), count(e, "%s")) << std::hex << lang.language << ": " << t;
      EXPECT_EQ(count(t, "\n"), count(e, "\n")) << std::hex << lang.language << ": " << t;
      // Only the presence of an accelerator is compared. A translation may choose another letter,
      // and whether the letters clash within a window is the next test's concern.
      EXPECT_EQ(accelerator_key(t).empty(), accelerator_key(e).empty())
          << std::hex << lang.language << ": " << t;
    }
    // Every English text was looked up above, so equal sizes also rule out surplus entries, such
    // as a translation left behind under an English text that has since been reworded.
    EXPECT_EQ(have.size(), english.size()) << std::hex << lang.language;
  }
}

TEST(PlatformTexts, AcceleratorsAreDistinctWithinEachDialog) {
  // The texts that share a window: one key must not mean two controls.
  const std::vector<std::vector<const char*>> dialogs = {
      {"&Abort", "&Retry", "&Ignore"},
      {"&Yes", "&No", "Cancel"},
      {"Look &in:", "&Up", "File &name:", "Files of &type:", "Open as &read-only", "&Open",
       "&Help"},
      {"Save &in:", "&Up", "File &name:", "Save as &type:", "&Save", "&Help"},
      {"File &name:", "&Folders:", "List files of &type:", "Dri&ves:", "&Help", "&Read only",
       "Net&work..."},
      {"File &name:", "&Folders:", "Save file as &type:", "Dri&ves:", "&Help", "&Read only",
       "Net&work..."},
      {"< &Back", "&Next >", "&Help"},
      {"&Contents", "&Back"},
  };
  // English is put in by hand so that the source texts are checked for clashes along with their
  // translations.
  std::vector<LANGID> langs = {0x0409};
  for (const auto& l : w32::text::languages()) langs.push_back(l.language);
  for (LANGID lang : langs)
    for (const auto& d : dialogs) {
      // A new map for each dialog, since the same key may serve in two different windows.
      std::map<std::string, std::string> keys;
      for (const char* e : d) {
        const std::string t = w32::text::tr(e, lang);
        const std::string k = accelerator_key(t);
        // A text without an accelerator, such as "Cancel", cannot clash, and storing its empty key
        // would make two such texts look like a pair.
        if (k.empty()) continue;
        // The streamed part runs only when the check fails, so keys[k] there finds the earlier
        // text and does not create an empty entry.
        EXPECT_FALSE(keys.count(k))
            << std::hex << lang << ": \"" << t << "\" and \"" << keys[k] << "\" share " << k;
        keys[k] = t;
      }
    }
}

using w32test::clipped_controls;

// For each language this opens four file dialogs, open and save in both styles, and three message
// boxes. Each call is modal, so the responder must be registered before it, and it must press a
// button or the call would not return.
TEST_F(LanguagesTest, FileDialogsAndMessageBoxesFitTheirTextsInEveryLanguage) {
  std::vector<std::string> tags = {"en"};
  for (const auto& l : w32::text::languages()) tags.push_back(w32::res::language_tag(l.language));
  for (const std::string& tag : tags) {
    w32::machine::set_setting("machine", "language", tag);
    for (bool save : {false, true})
      for (DWORD style : {DWORD{OFN_EXPLORER}, DWORD{0}}) {
        char file[MAX_PATH] = "";
        OPENFILENAMEA o{};
        o.lStructSize = sizeof o;
        o.lpstrFile = file;
        o.nMaxFile = sizeof file;
        // The filter list ends with two zeros: the one written here and the one the compiler adds
        // to the literal.
        o.lpstrFilter = "All Files (*.*)\0*.*\0";
        o.lpstrInitialDir = "C:\\";
        o.Flags = style | OFN_ENABLEHOOK;
        // Returning 0 leaves every message to the dialog's own handling, so the hook changes
        // nothing that is measured.
        o.lpfnHook = [](HWND, UINT, WPARAM, LPARAM) -> UINT_PTR { return 0; };
        w32test::Responders r;
        std::vector<std::string> clipped;
        std::string caption;
        // Runs while the dialog is open. What it finds is copied into locals because the window is
        // gone by the time the call returns.
        r.when("#32770", "", [&](HWND d) {
          caption = text_of(d);
          clipped = clipped_controls(d);
          // Pictures are written only when W32_UI_SNAPSHOTS names a directory, and then only for
          // the Explorer-style open dialog in three of the languages.
          const char* dir = std::getenv("W32_UI_SNAPSHOTS");
          if (dir && !save && style && (tag == "zh-TW" || tag == "ja" || tag == "de"))
            w32::display::save_window_png(
                d, std::filesystem::path(dir) / ("file_dialog_" + tag + ".png"));
          w32test::click_button(d, IDCANCEL);
        });
        if (save)
          GetSaveFileNameA(&o);
        else
          GetOpenFileNameA(&o);
        // This also shows that the responder ran, since caption would otherwise still be empty and
        // the check for clipped controls would pass on an empty list.
        EXPECT_EQ(caption, w32::text::tr(save ? "Save As" : "Open")) << tag;
        EXPECT_TRUE(clipped.empty())
            << tag << (save ? " save" : " open") << (style ? " explorer" : " old style") << ": "
            << testing::PrintToString(clipped);
      }
    for (UINT type : {MB_ABORTRETRYIGNORE, MB_YESNOCANCEL, MB_OKCANCEL | MB_HELP}) {
      w32test::Responders r;
      std::vector<std::string> clipped;
      r.when("#32770", "Caption", [&](HWND box) {
        clipped = clipped_controls(box);
        // An Abort/Retry/Ignore box has no Cancel button, so it has to be closed with Abort.
        w32test::click_button(box, type == MB_ABORTRETRYIGNORE ? IDABORT : IDCANCEL);
      });
      MessageBoxA(nullptr, "Text", "Caption", type);
      EXPECT_TRUE(clipped.empty())
          << tag << " message box " << type << ": " << testing::PrintToString(clipped);
    }
  }
}

TEST_F(LanguagesTest, ByteLimitsNeverCutACharacterInHalf) {
  // "Grüße 視訊" : ü and ß take two bytes, each Chinese character three.
  const std::string text =
      "Gr\xC3\xBC\xC3\x9F"
      "e \xE8\xA6\x96\xE8\xA8\x8A";
  // The text is 14 bytes long. A buffer of 4 has room for 3, and the third would be the first half
  // of "ü", so "Gr" remains. Buffers of 9, 10 and 11 all give the same 8 bytes, because the next
  // character needs 3 more, and 12 is the first size that holds it.
  const struct {
    int buffer;  // bytes, the terminating zero included
    const char* want;
  } cases[] = {{3, "Gr"},
               {4, "Gr"},
               {5, "Gr\xC3\xBC"},
               {9,
                "Gr\xC3\xBC\xC3\x9F"
                "e "},
               {10,
                "Gr\xC3\xBC\xC3\x9F"
                "e "},
               {11,
                "Gr\xC3\xBC\xC3\x9F"
                "e "},
               {12,
                "Gr\xC3\xBC\xC3\x9F"
                "e \xE8\xA6\x96"},
               {64, text.c_str()}};
  HWND w = CreateWindowExA(0, "STATIC", text.c_str(), WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                           nullptr, nullptr);
  for (const auto& c : cases) {
    // As large as the biggest buffer size in the cases, so the size passed never exceeds the
    // array.
    char buf[64];
    GetWindowTextA(w, buf, c.buffer);
    EXPECT_STREQ(buf, c.want) << "GetWindowTextA " << c.buffer;
    lstrcpynA(buf, text.c_str(), c.buffer);
    EXPECT_STREQ(buf, c.want) << "lstrcpynA " << c.buffer;
  }
  // Text of another encoding (Windows-1252 "Grü\xDF") is cut where the caller says.
  char buf[8];
  // A size of 4 leaves 3 bytes. 0xFC followed by 0xDF is not valid UTF-8, so there is no character
  // to keep whole and the cut falls right after 0xFC. The literal is split before "e" because "e"
  // is a hex digit and would be read as part of the escape.
  lstrcpynA(buf,
            "Gr\xFC\xDF"
            "e",
            4);
  EXPECT_STREQ(buf, "Gr\xFC");
  DestroyWindow(w);
}

}  // namespace
