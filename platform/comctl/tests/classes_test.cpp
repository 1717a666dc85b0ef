/*
 * The common controls' classes are the window manager's built-in classes: a process has them
 * without starting the library (InitCommonControls) or naming them first, and a fresh machine
 * keeps them while a program's own classes go with the machine it was registered on.
 */
#include <gtest/gtest.h>

#include <string>

#include "w32/commctrl.h"
#include "w32/user.h"
#include "w32test/fresh_machine.h"

namespace {

constexpr const char* kClasses[] = {UPDOWN_CLASSA,   TOOLBARCLASSNAMEA, TOOLTIPS_CLASSA,
                                    REBARCLASSNAMEA, STATUSCLASSNAMEA,  TRACKBAR_CLASSA};

// The class is defined, and a window of it is made and named by it.
void expect_usable(const char* name) {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  ASSERT_TRUE(GetClassInfoExA(nullptr, name, &wc)) << name;
  EXPECT_NE(wc.lpfnWndProc, nullptr) << name;
  HWND parent = CreateWindowExA(0, "Static", "", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr,
                                nullptr, nullptr, nullptr);
  ASSERT_TRUE(parent);
  bool popup = std::string(name) == TOOLTIPS_CLASSA;
  HWND w = CreateWindowExA(0, name, "", popup ? WS_POPUP : WS_CHILD, 0, 0, 100, 20, parent,
                           popup ? nullptr : reinterpret_cast<HMENU>(1), nullptr, nullptr);
  EXPECT_TRUE(w) << name;
  char got[64] = {};
  GetClassNameA(w, got, sizeof got);
  EXPECT_STREQ(got, name);
  DestroyWindow(parent);
}

using CommonClassesTest = w32test::MachineTest;

TEST_F(CommonClassesTest, AreThereWithoutStartingTheLibrary) {
  for (const char* name : kClasses) expect_usable(name);
}

TEST_F(CommonClassesTest, OutliveAFreshMachineAsAProgramsClassDoesNot) {
  WNDCLASSA own{};
  own.lpfnWndProc = DefWindowProcA;
  own.lpszClassName = "ProgramsOwnClass";
  ASSERT_TRUE(RegisterClassA(&own));
  for (const char* name : kClasses) expect_usable(name);

  w32test::FreshMachine next;
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  EXPECT_FALSE(GetClassInfoExA(nullptr, "ProgramsOwnClass", &wc));
  for (const char* name : kClasses) expect_usable(name);
}

}  // namespace
