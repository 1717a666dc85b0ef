/*
 * Exceptions that reach the platform's call of a framework procedure. None may go on into the
 * platform: the framework's own are reported with their standard message box, as a command
 * handler's failing file operation should be; running out of memory is reported too; anything
 * else ends there quietly.
 */
#include <new>

#include "afx/afxwin.h"
#include "afx/internal.h"

namespace afx {

LRESULT report_exception(UINT message) {
  try {
    throw;
  } catch (CException* e) {
    e->ReportError(MB_OK | MB_ICONEXCLAMATION);
    e->Delete();
  } catch (const std::bad_alloc&) {
    AfxMessageBox("Out of memory.", MB_OK | MB_ICONSTOP);
  } catch (...) {
  }
  // A window whose creation failed this way is not made.
  return message == WM_CREATE ? -1 : 0;
}

}  // namespace afx
