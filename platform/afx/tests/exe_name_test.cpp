/*
 * The application object knows the program file's name without folder and extension, which
 * programs use to choose their role.
 */
#include <gtest/gtest.h>

#include "afx/afxwin.h"
#include "w32test/fresh_machine.h"

namespace {

class NameApp : public CWinApp {
 public:
  std::string seen;
  BOOL InitInstance() override {
    seen = m_pszExeName ? m_pszExeName : "<null>";
    return FALSE;
  }
};

TEST(ExeName, IsTheProgramFilesBaseName) {
  w32test::FreshMachine machine;
  NameApp app;
  AfxWinMain(0, nullptr);
  EXPECT_EQ(app.seen, "afx_tests");
}

}  // namespace
