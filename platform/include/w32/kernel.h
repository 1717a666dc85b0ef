/*
 * kernel: files and folders, memory, threads and synchronisation, time, profile strings,
 * processes and the session's end.
 *
 * Paths are the platform's ("C:\SnapShot\snap001.bmp"), resolved through the machine's drive
 * map (see machine.h). Failures set the thread's last error to the platform's code.
 */
#ifndef W32_KERNEL_H
#define W32_KERNEL_H

// What this header declares is the platform's interface: exported from the library.
#pragma GCC visibility push(default)

#include <stdarg.h>
#include <stdio.h>

#include "types.h"
#include "winerror.h"

// Declares C-linkage functions, structures and constants in the shape of the Win32 API, so that
// code written for that API compiles against this platform. Work mostly runs through handles: a
// create or open call yields one, transfer and wait calls take it, and a close call ends it.
// Failure comes back as a special return value, and the detail is then read with GetLastError
// before another call replaces it. Several structures are filled partly by the caller and partly
// by the call, so their size and count fields must be set first.
W32_BEGIN_C

/* ---- errors ---- */
W32_API DWORD GetLastError(void);
W32_API void SetLastError(DWORD dwErrCode);

/* ---- files ---- */
#define GENERIC_READ 0x80000000u
// Access rights are single bits that combine with OR: GENERIC_READ | GENERIC_WRITE is 0xC0000000.
#define GENERIC_WRITE 0x40000000u
#define GENERIC_EXECUTE 0x20000000u
#define GENERIC_ALL 0x10000000u
#define FILE_SHARE_READ 0x00000001
#define FILE_SHARE_WRITE 0x00000002
#define FILE_SHARE_DELETE 0x00000004
// The dispositions are plain numbers, not bits, so exactly one is passed. Combining them picks
// another one: CREATE_NEW | CREATE_ALWAYS is 3, which is OPEN_EXISTING.
#define CREATE_NEW 1
#define CREATE_ALWAYS 2
#define OPEN_EXISTING 3
#define OPEN_ALWAYS 4
#define TRUNCATE_EXISTING 5
#define FILE_ATTRIBUTE_READONLY 0x00000001
#define FILE_ATTRIBUTE_HIDDEN 0x00000002
#define FILE_ATTRIBUTE_SYSTEM 0x00000004
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020
#define FILE_ATTRIBUTE_NORMAL 0x00000080
#define FILE_ATTRIBUTE_TEMPORARY 0x00000100
// Has all bits set, so a test such as attributes & FILE_ATTRIBUTE_DIRECTORY succeeds on it too.
// Compare with this value before testing bits, or a missing file looks like a folder.
#define INVALID_FILE_ATTRIBUTES ((DWORD)-1)
// Also a possible low half of a real size: 0x1FFFFFFFF bytes has this low half and 1 as its high
// half. When the high half is requested, the last error tells the two cases apart.
#define INVALID_FILE_SIZE ((DWORD)0xFFFFFFFF)
#define INVALID_SET_FILE_POINTER ((DWORD)-1)
// The FILE_FLAG values share one CreateFileA argument with the attributes and stay clear of their
// low bits: FILE_FLAG_DELETE_ON_CLOSE | FILE_ATTRIBUTE_NORMAL is 0x04000080. Some equal a GENERIC_
// value (0x40000000 is both FILE_FLAG_OVERLAPPED and GENERIC_WRITE), so swapped arguments still
// compile.
#define FILE_FLAG_WRITE_THROUGH 0x80000000u
#define FILE_FLAG_OVERLAPPED 0x40000000u
#define FILE_FLAG_NO_BUFFERING 0x20000000u
#define FILE_FLAG_RANDOM_ACCESS 0x10000000u
#define FILE_FLAG_SEQUENTIAL_SCAN 0x08000000u
#define FILE_FLAG_DELETE_ON_CLOSE 0x04000000u
#define FILE_BEGIN 0
#define FILE_CURRENT 1
#define FILE_END 2

