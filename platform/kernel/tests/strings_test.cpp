/*
 * The kernel's string functions and wsprintfA's subset of printf.
 */
#include <gtest/gtest.h>

#include <string>

#include "w32/kernel.h"

namespace {

TEST(StringsTest, CopiesAndLengths) {
  // The buffer is filled to its last character, so a missing terminator would show up in the
  // comparisons.
  char buf[16] = "xxxxxxxxxxxxxxx";
  EXPECT_EQ(lstrcpynA(buf, "Kestrane", 5), buf);
  EXPECT_STREQ(buf, "Kest") << "at most n - 1 characters and the terminator";
  lstrcpyA(buf, "Skivra");
  lstrcatA(buf, "-USB");
  EXPECT_STREQ(buf, "Skivra-USB");
  EXPECT_EQ(lstrlenA(buf), 10);
  EXPECT_EQ(lstrlenA(nullptr), 0);
  // A size of 1 has room for the terminator alone, so nothing is copied.
  EXPECT_STREQ(lstrcpynA(buf, "abc", 1), "");
}

TEST(StringsTest, ComparisonsIgnoreOrHonourCaseAsThePlatformDoes) {
  struct Case {
    const char* a;
    const char* b;
    int cmp, cmpi, stricmp_sign;
  } cases[] = {
      {"UNINSTAL", "uninstal", 1, 0, 0},
      {"apple", "Banana", -1, -1, -1},  // word order, not byte
                                        // order
      {"abc", "abd", -1, -1, -1},
      {"ab", "abc", -1, -1, -1},
      {"same", "same", 0, 0, 0},
  };
  // Only the sign of _stricmp is compared, since its size is not fixed, while lstrcmpA and
  // lstrcmpiA must give exactly -1, 0 or 1.
  auto sign = [](int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
    // In word order "apple" comes before "Banana", although the byte for "B" is the smaller one.
    // Case only breaks ties: "UNINSTAL" sorts after "uninstal".
    EXPECT_EQ(lstrcmpA(c.a, c.b), c.cmp);
    EXPECT_EQ(lstrcmpiA(c.a, c.b), c.cmpi);
    EXPECT_EQ(sign(_stricmp(c.a, c.b)), c.stricmp_sign);
    EXPECT_EQ(lstrcmpA(c.b, c.a), -c.cmp);
  }
  // The first seven characters, "LUMORA.", match without regard to case; the eighth compares "E"
  // with "h".
  EXPECT_EQ(_strnicmp("LUMORA.EXE", "lumora.hlp", 7), 0);
  EXPECT_NE(_strnicmp("LUMORA.EXE", "lumora.hlp", 8), 0);
}

TEST(StringsTest, WsprintfKnowsThePlatformsConversions) {
  char buf[1100];
  // Each row formats into the shared buf and copies it into got through the comma operator. The
  // rows are initialised in order, so each copy is made before the next call overwrites the
  // buffer.
  struct Case {
    std::string got;
    const char* want;
  } cases[] = {
      {(wsprintfA(buf, "%d%%", 57), buf), "57%"},
      {(wsprintfA(buf, "%5d|%-5d|%05d", -42, 42, -42), buf), "  -42|42   |-0042"},
      {(wsprintfA(buf, "%u %lu %i %ld", 4000000000u, 7u, -3, -4), buf), "4000000000 7 -3 -4"},
      {(wsprintfA(buf, "%x %X %#x %08lX", 255u, 255u, 255u, 0xBEEFu), buf), "ff FF 0xff 0000BEEF"},
      {(wsprintfA(buf, "%.3d %.0d", 7, 0), buf), "007 "},
      {(wsprintfA(buf, "[%s] [%.3s] [%6s] [%-6s]", "Setup", "Setup", "ab", "ab"), buf),
       "[Setup] [Set] [    ab] [ab    ]"},
      {(wsprintfA(buf, "%c%c%3c", 'O', 'K', '!'), buf), "OK  !"},
      {(wsprintfA(buf, "%s", static_cast<const char*>(nullptr)), buf), "(null)"},
      {(wsprintfA(buf, "%hd %hu", 65535, 65537), buf), "-1 1"},
      {(wsprintfA(buf, "The directory:\n\n'%s'\n\n", "C:\\APPS"), buf),
       "The directory:\n\n'C:\\APPS'\n\n"},
  };
  // In the "%hd %hu" row the values are cut to 16 bits, so 65535 becomes -1 and 65537 becomes 1.
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
  std::string big(2000, 'x');
  // The result counts 1023 characters without the terminator, and buf, at 1100 bytes, is large
  // enough for the full 1024.
  EXPECT_EQ(wsprintfA(buf, "%s", big.c_str()), 1023) << "cut at 1024 with the terminator";
  EXPECT_EQ(std::string(buf).size(), 1023u);
}

}  // namespace
