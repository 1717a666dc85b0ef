/*
 * The framework's exceptions and the file operations that raise them. Exceptions are thrown
 * as pointers and caught as pointers, as the platform's framework does; one that reaches a
 * window procedure uncaught is reported there with its standard message box, so a failing
 * rename in a command handler tells the user and the program carries on. Included by
 * afxwin.h.
 */
#ifndef AFX_AFXFILE_H
#define AFX_AFXFILE_H

// What this header declares is the platform's interface: exported from the library.
#pragma GCC visibility push(default)

#include <string>

#include "w32/kernel.h"
#include "w32/user.h"

// The framework's standard messages of file errors (string ids of its own resources).
#define AFX_IDP_NO_ERROR_AVAILABLE 0xF006
#define AFX_IDP_FILE_NONE 0xF120
#define AFX_IDP_FILE_GENERIC 0xF121
#define AFX_IDP_FILE_NOT_FOUND 0xF122
#define AFX_IDP_FILE_BAD_PATH 0xF123
#define AFX_IDP_FILE_TOO_MANY_OPEN 0xF124
#define AFX_IDP_FILE_ACCESS_DENIED 0xF125
#define AFX_IDP_FILE_INVALID_FILE 0xF126
#define AFX_IDP_FILE_REMOVE_CURRENT 0xF127
#define AFX_IDP_FILE_DIR_FULL 0xF128
#define AFX_IDP_FILE_BAD_SEEK 0xF129
#define AFX_IDP_FILE_HARD_IO 0xF12A
#define AFX_IDP_FILE_SHARING 0xF12B
#define AFX_IDP_FILE_LOCKING 0xF12C
#define AFX_IDP_FILE_DISKFULL 0xF12D
#define AFX_IDP_FILE_EOF 0xF12E

class CException {
 public:
  virtual ~CException() = default;
  // The text the standard box shows; FALSE when there is none.
  virtual BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError,
                               UINT* pnHelpContext = nullptr) const;
  // Shows the error in the standard message box; returns the box's answer.
  virtual int ReportError(UINT nType = MB_OK, UINT nMessageID = 0) const;
  void Delete() { delete this; }
};

class CFileException : public CException {
 public:
  enum {
    none,
    genericException,
    fileNotFound,
    badPath,
    tooManyOpenFiles,
    accessDenied,
    invalidFile,
    removeCurrentDir,
    directoryFull,
    badSeek,
    hardIO,
    sharingViolation,
    lockViolation,
    diskFull,
    endOfFile
  };
  explicit CFileException(int cause = none, LONG lOsError = -1, LPCSTR lpszFileName = nullptr)
      : m_cause(cause), m_lOsError(lOsError), m_strFileName(lpszFileName ? lpszFileName : "") {}
  int m_cause;
  LONG m_lOsError;
  std::string m_strFileName;

  BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError,
                       UINT* pnHelpContext = nullptr) const override;
  // The cause for a platform error code (GetLastError).
  static int OsErrorToException(LONG lOsError);
  [[noreturn]] static void ThrowOsError(LONG lOsError, LPCSTR lpszFileName = nullptr);
};

[[noreturn]] void AfxThrowFileException(int cause, LONG lOsError = -1,
                                        LPCSTR lpszFileName = nullptr);

// The file operations the programs need; each raises a CFileException when the platform refuses.
class CFile {
 public:
  static void Rename(LPCSTR lpszOldName, LPCSTR lpszNewName);
  static void Remove(LPCSTR lpszFileName);
};

#define TRY try
#define CATCH(class_name, e) catch (class_name * e)
#define AND_CATCH(class_name, e) catch (class_name * e)
#define END_CATCH
#define CATCH_ALL(e) catch (CException * e)
#define AND_CATCH_ALL(e) catch (CException * e)
#define END_CATCH_ALL
#define THROW(e) throw e
#define THROW_LAST() throw

#pragma GCC visibility pop

#endif