/* Handles here are synchronous: an OVERLAPPED only gives the file position of the transfer. */
typedef struct _OVERLAPPED {
  ULONG_PTR Internal;
  ULONG_PTR InternalHigh;
  // Low 32 bits of the position, with OffsetHigh above them: byte 0x100000010 is Offset 0x10 and
  // OffsetHigh 1.
  DWORD Offset;
  DWORD OffsetHigh;
  HANDLE hEvent;
} OVERLAPPED, *LPOVERLAPPED;

// Failure is INVALID_HANDLE_VALUE, not null, unlike CreateEventA, CreateMutexA and CreateThread,
// which return null. A plain null check misses it.
W32_API HANDLE CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                           LPSECURITY_ATTRIBUTES lpSecurityAttributes, DWORD dwCreationDisposition,
                           DWORD dwFlagsAndAttributes, HANDLE hTemplateFile);
W32_API BOOL ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead,
                      LPDWORD lpNumberOfBytesRead, LPOVERLAPPED lpOverlapped);
W32_API BOOL WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite,
                       LPDWORD lpNumberOfBytesWritten, LPOVERLAPPED lpOverlapped);
W32_API BOOL CloseHandle(HANDLE hObject);
W32_API DWORD GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh);
// The distance is signed, so FILE_END with -16 lands 16 bytes before the end. With a high part
// given, the two halves form one signed 64-bit distance.
W32_API DWORD SetFilePointer(HANDLE hFile, LONG lDistanceToMove, PLONG lpDistanceToMoveHigh,
                             DWORD dwMoveMethod);
W32_API BOOL SetEndOfFile(HANDLE hFile);
W32_API BOOL FlushFileBuffers(HANDLE hFile);
W32_API BOOL DeleteFileA(LPCSTR lpFileName);
W32_API BOOL MoveFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName);
W32_API BOOL CopyFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, BOOL bFailIfExists);
W32_API DWORD GetFileAttributesA(LPCSTR lpFileName);
W32_API BOOL SetFileAttributesA(LPCSTR lpFileName, DWORD dwFileAttributes);
W32_API BOOL CreateDirectoryA(LPCSTR lpPathName, LPSECURITY_ATTRIBUTES lpSecurityAttributes);
W32_API BOOL RemoveDirectoryA(LPCSTR lpPathName);
W32_API BOOL SetCurrentDirectoryA(LPCSTR lpPathName);
W32_API DWORD GetCurrentDirectoryA(DWORD nBufferLength, LPSTR lpBuffer);
W32_API DWORD GetTempPathA(DWORD nBufferLength, LPSTR lpBuffer);
W32_API UINT GetTempFileNameA(LPCSTR lpPathName, LPCSTR lpPrefixString, UINT uUnique,
                              LPSTR lpTempFileName);
W32_API DWORD GetFullPathNameA(LPCSTR lpFileName, DWORD nBufferLength, LPSTR lpBuffer,
                               LPSTR* lpFilePart);
W32_API UINT GetWindowsDirectoryA(LPSTR lpBuffer, UINT uSize);
W32_API UINT GetSystemDirectoryA(LPSTR lpBuffer, UINT uSize);
W32_API DWORD GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize);
W32_API HMODULE GetModuleHandleA(LPCSTR lpModuleName);

typedef struct _WIN32_FIND_DATAA {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  // The high half comes first here; the size is nFileSizeHigh * 2^32 + nFileSizeLow, so 1 and 0
  // mean 4 GiB.
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD dwReserved0;
  DWORD dwReserved1;
  CHAR cFileName[MAX_PATH];
  // Room for a short 8.3 name: 8 + 1 + 3 characters and the terminating zero take 13 of the 14.
  CHAR cAlternateFileName[14];
} WIN32_FIND_DATAA, *LPWIN32_FIND_DATAA;
// Delivers the first match along with the handle, so a loop handles that entry before calling
// FindNextFileA. The search handle is ended with FindClose, not CloseHandle.
W32_API HANDLE FindFirstFileA(LPCSTR lpFileName, LPWIN32_FIND_DATAA lpFindFileData);
W32_API BOOL FindNextFileA(HANDLE hFindFile, LPWIN32_FIND_DATAA lpFindFileData);
W32_API BOOL FindClose(HANDLE hFindFile);

