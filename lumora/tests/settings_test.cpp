/*
 * The settings record between runs: defaults on a new machine, what a value stored by another
 * tool turns into when loaded, and what the end of the program writes back.
 */
#include <gtest/gtest.h>

#include <string>

#include "lumora_test_support.h"
#include "shell/profile_keys.h"
#include "shell/settings_store.h"

namespace lumora_test {
namespace {

using LumoraSettingsTest = LumoraTest;

// Loads through a fresh store, so that a call sees what is stored at that moment and nothing kept
// from an earlier load.
Settings load() {
  Settings s;
  // No test stores or expects -7 or "untouched", so a field that Load skipped would show up in the
  // checks.
  s.bCanAudio = s.bCanTimeLimit = s.nFrameRate = s.nTimeLimit = -7;  // nothing left untouched
  s.szAviName = s.szBmpName = "untouched";
  CSettingsStore store;
  store.Load(s);
  return s;
}

TEST_F(LumoraSettingsTest, ANewMachineGetsTheDefaultsAndKeepsThemAfterTheProgramEnds) {
  Start();
  const Settings& s = frame()->m_settings;
  EXPECT_EQ(s.bCanAudio, 1);
  EXPECT_EQ(s.bCanTimeLimit, 0);
  EXPECT_EQ(s.nFrameRate, 30);
  EXPECT_EQ(s.nTimeLimit, 60);
  EXPECT_EQ(s.szAviName, "Live");
  EXPECT_EQ(s.szBmpName, "Pic");
  DWORD type;
  std::string bytes;
  // The defaults live in memory only at this point; the values appear in the registry when the
  // program ends.
  EXPECT_FALSE(read_value("nFrameRate", type, bytes));

  ASSERT_TRUE(CloseAndEnd());
  struct Want {
    const char* name;
    DWORD type;
    std::string bytes;
  };
  // The lengths are given because a plain literal would end at its first zero byte. Numbers are
  // stored lowest byte first, so 30 is 1e 00 00 00 and 60 is 3c 00 00 00. Strings include their
  // terminator: "Live" takes 5 bytes.
  const Want want[] = {
      {"bCanAudio", REG_DWORD, std::string("\1\0\0\0", 4)},
      {"bCanTimeLimit", REG_DWORD, std::string("\0\0\0\0", 4)},
      {"nFrameRate", REG_DWORD, std::string("\x1e\0\0\0", 4)},
      {"nTimeLimit", REG_DWORD, std::string("\x3c\0\0\0", 4)},
      {"szAviName", REG_SZ, std::string("Live\0", 5)},
      {"szBmpName", REG_SZ, std::string("Pic\0", 4)},
  };
  for (const Want& w : want) {
    SCOPED_TRACE(w.name);
    ASSERT_TRUE(read_value(w.name, type, bytes));
    EXPECT_EQ(type, w.type);
    EXPECT_EQ(bytes, w.bytes);
  }
  // The driver description is a setting one may add, never one the program writes.
  EXPECT_FALSE(read_value(LUMORA_DRIVER_NAME_VALUE, type, bytes));
}

TEST_F(LumoraSettingsTest, NamesOfAnyLengthUpTo63CharactersReadBackUnchanged) {
  store_string("szAviName", "Cam");
  store_string("szBmpName", "Snapshot");
  Settings s = load();
  EXPECT_EQ(s.szAviName, "Cam");
  EXPECT_EQ(s.szBmpName, "Snapshot");
  store_string("szAviName", std::string(63, 'a'));
  EXPECT_EQ(load().szAviName, std::string(63, 'a'));
}

// A name that is too long is replaced as a whole, not cut to 63 characters.
TEST_F(LumoraSettingsTest, NamesOf64CharactersOrMoreAreReplacedByTheirDefaults) {
  store_string("szAviName", std::string(64, 'a'));
  store_string("szBmpName", std::string(300, 'b'));
  Settings s = load();
  EXPECT_EQ(s.szAviName, "Live");
  EXPECT_EQ(s.szBmpName, "Pic");
  // 64 bytes without a terminating zero are 64 characters just the same.
  store_bytes("szAviName", std::string(64, 'c'), REG_SZ);
  // These 64 bytes take as much room as a 63-character name with its terminator, so the size alone
  // does not tell the two apart; the missing zero has to be noticed.
  EXPECT_EQ(load().szAviName, "Live");
}

TEST_F(LumoraSettingsTest, NumbersOutsideWhatTheirDialogsAcceptTakeTheirDefaults) {
  struct Case {
    const char* name;
    DWORD stored;
    // A pointer to member lets one table cover several fields: the loop applies it to the loaded
    // record.
    int32_t Settings::*field;
    int32_t loaded;
  };
  // Accepted are 1 to 30 for the rate, 1 to 32767 for the time limit, and 0 or 1 for the flags.
  // 0xFFFFFFFF is -1 in the signed field. A flag outside its range takes its own default and is
  // not read as "true": 2 gives 1 for bCanAudio, but 5 gives 0 for bCanTimeLimit.
  const Case cases[] = {
      {"nFrameRate", 0, &Settings::nFrameRate, 30},
      {"nFrameRate", 31, &Settings::nFrameRate, 30},
      {"nFrameRate", 0xFFFFFFFF, &Settings::nFrameRate, 30},
      {"nFrameRate", 1, &Settings::nFrameRate, 1},
      {"nFrameRate", 7, &Settings::nFrameRate, 7},
      {"nTimeLimit", 0, &Settings::nTimeLimit, 60},
      {"nTimeLimit", 32767, &Settings::nTimeLimit, 32767},
      {"nTimeLimit", 32768, &Settings::nTimeLimit, 60},
      {"bCanAudio", 0, &Settings::bCanAudio, 0},
      {"bCanAudio", 2, &Settings::bCanAudio, 1},
      {"bCanTimeLimit", 1, &Settings::bCanTimeLimit, 1},
      {"bCanTimeLimit", 5, &Settings::bCanTimeLimit, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " = " + std::to_string(c.stored));
    store_dword(c.name, c.stored);
    EXPECT_EQ(load().*c.field, c.loaded);
  }
}

TEST_F(LumoraSettingsTest, MissingOrOversizedValuesTakeTheirDefaults) {
  // 0 differs from the default of 1, so the check below shows that one bad value does not throw
  // away a good one.
  store_dword("bCanAudio", 0);
  // The first four bytes alone would be a valid 15. The value is still refused for its size and
  // not shortened to fit.
  store_bytes("nFrameRate", std::string("\x0f\0\0\0\0\0\0\0", 8), REG_BINARY);  // too large
  Settings s = load();
  EXPECT_EQ(s.bCanAudio, 0);
  EXPECT_EQ(s.nFrameRate, 30);
  EXPECT_EQ(s.nTimeLimit, 60);
  EXPECT_EQ(s.szBmpName, "Pic");
}

TEST_F(LumoraSettingsTest, SavingKeepsTheTypeFoundUnlessTheDefaultWasTaken) {
  // Four bytes of another type are accepted as a number, and the type is to survive the save.
  store_dword("nFrameRate", 15, REG_BINARY);
  store_bytes("nTimeLimit", "a long text", REG_SZ);
  Settings s;
  // One store both loads and saves here, so what Load found out about a value can still count in
  // Save.
  CSettingsStore store;
  store.Load(s);
  EXPECT_EQ(s.nFrameRate, 15);
  EXPECT_EQ(s.nTimeLimit, 60);
  s.nFrameRate = 12;
  store.Save(s);
  DWORD type;
  std::string bytes;
  ASSERT_TRUE(read_value("nFrameRate", type, bytes));
  EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
  EXPECT_EQ(bytes, std::string("\x0c\0\0\0", 4));
  ASSERT_TRUE(read_value("nTimeLimit", type, bytes));
  // The text could not be used as a number, so 60 was taken, and the save replaces type and
  // content alike.
  EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
  EXPECT_EQ(bytes, std::string("\x3c\0\0\0", 4));
}

TEST_F(LumoraSettingsTest, ChangesMadeWhileRunningAreStoredWhenTheProgramEnds) {
  Start();
  frame()->m_settings.nFrameRate = 7;
  frame()->m_settings.szBmpName = "Holiday";
  DWORD type;
  std::string bytes;
  EXPECT_FALSE(read_value("nFrameRate", type, bytes));  // nothing before the end
  ASSERT_TRUE(CloseAndEnd());
  ASSERT_TRUE(read_value("nFrameRate", type, bytes));
  EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
  EXPECT_EQ(bytes, std::string("\7\0\0\0", 4));
  ASSERT_TRUE(read_value("szBmpName", type, bytes));
  EXPECT_EQ(bytes, std::string("Holiday\0", 8));
}

TEST_F(LumoraSettingsTest, TheDriverDescriptionComesFromTheKeyWhenOneIsStored) {
  EXPECT_EQ(CSettingsStore::LoadDriverName(), "");
  store_string(LUMORA_DRIVER_NAME_VALUE, "USB Video Bridge");
  EXPECT_EQ(CSettingsStore::LoadDriverName(), "USB Video Bridge");
  // Stored before the start, the description takes the place of the one chosen by platform.
  Start();
  EXPECT_EQ(frame()->m_strDriverName, "USB Video Bridge");
}

TEST_F(LumoraSettingsTest, TheMpegTimeLimitKeysOfTheProfileHaveTheirDefaults) {
  Start();
  // These limits are read through the application's profile, apart from the settings record; their
  // default is 5, where the record's nTimeLimit has 60.
  MpegTimeLimit t = ReadMpegTimeLimit(*app_);
  EXPECT_EQ(t.nEnableTimeLimit, 0);
  EXPECT_EQ(t.nTimeLimit, 5);
  app_->WriteProfileInt("Main", "EnableTimeLimit", 1);
  app_->WriteProfileInt("Main", "TimeLimit", 12);
  t = ReadMpegTimeLimit(*app_);
  EXPECT_EQ(t.nEnableTimeLimit, 1);
  EXPECT_EQ(t.nTimeLimit, 12);
  // The profile is named by the application title.
  HKEY key = nullptr;
  // The key exists because of the two writes above. It is opened by its full path, so a change of
  // the title, which is part of that path, would fail here.
  EXPECT_EQ(
      RegOpenKeyExA(HKEY_CURRENT_USER,
                    "Software\\Local AppWizard-Generated Applications\\Kestrane USB Tavro\\Main", 0,
                    KEY_READ, &key),
      ERROR_SUCCESS);
  if (key) RegCloseKey(key);
}

}  // namespace
}  // namespace lumora_test
