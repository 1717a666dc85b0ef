/*
 * Loading and saving the settings record; see settings_store.h.
 *
 * Values written by another tool are not trusted: a number outside the range its dialog
 * accepts would reach later arithmetic (the frame rate divides the capture's frame time), so
 * it is replaced by its default, and with the default goes the declared type, so that saving
 * never writes a number under a type the registry had for something else.
 */
#include "shell/settings_store.h"

#include <cstdlib>
#include <cstring>

namespace {

struct Declared {
  const char* name;
  const char* deflt;
  DWORD type;
  int32_t min, max;  // what the setting's dialog accepts (numbers only)
};

const Declared kDeclared[CSettingsStore::kRowCount] = {
    {"bCanAudio", "1", REG_DWORD, 0, 1},    {"bCanTimeLimit", "0", REG_DWORD, 0, 1},
    {"nFrameRate", "30", REG_DWORD, 1, 30}, {"nTimeLimit", "60", REG_DWORD, 1, 32767},
    {"szAviName", "Live", REG_SZ, 0, 0},    {"szBmpName", "Pic", REG_SZ, 0, 0},
};

int32_t* number_field(Settings& s, int row) {
  switch (row) {
    case 0:
      return &s.bCanAudio;
    case 1:
      return &s.bCanTimeLimit;
    case 2:
      return &s.nFrameRate;
    default:
      return &s.nTimeLimit;
  }
}

const int32_t* number_field(const Settings& s, int row) {
  return number_field(const_cast<Settings&>(s), row);
}

std::string* name_field(Settings& s, int row) {
  return row == 4 ? &s.szAviName : &s.szBmpName;
}

}  // namespace

CSettingsStore::CSettingsStore() {
  for (int i = 0; i < kRowCount; ++i) {
    Row& r = m_rows[i];
    std::memset(&r, 0, sizeof r);
    r.hRoot = HKEY_LOCAL_MACHINE;
    std::strncpy(r.szSubKey, LUMORA_SETTINGS_KEY, sizeof r.szSubKey - 1);
    std::strncpy(r.szValueName, kDeclared[i].name, sizeof r.szValueName - 1);
    std::strncpy(r.szDefault, kDeclared[i].deflt, sizeof r.szDefault - 1);
    r.dwType = kDeclared[i].type;
  }
}

void CSettingsStore::Load(Settings& s) {
  auto use_default = [&](int i) {
    m_rows[i].dwType = kDeclared[i].type;
    if (i < 4)
      *number_field(s, i) = std::atoi(m_rows[i].szDefault);
    else
      *name_field(s, i) = m_rows[i].szDefault;
  };
  HKEY key = nullptr;
  if (RegOpenKeyExA(m_rows[0].hRoot, m_rows[0].szSubKey, 0, KEY_READ, &key) != ERROR_SUCCESS) {
    for (int i = 0; i < kRowCount; ++i) use_default(i);
    return;
  }
  for (int i = 0; i < 4; ++i) {
    int32_t value = 0;
    DWORD size = sizeof value;
    LONG rc = RegQueryValueExA(key, m_rows[i].szValueName, nullptr, &m_rows[i].dwType,
                               reinterpret_cast<BYTE*>(&value), &size);
    if (rc != ERROR_SUCCESS || value < kDeclared[i].min || value > kDeclared[i].max)
      use_default(i);
    else
      *number_field(s, i) = value;
  }
  for (int i = 4; i < kRowCount; ++i) {
    char text[kNameBufferSize] = {};
    DWORD size = sizeof text;
    LONG rc = RegQueryValueExA(key, m_rows[i].szValueName, nullptr, &m_rows[i].dwType,
                               reinterpret_cast<BYTE*>(text), &size);
    // A value filling the whole buffer without its terminating zero is 64 characters long:
    // as much too long as one that did not fit.
    if (rc != ERROR_SUCCESS || std::memchr(text, 0, sizeof text) == nullptr)
      use_default(i);
    else
      *name_field(s, i) = text;
  }
  RegCloseKey(key);
}

void CSettingsStore::Save(const Settings& s) const {
  HKEY key = nullptr;
  if (RegCreateKeyExA(m_rows[0].hRoot, m_rows[0].szSubKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                      KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS)
    return;
  for (int i = 0; i < 4; ++i) {
    int32_t value = *number_field(s, i);
    RegSetValueExA(key, m_rows[i].szValueName, 0, m_rows[i].dwType,
                   reinterpret_cast<const BYTE*>(&value), sizeof value);
  }
  for (int i = 4; i < kRowCount; ++i) {
    const std::string& text = i == 4 ? s.szAviName : s.szBmpName;
    RegSetValueExA(key, m_rows[i].szValueName, 0, m_rows[i].dwType,
                   reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>(text.size() + 1));
  }
  RegCloseKey(key);
}

std::string CSettingsStore::LoadDriverName() {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, LUMORA_SETTINGS_KEY, 0, KEY_READ, &key) != ERROR_SUCCESS)
    return "";
  char text[260] = {};
  DWORD size = sizeof text, type = 0;
  LONG rc = RegQueryValueExA(key, LUMORA_DRIVER_NAME_VALUE, nullptr, &type,
                             reinterpret_cast<BYTE*>(text), &size);
  RegCloseKey(key);
  if (rc != ERROR_SUCCESS || type != REG_SZ || std::memchr(text, 0, sizeof text) == nullptr)
    return "";
  return text;
}