#define DRIVE_UNKNOWN 0
#define DRIVE_NO_ROOT_DIR 1
#define DRIVE_REMOVABLE 2
#define DRIVE_FIXED 3
#define DRIVE_REMOTE 4
#define DRIVE_CDROM 5
W32_API UINT GetDriveTypeA(LPCSTR lpRootPathName);
// One bit per drive letter, A being bit 0: a machine with only C: gives 4.
W32_API DWORD GetLogicalDrives(void);

/* The C library's file functions, taking platform paths. */
W32_API FILE* w32_fopen(const char* path, const char* mode);
// The prefix keeps this apart from remove in <stdio.h>, included above, which would take the path
// as a host path.
W32_API int w32_remove(const char* path);
W32_API int w32_rename(const char* oldname, const char* newname);
W32_API int _chdir(const char* path);
W32_API int _mkdir(const char* path);
W32_API int _rmdir(const char* path);
W32_API int _access(const char* path, int mode);

/* ---- memory ---- */
#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_ZEROINIT 0x0040
#define GMEM_NOCOMPACT 0x0010
#define GMEM_NODISCARD 0x0020
#define GMEM_MODIFY 0x0080
#define GMEM_DISCARDABLE 0x0100
#define GMEM_SHARE 0x2000
#define GMEM_DDESHARE 0x2000
// Works out to 0x0042. The block is movable, so the handle goes through GlobalLock to get a
// pointer.
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
// Works out to 0x0040, because GMEM_FIXED is zero; a fixed block is therefore recognised by the
// absence of GMEM_MOVEABLE, not by a bit of its own.
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)
W32_API HGLOBAL GlobalAlloc(UINT uFlags, SIZE_T dwBytes);
W32_API HGLOBAL GlobalReAlloc(HGLOBAL hMem, SIZE_T dwBytes, UINT uFlags);
W32_API LPVOID GlobalLock(HGLOBAL hMem);
W32_API BOOL GlobalUnlock(HGLOBAL hMem);
// Returns null on success and the handle itself on failure, the reverse of the allocating calls.
W32_API HGLOBAL GlobalFree(HGLOBAL hMem);
W32_API SIZE_T GlobalSize(HGLOBAL hMem);
W32_API HGLOBAL GlobalHandle(LPCVOID pMem);

#define MEM_COMMIT 0x00001000
#define MEM_RESERVE 0x00002000
#define MEM_DECOMMIT 0x00004000
#define MEM_RELEASE 0x00008000
#define PAGE_NOACCESS 0x01
#define PAGE_READONLY 0x02
#define PAGE_READWRITE 0x04
W32_API LPVOID VirtualAlloc(LPVOID lpAddress, SIZE_T dwSize, DWORD flAllocationType,
                            DWORD flProtect);
W32_API BOOL VirtualFree(LPVOID lpAddress, SIZE_T dwSize, DWORD dwFreeType);

/* ---- threads and synchronisation ---- */
#define WAIT_OBJECT_0 0x00000000u
// Wait results carry an index: WaitForMultipleObjects without bWaitAll returns WAIT_OBJECT_0 + i,
// so 2 means the third handle. An abandoned mutex is reported in the same way from this base.
#define WAIT_ABANDONED 0x00000080u
#define WAIT_TIMEOUT 0x00000102u
#define WAIT_FAILED 0xFFFFFFFFu
// Shares its range with real exit codes: a thread or process that itself ends with 259 looks as if
// it were still running. Waiting on the handle settles it.
#define STILL_ACTIVE 0x00000103u
#define THREAD_PRIORITY_NORMAL 0
#define THREAD_PRIORITY_ABOVE_NORMAL 1
#define THREAD_PRIORITY_HIGHEST 2
#define THREAD_PRIORITY_BELOW_NORMAL (-1)
// The new thread does not run until ResumeThread is called on its handle.
#define CREATE_SUSPENDED 0x00000004

