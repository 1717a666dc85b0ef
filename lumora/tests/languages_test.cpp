/*
 * lumora in each of the product's languages: every text of the English table in every table
 * with the same placeholders and line breaks, the texts that never change left alone, and the
 * driver dialogs found under the titles the platform's driver gives them in that language.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string_view>
#include <string>
#include <vector>

#include "lumora_test_support.h"
#include "res/string_tables.h"
#include "shell/resource_ids.h"
#include "video/capture_state.h"
#include "user/internal.h"
#include "w32/avicap.h"
#include "w32/machine.h"
#include "w32/resources.h"
#include "w32/user_dialogs.h"
#include "w32/wm.h"
#include "w32/display.h"
#include "gdi/internal.h"
#include "w32test/dialog_fit.h"
#include "w32test/responders.h"

namespace lumora_test {
namespace {

std::map<UINT, std::string> entries(const lumora::res::StringTable& t) {
  std::map<UINT, std::string> out;
  for (size_t i = 0; i < t.count; ++i) out[t.entries[i].id] = t.entries[i].text;
  return out;
}

// The printf conversions of a text, in order ("%s", "%d", "%5.2f", "%%" ...).
std::vector<std::string> conversions(const std::string& s) {
  std::vector<std::string> out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '%') continue;
    size_t j = i + 1;
    while (j < s.size() &&
           std::string_view("-+ #0123456789.lh").find(s[j]) != std::string_view::npos)
      ++j;
    if (j < s.size()) out.push_back(s.substr(i, j - i + 1));
    i = j;
  }
  return out;
}

size_t lines(const std::string& s) {
  return static_cast<size_t>(std::count(s.begin(), s.end(), '\n'));
}

TEST(LumoraLanguages, EveryTableHasEveryTextWithItsPlaceholdersAndLineBreaks) {
  size_t n = 0;
  const lumora::res::StringTable* const* tables = lumora::res::all_string_tables(n);
  ASSERT_EQ(n, 9u) << "English and the eight languages of the product";
  const auto english = entries(*tables[0]);
  for (size_t i = 1; i < n; ++i) {
    const auto table = entries(*tables[i]);
    SCOPED_TRACE(testing::Message() << std::hex << tables[i]->language);
    for (const auto& [id, text] : english) {
      auto it = table.find(id);
      ASSERT_NE(it, table.end()) << "string " << std::dec << id << " is missing";
      EXPECT_EQ(conversions(it->second), conversions(text)) << std::dec << id << ": " << it->second;
      EXPECT_EQ(lines(it->second), lines(text)) << std::dec << id << ": " << it->second;
    }
    EXPECT_EQ(table.size(), english.size());
    // The driver dialog some drivers never translate, and the chip tag, stay as they are.
    EXPECT_EQ(table.at(IDS_TITLE_VIDEO_FORMAT_EN), "Video Format");
    EXPECT_EQ(table.at(IDS_CHIP_TAG), "OVT");
    // Each command's prompt and tool tip: two texts, neither empty.
    for (UINT id : {ID_OPTIONS, ID_FULL_MOTION_CAPTURE, ID_SNAPSHOT, ID_PLAYBACK, ID_INCREASE_SIZE,
                    ID_DECREASE_SIZE, ID_FULL_SCREEN, ID_ENHANCE_SNAPSHOT, ID_HELP_ABOUT_MENU}) {
      const std::string& t = table.at(id);
      const size_t br = t.find('\n');
      ASSERT_NE(br, std::string::npos) << std::dec << id;
      EXPECT_GT(br, 0u) << std::dec << id;
      EXPECT_LT(br + 1, t.size()) << std::dec << id;
    }
  }
}

using LumoraLanguagesTest = LumoraTest;

TEST_F(LumoraLanguagesTest, TheDriversSourceAndFormatDialogsAreFoundInEveryLanguage) {
  size_t n = 0;
  const lumora::res::StringTable* const* tables = lumora::res::all_string_tables(n);
  for (size_t i = 0; i < n; ++i) {
    const LANGID lang = tables[i]->language;
    SCOPED_TRACE(testing::Message() << std::hex << lang);
    w32::machine::set_setting("machine", "language", std::to_string(lang));
    // The titles lumora looks for are the ones the platform's driver gives its dialogs.
    const auto table = entries(*tables[i]);
    EXPECT_EQ(table.at(IDS_TITLE_VIDEO_SOURCE), w32::text::tr("Video Source"));
    EXPECT_EQ(table.at(IDS_TITLE_VIDEO_FORMAT), w32::text::tr("Video Format"));

    // The real Video Source dialog of the test camera, opened as the command opens it: the
    // main timer finds it and leaves it one button.
    Start();
    Connect();
    Advance(100);
    ASSERT_TRUE(IsWindow(g_hCapWnd));
    bool adjusted = false;
    frame()->SetTimer(TIMER_ADJUST_SOURCE, 5);
    g_nPollCount = 0;
    w32test::Responders r;
    r.when("#32770", w32::text::tr("Video Source"), [&](HWND d) {
      Advance(30);
      adjusted = !IsWindowVisible(GetDlgItem(d, IDOK));
      SendMessageA(GetDlgItem(d, IDCANCEL), BM_CLICK, 0, 0);
    });
    SendMessageA(g_hCapWnd, WM_CAP_DLG_VIDEOSOURCE, 0, 0);
    EXPECT_TRUE(adjusted);
    ASSERT_TRUE(CloseAndEnd());
    app_.reset();
  }
}

// A language whose titles in lumora's table are not the driver's (a translator's choice, or a
// platform that translates the driver anew): the driver's real dialogs are found all the same,
// under the titles the driver itself gives them.
TEST_F(LumoraLanguagesTest, TheDriversDialogsAreFoundWhenTheProgramsTitlesDifferFromTheDrivers) {
  constexpr LANGID kGerman = 0x0407;
  const lumora::res::StringTable* german = nullptr;
  size_t n = 0;
  const lumora::res::StringTable* const* tables = lumora::res::all_string_tables(n);
  for (size_t i = 0; i < n; ++i)
    if (tables[i]->language == kGerman) german = tables[i];
  ASSERT_NE(german, nullptr);
  const auto original = entries(*german);
  struct Restore {
    const std::map<UINT, std::string>& texts;
    ~Restore() {
      for (UINT id : {IDS_TITLE_VIDEO_SOURCE, IDS_TITLE_VIDEO_FORMAT})
        w32::res::register_strings(nullptr, kGerman, {{id, texts.at(id).c_str()}});
    }
  } restore{original};
  w32::machine::set_setting("machine", "language", "de");

  struct Case {
    UINT message;
    UINT_PTR timer;
  };
  for (const Case& c : {Case{WM_CAP_DLG_VIDEOSOURCE, TIMER_ADJUST_SOURCE},
                        Case{WM_CAP_DLG_VIDEOFORMAT, TIMER_ADJUST_FORMAT}}) {
    SCOPED_TRACE(c.timer);
    Start();  // registers the program's own tables
    w32::res::register_strings(
        nullptr, kGerman,
        {{IDS_TITLE_VIDEO_SOURCE, "Bildquelle"}, {IDS_TITLE_VIDEO_FORMAT, "Bildformat"}});
    ASSERT_EQ(AfxLoadString(IDS_TITLE_VIDEO_SOURCE), "Bildquelle");
    Connect();
    Advance(100);
    ASSERT_TRUE(IsWindow(g_hCapWnd));
    bool adjusted = false;
    std::string title;
    frame()->SetTimer(c.timer, 5);
    g_nPollCount = 0;
    w32test::Responders r;
    r.when("#32770", "", [&](HWND d) {
      char text[128] = {};
      GetWindowTextA(d, text, sizeof text);
      title = text;
      Advance(30);
      adjusted = !IsWindowVisible(GetDlgItem(d, IDOK));
      SendMessageA(GetDlgItem(d, IDCANCEL), BM_CLICK, 0, 0);
    });
    SendMessageA(g_hCapWnd, c.message, 0, 0);
    EXPECT_NE(title, AfxLoadString(c.timer == TIMER_ADJUST_SOURCE ? IDS_TITLE_VIDEO_SOURCE
                                                                  : IDS_TITLE_VIDEO_FORMAT));
    EXPECT_TRUE(adjusted) << title;
    ASSERT_TRUE(CloseAndEnd());
    app_.reset();
  }
}

// Dark pixels in the text column of a pop-up menu: real glyphs of Chinese or Japanese texts
// leave far more ink than the hollow boxes of missing ones.
int ink(const w32::gdi::Surface& s) {
  int n = 0;
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) n += (s.at(x, y) & 0xFFFFFF) < 0x404040;
  return n;
}

TEST_F(LumoraLanguagesTest, TheOptionsMenuIsDrawnInTheUsersLanguage) {
  std::map<std::string, int> inked;
  for (const char* tag : {"en", "zh-TW", "ja", "de"}) {
    w32::machine::set_setting("machine", "language", tag);
    Start();
    Connect();
    w32test::Responders r;
    w32::gdi::Surface shot;
    r.when("#32768", "", [&](HWND menu) {
      const auto png = machine_.root() / (std::string("options_") + tag + ".png");
      if (w32::display::save_window_png(menu, png)) w32::gdi::read_png(png, shot);
      if (const char* dir = std::getenv("LUMORA_PNG_DIR"))
        w32::display::save_window_png(
            menu, std::filesystem::path(dir) / ("options_menu_" + std::string(tag) + ".png"));
      EndMenu();
    });
    frame()->SendMessage(WM_COMMAND, ID_OPTIONS, 0);
    ASSERT_GT(shot.width, 0) << tag;
    inked[tag] = ink(shot);
    // The first item reads as the table of the language says.
    char text[128] = {};
    GetMenuStringA(frame()->m_menuOptions.m_hMenu, 0, text, sizeof text, MF_BYPOSITION);
    EXPECT_EQ(std::string(text), AfxLoadString(IDS_MENU_VIDEO_FORMAT)) << tag;
    ASSERT_TRUE(CloseAndEnd());
    app_.reset();
  }
  // Seven short items: CJK glyphs carry more strokes than the Latin letters of the same menu.
  EXPECT_GT(inked["zh-TW"], inked["en"]);
  EXPECT_GT(inked["ja"], inked["en"]);
}

using w32test::accelerator_key;

// Within one menu no two items answer the same key.
void expect_distinct_keys(HMENU menu, const std::string& where) {
  std::map<std::string, std::string> keys;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    char text[128] = {};
    GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
    const std::string k = accelerator_key(text);
    if (k.empty()) continue;
    EXPECT_FALSE(keys.count(k)) << where << ": \"" << text << "\" and \"" << keys[k] << "\"";
    keys[k] = text;
    if (HMENU sub = GetSubMenu(menu, i)) expect_distinct_keys(sub, where + " > " + text);
  }
}

TEST_F(LumoraLanguagesTest, TheMainMenusKeysAreDistinctInEveryLanguage) {
  Start();
  for (const char* tag : {"en", "zh-TW", "de", "fr", "ja", "pt-BR", "pt-PT", "es-MX"}) {
    w32::machine::set_setting("machine", "language", tag);
    HMENU menu = LoadMenuA(nullptr, MAKEINTRESOURCEA(IDR_MAINFRAME));
    ASSERT_NE(menu, nullptr) << tag;
    EXPECT_EQ(GetMenuItemCount(menu), 2) << tag;
    expect_distinct_keys(menu, tag);
    DestroyMenu(menu);
  }
}

INT_PTR CALLBACK QuietDialogProc(HWND, UINT m, WPARAM, LPARAM) {
  return m == WM_INITDIALOG;
}

// Each of lumora's dialogs, in each language it has dialogs in, built from its template as the
// program builds it: every text whole in its control.
TEST_F(LumoraLanguagesTest, EveryDialogFitsItsTextsInEveryLanguage) {
  Start();
  const UINT dialogs[] = {100, 137, 155, 156, 177, 196};
  std::map<std::string, std::vector<std::string>> clipped;
  for (const char* tag : {"en", "zh-TW", "de", "fr", "ja", "pt-BR", "pt-PT", "es-MX"}) {
    w32::machine::set_setting("machine", "language", tag);
    for (UINT id : dialogs) {
      HWND d = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(id), nullptr, QuietDialogProc, 0);
      ASSERT_NE(d, nullptr) << tag << " dialog " << id;
      ShowWindow(d, SW_SHOW);
      w32::wm::pump();
      for (const std::string& c : w32test::clipped_controls(d))
        clipped[std::string(tag) + " " + std::to_string(id)].push_back(c);
      if (id == 155 &&
          (std::string(tag) == "zh-TW" || std::string(tag) == "ja" || std::string(tag) == "de"))
        if (const char* dir = std::getenv("LUMORA_PNG_DIR"))
          w32::display::save_window_png(
              d, std::filesystem::path(dir) / ("capture_setting_" + std::string(tag) + ".png"));
      DestroyWindow(d);
    }
  }
  EXPECT_TRUE(clipped.empty()) << testing::PrintToString(clipped);
}

}  // namespace
}  // namespace lumora_test
