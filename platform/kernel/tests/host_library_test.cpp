/*
 * The loader of the platform's back-ends: the first soname that loads is taken, a missing
 * library or function makes the back-end unusable with the reason in words, and a table is
 * loaded once for the process.
 */
#include <gtest/gtest.h>

#include <string>

#include "w32/host_library.h"

namespace {

using w32::kernel::HostLibrary;

constexpr const char* kNoSuchLibrary = "libw32-no-such-backend.so.0";

TEST(HostLibraryTest, TheFirstSonameThatLoadsIsTakenAndAMissingOneSaysSo) {
  struct Case {
    std::initializer_list<const char*> sonames;
    bool ok;
    const char* error_start;
  } cases[] = {
      {{kNoSuchLibrary}, false, "libm is not installed ("},
      {{kNoSuchLibrary, "libm.so.6"}, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sonames.size());
    HostLibrary library(c.sonames, "libm");
    double (*cos)(double) = nullptr;
    // Resolving from a library that did not load leaves the pointer null, so a table can be filled
    // without testing ok() before each function.
    library.resolve(cos, "cos");
    EXPECT_EQ(library.ok(), c.ok) << library.error();
    // rfind from position 0 tests how the text starts; what follows the bracket is left open.
    EXPECT_EQ(library.error().rfind(c.error_start, 0), 0u) << library.error();
    if (c.ok) {
      EXPECT_EQ(cos(0.0), 1.0);
    } else {
      EXPECT_EQ(cos, nullptr);
    }
  }
  EXPECT_TRUE(w32::kernel::host_library_loaded({kNoSuchLibrary, "libm.so.6"}));
  EXPECT_FALSE(w32::kernel::host_library_loaded({kNoSuchLibrary}));
}

TEST(HostLibraryTest, AMissingFunctionMakesTheLibraryUnusableAndIsNamed) {
  HostLibrary library({"libm.so.6"}, "libm");
  double (*cos)(double) = nullptr;
  double (*missing)(double) = nullptr;
  double (*also_missing)(double) = nullptr;
  // The order is missing, present, missing: the error keeps the first missing name, and the
  // failure does not stop cos from being resolved after it.
  library.resolve(missing, "w32_no_such_function");
  library.resolve(cos, "cos");
  library.resolve(also_missing, "w32_nor_this_one");
  EXPECT_FALSE(library.ok());
  EXPECT_EQ(library.error(), "the installed libm is too old (no w32_no_such_function)");
  EXPECT_EQ(missing, nullptr);
  EXPECT_NE(cos, nullptr) << "what is there is still resolved";
}

struct MissingBackend {
  double (*cos)(double) = nullptr;
};

int fills = 0;

// Counts its runs so that the test can tell a remembered failure from a new attempt. The text it
// returns is the reason load_host_table hands to callers.
std::string fill_missing(MissingBackend& table) {
  ++fills;
  HostLibrary library({kNoSuchLibrary}, "the test back-end");
  library.resolve(table.cos, "cos");
  return library.error();
}

TEST(HostLibraryTest, ATableThatCannotBeLoadedIsTriedOnceAndGivesItsReasonEveryTime) {
  for (int i = 0; i < 2; ++i) {
    std::string error;
    EXPECT_EQ(w32::kernel::load_host_table(fill_missing, &error), nullptr);
    EXPECT_EQ(error.rfind("the test back-end is not installed (", 0), 0u) << error;
    EXPECT_NE(error.find(kNoSuchLibrary), std::string::npos) << error;
  }
  // A caller that does not want the reason may pass null.
  EXPECT_EQ(w32::kernel::load_host_table(fill_missing, nullptr), nullptr);
  // Three calls in all, two in the loop and one above, but a single fill: the failure is
  // remembered along with its text.
  EXPECT_EQ(fills, 1);
}

}  // namespace