typedef DWORD(WINAPI* LPTHREAD_START_ROUTINE)(LPVOID lpThreadParameter);
W32_API HANDLE CreateThread(LPSECURITY_ATTRIBUTES lpThreadAttributes, SIZE_T dwStackSize,
                            LPTHREAD_START_ROUTINE lpStartAddress, LPVOID lpParameter,
                            DWORD dwCreationFlags, LPDWORD lpThreadId);
W32_API DWORD ResumeThread(HANDLE hThread);
W32_API BOOL GetExitCodeThread(HANDLE hThread, LPDWORD lpExitCode);
W32_API BOOL SetThreadPriority(HANDLE hThread, int nPriority);
W32_API DWORD GetCurrentThreadId(void);
W32_API DWORD GetCurrentProcessId(void);
W32_API HANDLE GetCurrentProcess(void);
W32_API HANDLE GetCurrentThread(void);

/* A critical section is opaque storage large enough for a recursive lock; its layout is ours. */
typedef struct _CRITICAL_SECTION {
  void* impl;
  LONG LockCount;
  LONG RecursionCount;
  DWORD_PTR OwningThread;
  DWORD_PTR reserved[4];
} CRITICAL_SECTION, *LPCRITICAL_SECTION;
// Must come before any other use of the section, and DeleteCriticalSection after the last. The
// lock is recursive, so a thread that enters twice must leave twice before another can get in.
W32_API void InitializeCriticalSection(LPCRITICAL_SECTION lpCriticalSection);
W32_API void EnterCriticalSection(LPCRITICAL_SECTION lpCriticalSection);
W32_API BOOL TryEnterCriticalSection(LPCRITICAL_SECTION lpCriticalSection);
W32_API void LeaveCriticalSection(LPCRITICAL_SECTION lpCriticalSection);
W32_API void DeleteCriticalSection(LPCRITICAL_SECTION lpCriticalSection);

// A manual-reset event stays set until ResetEvent and lets all waiters through; an auto-reset one
// is cleared by releasing a single waiter.
W32_API HANDLE CreateEventA(LPSECURITY_ATTRIBUTES lpEventAttributes, BOOL bManualReset,
                            BOOL bInitialState, LPCSTR lpName);
W32_API BOOL SetEvent(HANDLE hEvent);
W32_API BOOL ResetEvent(HANDLE hEvent);
W32_API BOOL PulseEvent(HANDLE hEvent);
W32_API HANDLE CreateMutexA(LPSECURITY_ATTRIBUTES lpMutexAttributes, BOOL bInitialOwner,
                            LPCSTR lpName);
W32_API BOOL ReleaseMutex(HANDLE hMutex);
W32_API DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds);
W32_API DWORD WaitForMultipleObjects(DWORD nCount, const HANDLE* lpHandles, BOOL bWaitAll,
                                     DWORD dwMilliseconds);
W32_API LONG InterlockedIncrement(LONG volatile* Addend);
// Returns the new value, so the caller that sees 0 dropped the last reference. InterlockedExchange
// returns the old value instead.
W32_API LONG InterlockedDecrement(LONG volatile* Addend);
W32_API LONG InterlockedExchange(LONG volatile* Target, LONG Value);

/* ---- time ---- */
W32_API void Sleep(DWORD dwMilliseconds);
// Milliseconds in 32 bits wrap after about 49.7 days. Subtract as DWORD instead of comparing
// times: from 0xFFFFFFF0 to 0x10 gives 0x20, or 32 ms.
W32_API DWORD GetTickCount(void);
W32_API DWORD timeGetTime(void);
W32_API void GetLocalTime(LPSYSTEMTIME lpSystemTime);
W32_API void GetSystemTime(LPSYSTEMTIME lpSystemTime);
W32_API BOOL QueryPerformanceCounter(LONGLONG* lpPerformanceCount);
// Counts per second, the divisor for counter differences: 500 counts at 1000 per second are half a
// second.
W32_API BOOL QueryPerformanceFrequency(LONGLONG* lpFrequency);

