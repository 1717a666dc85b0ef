/*
 * What the install pages share: the exit confirmation, formatting of template texts and the
 * restart of the computer.
 */
#include <cstdio>
#include <vector>

#include "app/product.h"
#include "res/resource_ids.h"
#include "w32/kernel.h"
#include "wizard/wizard_pages.h"

// Holds helpers for the wizard pages: a modal exit question, printf-style formatting into a buffer
// of measured size, and a restart that asks for the shutdown privilege if the plain request fails.
CExitDlg::CExitDlg(CWnd* parent) : CDialog(IDD_EXIT, parent) {}

bool ConfirmExitSetup(CWnd* parent) {
  CExitDlg dlg(parent);
  return dlg.DoModal() == IDCANCEL;
}

namespace setup {

std::string Format(const std::string& pattern, const char* a, const char* b, const char* c,
                   const char* d, const char* e) {
  int n = std::snprintf(nullptr, 0, pattern.c_str(), a, b, c, d, e);
  if (n < 0) return pattern;
  // The count from snprintf leaves out the terminator, hence the extra byte.
  std::vector<char> out(static_cast<size_t>(n) + 1);
  std::snprintf(out.data(), out.size(), pattern.c_str(), a, b, c, d, e);
  return out.data();
}

bool RestartComputer() {
  // Enough where no privilege is needed; Windows NT and its successors want the shutdown privilege
  // enabled in the process token first.
  if (::ExitWindowsEx(EWX_REBOOT, 0)) return true;
  HANDLE token = nullptr;
  if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token))
    return false;
  TOKEN_PRIVILEGES tp{};
  ::LookupPrivilegeValueA(nullptr, SE_SHUTDOWN_NAME, &tp.Privileges[0].Luid);
  tp.PrivilegeCount = 1;
  tp.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
  ::AdjustTokenPrivileges(token, FALSE, &tp, 0, nullptr, nullptr);
  ::CloseHandle(token);
  // AdjustTokenPrivileges can report success without granting the privilege, so this second
  // request decides the result.
  return ::ExitWindowsEx(EWX_REBOOT, 0) != FALSE;
}

}  // namespace setup
