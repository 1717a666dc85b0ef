/*
 * Where the settings record lives between runs: six values of
 * HKEY_LOCAL_MACHINE\SOFTWARE\Kestrane\Lumora, described by a table of one row per setting
 * (key, value name, default, value type). Loading fills the record and takes over the type
 * each value has in the registry; saving writes the record back with those types.
 *
 * The same key may hold "szDriverName", the description of the capture driver lumora looks
 * for. It is read only: without it the program follows the platform's own bridge, so a machine
 * whose platform changes keeps finding its driver.
 */
#ifndef LUMORA_SHELL_SETTINGS_STORE_H
#define LUMORA_SHELL_SETTINGS_STORE_H

#include <string>

#include "shell/settings.h"
#include "w32/advapi.h"

#define LUMORA_SETTINGS_KEY "SOFTWARE\\Kestrane\\Lumora"
#define LUMORA_DRIVER_NAME_VALUE "szDriverName"

class CSettingsStore {
 public:
  struct Row {
    HKEY hRoot;
    char szSubKey[260];
    char szValueName[64];
    char szDefault[64];
    DWORD dwType;  // the declared type until loading finds the stored one
  };
  static constexpr int kRowCount = 6;
  static constexpr int kNameBufferSize = 64;  // a stored name holds at most 63 characters

  CSettingsStore();

  // Fills the record; any value missing, too large or outside what its dialog accepts takes
  // its default.
  void Load(Settings& s);
  // Writes the record; failures are silent (the changes are lost).
  void Save(const Settings& s) const;

  // The driver description stored beside the settings, or empty when there is none.
  static std::string LoadDriverName();

  const Row& row(int i) const { return m_rows[i]; }

 private:
  Row m_rows[kRowCount];
};

#endif