/* ---- version ---- */
W32_API DWORD GetVersion(void);
typedef struct _OSVERSIONINFOA {
  // Set by the caller to the structure's size before GetVersionExA, which checks it.
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  CHAR szCSDVersion[128];
} OSVERSIONINFOA, *LPOSVERSIONINFOA;
#define VER_PLATFORM_WIN32_WINDOWS 1
#define VER_PLATFORM_WIN32_NT 2
W32_API BOOL GetVersionExA(LPOSVERSIONINFOA lpVersionInformation);

/* ---- profile strings (ini files) ---- */
W32_API DWORD GetPrivateProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault,
                                       LPSTR lpReturnedString, DWORD nSize, LPCSTR lpFileName);
// The default is signed but the result is not: a default of -1 comes back as 0xFFFFFFFF and needs
// a cast before a test for negative values.
W32_API UINT GetPrivateProfileIntA(LPCSTR lpAppName, LPCSTR lpKeyName, INT nDefault,
                                   LPCSTR lpFileName);
// A null lpString deletes the key, and a null lpKeyName deletes the whole section.
W32_API BOOL WritePrivateProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString,
                                        LPCSTR lpFileName);
W32_API DWORD GetProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault,
                                LPSTR lpReturnedString, DWORD nSize);
W32_API BOOL WriteProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString);
W32_API UINT GetProfileIntA(LPCSTR lpAppName, LPCSTR lpKeyName, INT nDefault);

/* ---- processes ---- */
typedef struct _STARTUPINFOA {
  DWORD cb;
  LPSTR lpReserved;
  LPSTR lpDesktop;
  LPSTR lpTitle;
  DWORD dwX;
  DWORD dwY;
  DWORD dwXSize;
  DWORD dwYSize;
  DWORD dwXCountChars;
  DWORD dwYCountChars;
  DWORD dwFillAttribute;
  DWORD dwFlags;
  // Counts only when dwFlags contains STARTF_USESHOWWINDOW.
  WORD wShowWindow;
  WORD cbReserved2;
  LPBYTE lpReserved2;
  HANDLE hStdInput;
  HANDLE hStdOutput;
  HANDLE hStdError;
} STARTUPINFOA, *LPSTARTUPINFOA;
typedef struct _PROCESS_INFORMATION {
  // On success the caller owns this handle and hThread and closes both, even if it never waits for
  // the process. Closing them does not end it.
  HANDLE hProcess;
  HANDLE hThread;
  DWORD dwProcessId;
  DWORD dwThreadId;
} PROCESS_INFORMATION, *LPPROCESS_INFORMATION;
#define STARTF_USESHOWWINDOW 0x00000001
W32_API UINT WinExec(LPCSTR lpCmdLine, UINT uCmdShow);
// The command line is not const: pass a writable buffer, not a string literal.
W32_API BOOL CreateProcessA(LPCSTR lpApplicationName, LPSTR lpCommandLine,
                            LPSECURITY_ATTRIBUTES lpProcessAttributes,
                            LPSECURITY_ATTRIBUTES lpThreadAttributes, BOOL bInheritHandles,
                            DWORD dwCreationFlags, LPVOID lpEnvironment, LPCSTR lpCurrentDirectory,
                            LPSTARTUPINFOA lpStartupInfo,
                            LPPROCESS_INFORMATION lpProcessInformation);
W32_API BOOL GetExitCodeProcess(HANDLE hProcess, LPDWORD lpExitCode);
W32_API void ExitProcess(UINT uExitCode);
W32_API LPSTR GetCommandLineA(void);

/* ---- modules ---- */
typedef LONG_PTR(WINAPI* FARPROC)(void);
W32_API HMODULE LoadLibraryA(LPCSTR lpLibFileName);
// Null when the name is not found. Cast the result to the function's real type before calling, as
// LPMAPISENDMAIL serves for MAPISendMail.
W32_API FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName);
W32_API BOOL FreeLibrary(HMODULE hLibModule);

