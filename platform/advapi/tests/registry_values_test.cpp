/*
 * Registry values: each type round-trips byte for byte, short buffers are refused with the
 * size and type still reported, the default value, missing values, and value enumeration.
 */
#include <gtest/gtest.h>

#include <string>

#include "registry_test_util.h"
#include "w32/advapi.h"
#include "w32test/fresh_machine.h"

namespace {

// Exercises storing, querying, enumerating and deleting values under a single key. The fixture
// opens that key before each test and closes it afterwards, so tests reach the registry through
// key_ and the regtest helpers. Size arguments work in both directions: a test passes the buffer's
// capacity and gets back the length, which is why they are set again before a variable is reused.
// Refused calls are checked for what they still report as well as for their error code.
class RegistryValues : public w32test::MachineTest {
 protected:
  void SetUp() override {
    key_ = regtest::create(HKEY_LOCAL_MACHINE, "SOFTWARE\\Kestrane\\Lumora");
    // A fatal failure here keeps the test body from running with a null key.
    ASSERT_NE(key_, nullptr);
  }
  void TearDown() override { RegCloseKey(key_); }
  HKEY key_ = nullptr;
};

TEST_F(RegistryValues, EveryTypeRoundTripsByteForByte) {
  struct Case {
    DWORD type;
    std::string bytes;
  };
  // Explicit lengths keep the embedded zeros: "a\0bc\0\0" with length 6 stores a, 0, b, c, 0, 0,
  // where construction from the bare literal would stop after the a. The empty and the 100000-byte
  // cases cover both ends of the size range.
  const Case cases[] = {
      {REG_SZ, std::string("Live\0", 5)},
      {REG_SZ, std::string("no terminator")},  // kept as written, not completed
      {REG_EXPAND_SZ, std::string("%WINDIR%\\x\0", 11)},
      {REG_DWORD, std::string("\x1e\0\0\0", 4)},
      {REG_BINARY, std::string("\x01\x00\xff\x7f", 4)},
      {REG_MULTI_SZ, std::string("a\0bc\0\0", 6)},
      {REG_NONE, std::string()},
      {REG_BINARY, std::string(100000, '\xab')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    ASSERT_EQ(RegSetValueExA(key_, "v", 0, c.type, reinterpret_cast<const BYTE*>(c.bytes.data()),
                             static_cast<DWORD>(c.bytes.size())),
              ERROR_SUCCESS);
    // Eight spare bytes of 0x55 follow the expected value, so a write past its end changes
    // out[size].
    std::string out(c.bytes.size() + 8, '\x55');
    // No case uses type 99, so a query that leaves the type untouched fails the comparison.
    DWORD type = 99, size = static_cast<DWORD>(out.size());
    ASSERT_EQ(
        RegQueryValueExA(key_, "v", nullptr, &type, reinterpret_cast<BYTE*>(out.data()), &size),
        ERROR_SUCCESS);
    EXPECT_EQ(type, c.type);
    // Has to be fatal, because the next two checks use size as an index into out.
    ASSERT_EQ(size, c.bytes.size());
    EXPECT_EQ(out.substr(0, size), c.bytes);
    EXPECT_EQ(out[size], '\x55') << "nothing written past the value";
  }
}

TEST_F(RegistryValues, ShortBufferGetsMoreDataWithSizeAndType) {
  // A 64-character name does not fit the settings store's 64-byte buffer with its zero.
  std::string name(64, 'N');
  // set_sz counts the terminator, so 64 characters are stored as 65 bytes, one more than buf
  // holds.
  ASSERT_EQ(regtest::set_sz(key_, "szAviName", name.c_str()), ERROR_SUCCESS);
  char buf[64];
  std::memset(buf, 'x', sizeof buf);
  DWORD type = 0, size = sizeof buf;
  EXPECT_EQ(
      RegQueryValueExA(key_, "szAviName", nullptr, &type, reinterpret_cast<BYTE*>(buf), &size),
      ERROR_MORE_DATA);
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(size, 65u);

  // A number stored wider than the 4 bytes a DWORD query offers is refused the same way.
  ASSERT_EQ(RegSetValueExA(key_, "nFrameRate", 0, REG_BINARY,
                           reinterpret_cast<const BYTE*>("12345678"), 8),
            ERROR_SUCCESS);
  DWORD number = 0;
  // The previous query left 65 here, so the capacity has to be stated again.
  size = 4;
  EXPECT_EQ(
      RegQueryValueExA(key_, "nFrameRate", nullptr, &type, reinterpret_cast<BYTE*>(&number), &size),
      ERROR_MORE_DATA);
  EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
  EXPECT_EQ(size, 8u);
  // A refused query must not leave part of the value in the caller's variable.
  EXPECT_EQ(number, 0u);
}

TEST_F(RegistryValues, NullDataPointerReportsSizeAndType) {
  ASSERT_EQ(regtest::set_sz(key_, "szBmpName", "Pic"), ERROR_SUCCESS);
  DWORD type = 0, size = 0;
  EXPECT_EQ(RegQueryValueExA(key_, "szBmpName", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  // "Pic" plus its terminator makes 4 bytes; the caller's initial size of 0 is no obstacle when no
  // data is requested.
  EXPECT_EQ(size, 4u);
  // Neither size nor type asked for: only whether it exists.
  EXPECT_EQ(RegQueryValueExA(key_, "szBmpName", nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
}

TEST_F(RegistryValues, MissingValueIsFileNotFound) {
  DWORD type = 77, size = 4, v = 0;
  EXPECT_EQ(RegQueryValueExA(key_, "bCanAudio", nullptr, &type, reinterpret_cast<BYTE*>(&v), &size),
            ERROR_FILE_NOT_FOUND);
  // Deleting a missing value reports the same error as querying it, rather than succeeding
  // quietly.
  EXPECT_EQ(RegDeleteValueA(key_, "bCanAudio"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegQueryValueExA(key_, nullptr, nullptr, nullptr, nullptr, nullptr),
            ERROR_FILE_NOT_FOUND)
      << "an unset default value does not exist";
}

// Writes through one spelling of the default name and reads through the other, in both directions,
// to show that null and "" reach the same value.
TEST_F(RegistryValues, NullAndEmptyNameAreTheDefaultValue) {
  ASSERT_EQ(regtest::set_sz(key_, nullptr, "New Picture Captured"), ERROR_SUCCESS);
  EXPECT_EQ(regtest::get_sz(key_, ""), "New Picture Captured");
  ASSERT_EQ(regtest::set_sz(key_, "", "rewritten"), ERROR_SUCCESS);
  EXPECT_EQ(regtest::get_sz(key_, nullptr), "rewritten");
  char name[8];
  DWORD name_size = sizeof name;
  EXPECT_EQ(RegEnumValueA(key_, 0, name, &name_size, nullptr, nullptr, nullptr, nullptr),
            ERROR_SUCCESS);
  // The returned length leaves out the terminator, so an empty name gives 0 although 8 was passed
  // in.
  EXPECT_EQ(name_size, 0u) << "the default value enumerates with an empty name";
  EXPECT_EQ(RegDeleteValueA(key_, nullptr), ERROR_SUCCESS);
  EXPECT_EQ(regtest::get_sz(key_, ""), "<missing>");
}

TEST_F(RegistryValues, NamesIgnoreCaseAndKeepTheirFirstSpelling) {
  ASSERT_EQ(regtest::set_dword(key_, "nTimeLimit", 60), ERROR_SUCCESS);
  // Differs only in case, so it must overwrite 60 with 61 instead of adding a second value; the
  // count of 1 below confirms it.
  ASSERT_EQ(regtest::set_dword(key_, "NTIMELIMIT", 61), ERROR_SUCCESS);
  DWORD v = 0, size = 4;
  ASSERT_EQ(
      RegQueryValueExA(key_, "ntimelimit", nullptr, nullptr, reinterpret_cast<BYTE*>(&v), &size),
      ERROR_SUCCESS);
  EXPECT_EQ(v, 61u);
  DWORD count = 0;
  ASSERT_EQ(RegQueryInfoKeyA(key_, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count,
                             nullptr, nullptr, nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(count, 1u);
  char name[32];
  DWORD name_size = sizeof name;
  ASSERT_EQ(RegEnumValueA(key_, 0, name, &name_size, nullptr, nullptr, nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_STREQ(name, "nTimeLimit");
}

TEST_F(RegistryValues, EnumerationListsInWriteOrderThenEnds) {
  const char* names[] = {"bCanAudio", "bCanTimeLimit", "nFrameRate", "nTimeLimit"};
  // Each value's number is its position, so the loop below can match name and data by index.
  for (DWORD i = 0; i < 4; ++i) ASSERT_EQ(regtest::set_dword(key_, names[i], i), ERROR_SUCCESS);
  ASSERT_EQ(regtest::set_dword(key_, "bCanAudio", 7), ERROR_SUCCESS);  // rewrite keeps place

  for (DWORD i = 0; i < 4; ++i) {
    char name[32];
    // These are declared inside the loop because each call replaces the capacities with actual
    // lengths; carrying them over would shrink the next call's buffers.
    DWORD name_size = sizeof name, type = 0, v = 0, size = 4;
    ASSERT_EQ(RegEnumValueA(key_, i, name, &name_size, nullptr, &type, reinterpret_cast<BYTE*>(&v),
                            &size),
              ERROR_SUCCESS);
    EXPECT_STREQ(name, names[i]);
    EXPECT_EQ(name_size, std::strlen(names[i]));
    EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
    // Position 0 holds 7 from the rewrite, while the others still hold their index.
    EXPECT_EQ(v, i == 0 ? 7u : i);
  }
  char name[32];
  DWORD name_size = sizeof name;
  EXPECT_EQ(RegEnumValueA(key_, 4, name, &name_size, nullptr, nullptr, nullptr, nullptr),
            ERROR_NO_MORE_ITEMS);

  // Short buffers: a name that does not fit with its zero, then data that does not fit.
  name_size = 9;  // "bCanAudio" is 9 characters
  // The capacity must include the terminator: 9 characters need 10 bytes, so 9 is refused.
  EXPECT_EQ(RegEnumValueA(key_, 0, name, &name_size, nullptr, nullptr, nullptr, nullptr),
            ERROR_MORE_DATA);
  BYTE small[2];
  DWORD type = 0, size = sizeof small;
  // Restores the full name capacity, so that only the 2-byte data buffer is too small for the
  // 4-byte number.
  name_size = sizeof name;
  EXPECT_EQ(RegEnumValueA(key_, 0, name, &name_size, nullptr, &type, small, &size),
            ERROR_MORE_DATA);
  EXPECT_EQ(size, 4u);
  EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
}

TEST_F(RegistryValues, BadArgumentsAreRefused) {
  DWORD reserved = 0, size = 4;
  BYTE buf[4];
  EXPECT_EQ(RegQueryValueExA(key_, "x", &reserved, nullptr, buf, &size), ERROR_INVALID_PARAMETER);
  // With a buffer but no size, the call cannot know how much it may write.
  EXPECT_EQ(RegQueryValueExA(key_, "x", nullptr, nullptr, buf, nullptr), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegSetValueExA(key_, "x", 0, REG_BINARY, nullptr, 4), ERROR_NOACCESS);
  // A null pointer is accepted when the length is 0, as there is nothing to read; the same pointer
  // with length 4 is refused above.
  EXPECT_EQ(RegSetValueExA(key_, "x", 0, REG_BINARY, nullptr, 0), ERROR_SUCCESS);
  EXPECT_EQ(regtest::set_sz(reinterpret_cast<HKEY>(0x1234), "x", "y"), ERROR_INVALID_HANDLE);
  EXPECT_EQ(regtest::set_sz(nullptr, "x", "y"), ERROR_INVALID_HANDLE);
}

}  // namespace
