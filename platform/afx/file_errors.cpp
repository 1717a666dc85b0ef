/*
 * File errors: the cause of a platform error code, the standard messages the framework shows
 * for them (its string resources when the program carries them, English otherwise), and the
 * rename and remove operations that raise them.
 */
#include <cstring>

#include "afx/afxwin.h"

namespace {

// Turns platform error codes into causes and causes into text for the user. A failing rename or
// remove throws a CFileException holding the cause, the code and the file name; ReportError later
// asks it for its message and shows that in a box. The table of causes links each one to a string
// resource and to the English text used when the resource is empty.
struct Cause {
  int cause;
  UINT message;
  const char* text;
};

// GetErrorMessage takes the generic row by subscript, so that row must stay at the index equal to
// its cause's value. The other rows are found by searching.
const Cause kCauses[] = {
    {CFileException::none, AFX_IDP_FILE_NONE, "No error occurred."},
    {CFileException::genericException, AFX_IDP_FILE_GENERIC,
     "An unknown error occurred while accessing %1."},
    {CFileException::fileNotFound, AFX_IDP_FILE_NOT_FOUND, "%1 was not found."},
    {CFileException::badPath, AFX_IDP_FILE_BAD_PATH, "%1 contains an incorrect path."},
    {CFileException::tooManyOpenFiles, AFX_IDP_FILE_TOO_MANY_OPEN,
     "%1 could not be opened because there are too many open files."},
    {CFileException::accessDenied, AFX_IDP_FILE_ACCESS_DENIED, "Access to %1 was denied."},
    {CFileException::invalidFile, AFX_IDP_FILE_INVALID_FILE,
     "An incorrect file handle was associated with %1."},
    {CFileException::removeCurrentDir, AFX_IDP_FILE_REMOVE_CURRENT,
     "%1 could not be removed because it is the current directory."},
    {CFileException::directoryFull, AFX_IDP_FILE_DIR_FULL,
     "%1 could not be created because the directory is full."},
    {CFileException::badSeek, AFX_IDP_FILE_BAD_SEEK, "Seek failed on %1."},
    {CFileException::hardIO, AFX_IDP_FILE_HARD_IO,
     "A hardware I/O error was reported while accessing %1."},
    {CFileException::sharingViolation, AFX_IDP_FILE_SHARING,
     "A sharing violation occurred while accessing %1."},
    {CFileException::lockViolation, AFX_IDP_FILE_LOCKING,
     "A locking violation occurred while accessing %1."},
    {CFileException::diskFull, AFX_IDP_FILE_DISKFULL, "Disk full while accessing %1."},
    {CFileException::endOfFile, AFX_IDP_FILE_EOF, "An attempt was made to access %1 past its end."},
};

// Cuts the text to fit and still reports success: "Disk full" with max 5 gives "Disk" and the
// closing zero. The check for zero also keeps max - 1 from wrapping round.
bool copy_out(const std::string& s, LPSTR out, UINT max) {
  if (!out || max == 0) return false;
  size_t n = std::min<size_t>(s.size(), max - 1);
  std::memcpy(out, s.data(), n);
  out[n] = 0;
  return true;
}

}  // namespace

// The base exception has no text of its own; FALSE makes ReportError fall back to the caller's
// string or the standard one.
BOOL CException::GetErrorMessage(LPSTR out, UINT max, UINT* help) const {
  if (help) *help = 0;
  if (out && max) *out = 0;
  return FALSE;
}

int CException::ReportError(UINT type, UINT message_id) const {
  char text[512];
  if (GetErrorMessage(text, sizeof text)) return AfxMessageBox(text, type);
  // The caller's string id counts only when the exception has no message.
  if (message_id == 0) message_id = AFX_IDP_NO_ERROR_AVAILABLE;
  std::string s = AfxLoadString(message_id);
  if (s.empty()) s = "No error message is available.";
  return AfxMessageBox(s.c_str(), type);
}

BOOL CFileException::GetErrorMessage(LPSTR out, UINT max, UINT* help) const {
  if (help) *help = 0;
  // The default for a cause that is not in the table.
  const Cause* c = &kCauses[CFileException::genericException];
  for (const Cause& k : kCauses)
    if (k.cause == m_cause) c = &k;
  std::string s = AfxLoadString(c->message);
  if (s.empty()) s = c->text;
  // "%1 was not found." with the file a.txt becomes "a.txt was not found." A resource without the
  // mark is used as it is.
  size_t at = s.find("%1");
  if (at != std::string::npos)
    s.replace(at, 2, m_strFileName.empty() ? "an unnamed file" : m_strFileName);
  return copy_out(s, out, max);
}

int CFileException::OsErrorToException(LONG e) {
  switch (e) {
    case 0:
      return none;
    case ERROR_FILE_NOT_FOUND:
      return fileNotFound;
    case ERROR_PATH_NOT_FOUND:
      return badPath;
    case ERROR_TOO_MANY_OPEN_FILES:
      return tooManyOpenFiles;
    // A file that already exists counts as access denied, as there is no separate cause for it.
    case ERROR_ACCESS_DENIED:
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return accessDenied;
    case ERROR_INVALID_HANDLE:
      return invalidFile;
    case ERROR_CURRENT_DIRECTORY:
      return removeCurrentDir;
    case ERROR_CANNOT_MAKE:
      return directoryFull;
    case ERROR_NEGATIVE_SEEK:
      return badSeek;
    case ERROR_SHARING_VIOLATION:
      return sharingViolation;
    case ERROR_LOCK_VIOLATION:
      return lockViolation;
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL:
      return diskFull;
    case ERROR_HANDLE_EOF:
      return endOfFile;
  }
  // Covers the device errors 19 to 31, such as a failed CRC check (23). Sharing and lock
  // violations, 32 and 33, have their own cases above.
  if (e >= ERROR_WRITE_PROTECT && e <= ERROR_GEN_FAILURE) return hardIO;
  return genericException;
}

void CFileException::ThrowOsError(LONG e, LPCSTR name) {
  // Thrown as a pointer, so whoever catches it must call Delete, as afx::report_exception does.
  throw new CFileException(OsErrorToException(e), e, name);
}

// For callers that already know the cause; the code is only carried along, not translated.
void AfxThrowFileException(int cause, LONG e, LPCSTR name) {
  throw new CFileException(cause, e, name);
}

// The error names the source file, even when the destination is what failed.
void CFile::Rename(LPCSTR from, LPCSTR to) {
  if (!::MoveFileA(from, to))
    CFileException::ThrowOsError(static_cast<LONG>(::GetLastError()), from);
}

void CFile::Remove(LPCSTR name) {
  if (!::DeleteFileA(name)) CFileException::ThrowOsError(static_cast<LONG>(::GetLastError()), name);
}