/* ---- the session's end and the privileges it needs ---- */
#define EWX_LOGOFF 0
// These flags combine with OR, as in EWX_REBOOT | EWX_FORCE, which is 6. EWX_LOGOFF is zero, so it
// cannot be tested as a bit.
#define EWX_SHUTDOWN 0x00000001
#define EWX_REBOOT 0x00000002
#define EWX_FORCE 0x00000004
#define EWX_POWEROFF 0x00000008
#define TOKEN_ADJUST_PRIVILEGES 0x0020
#define TOKEN_QUERY 0x0008
#define SE_PRIVILEGE_ENABLED 0x00000002L
#define SE_PRIVILEGE_ENABLED_BY_DEFAULT 0x00000001L
#define SE_PRIVILEGE_REMOVED 0x00000004L
#define SE_SHUTDOWN_NAME "SeShutdownPrivilege"
typedef struct _LUID {
  DWORD LowPart;
  LONG HighPart;
} LUID, *PLUID;
typedef struct _LUID_AND_ATTRIBUTES {
  LUID Luid;
  DWORD Attributes;
} LUID_AND_ATTRIBUTES;
typedef struct _TOKEN_PRIVILEGES {
  DWORD PrivilegeCount;
  // Declared with one entry, but PrivilegeCount says how many follow; more than one needs a larger
  // allocation.
  LUID_AND_ATTRIBUTES Privileges[1];
} TOKEN_PRIVILEGES, *PTOKEN_PRIVILEGES;
// On Windows 2000, shutting down needs a privilege enabled first: OpenProcessToken with
// TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY (0x28), LookupPrivilegeValueA for SE_SHUTDOWN_NAME, then
// AdjustTokenPrivileges with SE_PRIVILEGE_ENABLED.
W32_API BOOL ExitWindowsEx(UINT uFlags, DWORD dwReserved);
W32_API BOOL OpenProcessToken(HANDLE ProcessHandle, DWORD DesiredAccess, PHANDLE TokenHandle);
W32_API BOOL LookupPrivilegeValueA(LPCSTR lpSystemName, LPCSTR lpName, PLUID lpLuid);
// Can return TRUE without granting everything asked for, so check GetLastError after success as
// well.
W32_API BOOL AdjustTokenPrivileges(HANDLE TokenHandle, BOOL DisableAllPrivileges,
                                   PTOKEN_PRIVILEGES NewState, DWORD BufferLength,
                                   PTOKEN_PRIVILEGES PreviousState, PDWORD ReturnLength);

/* ---- arithmetic ---- */
W32_API int MulDiv(int nNumber, int nNumerator, int nDenominator);

/* ---- strings ---- */
W32_API int lstrlenA(LPCSTR lpString);
W32_API LPSTR lstrcpyA(LPSTR lpString1, LPCSTR lpString2);
// iMaxLength includes the terminating zero: copying "snapshot" with 4 stores "sna".
W32_API LPSTR lstrcpynA(LPSTR lpString1, LPCSTR lpString2, int iMaxLength);
W32_API LPSTR lstrcatA(LPSTR lpString1, LPCSTR lpString2);
W32_API int lstrcmpA(LPCSTR lpString1, LPCSTR lpString2);
W32_API int lstrcmpiA(LPCSTR lpString1, LPCSTR lpString2);
/* At most 1024 characters are stored, the terminating zero included, as on the platform. */
W32_API int wsprintfA(LPSTR buffer, LPCSTR format, ...);
// Takes a va_list so that a variadic wrapper can pass its own arguments on.
W32_API int wvsprintfA(LPSTR buffer, LPCSTR format, va_list args);
W32_API int _stricmp(const char* a, const char* b);
W32_API int _strnicmp(const char* a, const char* b, size_t n);

W32_END_C

#pragma GCC visibility pop

#endif
