/*
 * Files on the machine: opening by platform path, the dispositions, transfers, the refusals
 * the platform makes (existing targets, non-empty folders, read-only files, unmapped drives),
 * uncached writes on tmpfs and on disk, and a full disk.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "w32/kernel.h"
#include "w32/machine.h"
#include "w32test/fresh_machine.h"

namespace {

using FileTest = w32test::MachineTest;

// Planted as the last error before a call, so a row expecting ERROR_SUCCESS proves that the call
// itself stored zero instead of leaving an old value in place. In the folder table it marks the
// rows that succeed, whose last error is not compared.
constexpr DWORD kNone = 0xDEADBEEF;  // "no particular error expected"

// The share mode is 0, so a file opened here for writing stays in use until the handle is closed;
// a test that opens the same name again has to close first. The caller owns the handle. Zero flags
// stand for FILE_ATTRIBUTE_NORMAL.
HANDLE open_file(const char* name, DWORD access, DWORD disposition, DWORD flags = 0) {
  return CreateFileA(name, access, 0, nullptr, disposition, flags ? flags : FILE_ATTRIBUTE_NORMAL,
                     nullptr);
}

// A short write counts as failure even when WriteFile reports success, because the count has to
// equal the size asked for.
bool write_all(HANDLE h, const std::string& bytes) {
  DWORD n = 0;
  return WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr) &&
         n == bytes.size();
}

// Reads from the handle's current position, not from the start. End of file shows as a successful
// read of zero bytes, which ends the loop. Bytes are appended by count, so zero bytes inside the
// data are kept.
std::string read_all(HANDLE h) {
  std::string out;
  char buf[4096];
  DWORD n = 0;
  while (ReadFile(h, buf, sizeof buf, &n, nullptr) && n > 0) out.append(buf, n);
  return out;
}

TEST_F(FileTest, ExistingNamesAreFoundInAnyCaseAndNewOnesKeepTheCaseGiven) {
  // A missing folder on the way gives ERROR_PATH_NOT_FOUND, as distinct from the
  // ERROR_FILE_NOT_FOUND of a missing last name. The same call succeeds below once the folder is
  // there.
  HANDLE h = open_file("C:\\SnapShot\\snap001.bmp", GENERIC_WRITE, CREATE_NEW);
  EXPECT_EQ(h, INVALID_HANDLE_VALUE) << "the folder does not exist yet";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  ASSERT_TRUE(CreateDirectoryA("C:\\SnapShot", nullptr));
  h = open_file("C:\\SnapShot\\snap001.bmp", GENERIC_WRITE, CREATE_NEW);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  ASSERT_TRUE(write_all(h, "BM-data"));
  ASSERT_TRUE(CloseHandle(h));
  // Looks at the host's own tree, past the platform's case-blind lookup, so the spelling given at
  // creation is what has to be on disk.
  EXPECT_TRUE(std::filesystem::exists(machine_.root() / "drive_c/SnapShot/snap001.bmp"));

  // Both the folder and the file are spelled in another case, so each part of the path has to be
  // matched without regard to case.
  h = open_file("c:\\snapshot\\SNAP001.BMP", GENERIC_READ, OPEN_EXISTING);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_EQ(read_all(h), "BM-data");
  CloseHandle(h);
}

TEST_F(FileTest, DispositionsCreateOpenAndTruncateAsThePlatformDoes) {
  machine_.write_file("C:\\old.txt", "old contents");
  // The rows run in order on the same files. old.txt keeps its text until the CREATE_ALWAYS row
  // empties it, and none.txt must still be missing when TRUNCATE_EXISTING is tried, so a row moved
  // or added can change what later rows should expect.
  struct Case {
    const char* name;
    DWORD disposition;
    bool opens;
    DWORD error;                 // last error afterwards
    const char* contents_after;  // of the file after opening (and closing) it; null: no file
  } cases[] = {
      {"C:\\old.txt", CREATE_NEW, false, ERROR_FILE_EXISTS, "old contents"},
      {"C:\\new1.txt", CREATE_NEW, true, ERROR_SUCCESS, ""},
      {"C:\\old.txt", OPEN_EXISTING, true, ERROR_SUCCESS, "old contents"},
      {"C:\\none.txt", OPEN_EXISTING, false, ERROR_FILE_NOT_FOUND, nullptr},
      {"C:\\old.txt", OPEN_ALWAYS, true, ERROR_ALREADY_EXISTS, "old contents"},
      {"C:\\new2.txt", OPEN_ALWAYS, true, ERROR_SUCCESS, ""},
      {"C:\\new3.txt", CREATE_ALWAYS, true, ERROR_SUCCESS, ""},
      {"C:\\none.txt", TRUNCATE_EXISTING, false, ERROR_FILE_NOT_FOUND, nullptr},
      {"C:\\old.txt", CREATE_ALWAYS, true, ERROR_ALREADY_EXISTS, ""},
      {"C:\\nofolder\\x.txt", OPEN_ALWAYS, false, ERROR_PATH_NOT_FOUND, nullptr},
      {"Q:\\unmapped.txt", OPEN_ALWAYS, false, ERROR_PATH_NOT_FOUND, nullptr},
      {"C:\\WINDOWS", OPEN_EXISTING, false, ERROR_ACCESS_DENIED, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " disposition " + std::to_string(c.disposition));
    SetLastError(kNone);
    HANDLE h = open_file(c.name, GENERIC_READ | GENERIC_WRITE, c.disposition);
    EXPECT_EQ(h != INVALID_HANDLE_VALUE, c.opens);
    // Checked after successes too: OPEN_ALWAYS and CREATE_ALWAYS return a good handle for an
    // existing file and still leave ERROR_ALREADY_EXISTS, which is how a caller learns that the
    // file was there before.
    EXPECT_EQ(GetLastError(), c.error);
    // Later rows open old.txt again for writing, and this handle shares nothing, so it has to be
    // closed before the next row.
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    if (c.contents_after) {
      EXPECT_EQ(machine_.read_file(c.name), c.contents_after);
    }
  }
}

TEST_F(FileTest, PointerSizeAndEndOfFile) {
  HANDLE h = open_file("C:\\data.bin", GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  ASSERT_TRUE(write_all(h, "0123456789"));
  // Starts as a non-zero value so that the check for 0 proves GetFileSize writes the high half.
  DWORD high = 7;
  EXPECT_EQ(GetFileSize(h, &high), 10u);
  EXPECT_EQ(high, 0u);
  // Four back from the end of ten bytes is position 6, so the next read asks for eight bytes and
  // gets the four that remain, "6789".
  EXPECT_EQ(SetFilePointer(h, -4, nullptr, FILE_END), 6u);
  char buf[8] = {};
  DWORD n = 0;
  ASSERT_TRUE(ReadFile(h, buf, sizeof buf, &n, nullptr));
  EXPECT_EQ(std::string(buf, n), "6789");
  ASSERT_TRUE(ReadFile(h, buf, sizeof buf, &n, nullptr));
  EXPECT_EQ(n, 0u) << "reading at the end succeeds with nothing";
  EXPECT_EQ(SetFilePointer(h, 3, nullptr, FILE_BEGIN), 3u);
  // 3 from the start plus 2 from there is 5. SetEndOfFile cuts at the pointer, so the ten bytes
  // become "01234".
  EXPECT_EQ(SetFilePointer(h, 2, nullptr, FILE_CURRENT), 5u);
  ASSERT_TRUE(SetEndOfFile(h));
  EXPECT_EQ(GetFileSize(h, nullptr), 5u);
  // The pointer stands at 5, so moving by -6 would land on -1; the move is refused instead of
  // being clamped to the start.
  EXPECT_EQ(SetFilePointer(h, -6, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NEGATIVE_SEEK));
  // A 64-bit move past 4 GiB reports the high part (no bytes are written there).
  LONG hi = 1;
  // The high half goes in and comes out through hi: 1 and 16 together mean 4294967296 + 16. The
  // return value carries just the low half, 16.
  EXPECT_EQ(SetFilePointer(h, 16, &hi, FILE_BEGIN), 16u);
  EXPECT_EQ(hi, 1);
  EXPECT_TRUE(FlushFileBuffers(h));
  ASSERT_TRUE(CloseHandle(h));
  // Still five bytes: moving the pointer far past the end does not lengthen the file without a
  // write or another SetEndOfFile.
  EXPECT_EQ(machine_.read_file("C:\\data.bin"), "01234");

  EXPECT_FALSE(CloseHandle(h)) << "a closed handle is gone";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(ReadFile(h, buf, 1, &n, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(FileTest, MoveCopyAndDeleteFollowThePlatformsRefusals) {
  machine_.write_file("C:\\a.txt", "A");
  machine_.write_file("C:\\b.txt", "B");

  // The target is spelled in another case than the existing b.txt, so the clash is found by the
  // case-blind name. The move refuses an existing target instead of replacing it as a host rename
  // would.
  EXPECT_FALSE(MoveFileA("C:\\a.txt", "C:\\B.TXT"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_EQ(machine_.read_file("C:\\b.txt"), "B") << "the target is untouched";
  EXPECT_FALSE(MoveFileA("C:\\missing.txt", "C:\\c.txt"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  ASSERT_TRUE(MoveFileA("c:\\A.TXT", "C:\\c.txt"));
  EXPECT_EQ(machine_.read_file("C:\\c.txt"), "A");
  // A change of case only is a rename, not a clash with itself.
  ASSERT_TRUE(MoveFileA("C:\\c.txt", "C:\\C.txt"));
  // Checked on the host, because a platform lookup would find the file under either spelling.
  EXPECT_TRUE(std::filesystem::exists(machine_.root() / "drive_c/C.txt"));

  // TRUE means fail if the target exists. The copy reports ERROR_FILE_EXISTS where the move above
  // reports ERROR_ALREADY_EXISTS for the same kind of clash; callers may test for either, so the
  // two codes must stay distinct.
  EXPECT_FALSE(CopyFileA("C:\\C.txt", "C:\\b.txt", TRUE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
  ASSERT_TRUE(CopyFileA("C:\\C.txt", "C:\\b.txt", FALSE));
  EXPECT_EQ(machine_.read_file("C:\\b.txt"), "A");

  // Setting attributes replaces the whole set: the value read back is exactly these two bits,
  // without the archive bit a new file carries.
  ASSERT_TRUE(SetFileAttributesA("C:\\b.txt", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
  EXPECT_EQ(GetFileAttributesA("C:\\B.TXT"),
            static_cast<DWORD>(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
  // Read-only blocks deleting, opening for writing and being copied over, all with
  // ERROR_ACCESS_DENIED. The attribute has to be cleared below before the delete can succeed.
  EXPECT_FALSE(DeleteFileA("C:\\b.txt"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(open_file("C:\\b.txt", GENERIC_WRITE, OPEN_EXISTING), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_FALSE(CopyFileA("C:\\C.txt", "C:\\b.txt", FALSE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  ASSERT_TRUE(SetFileAttributesA("C:\\b.txt", FILE_ATTRIBUTE_NORMAL));
  EXPECT_EQ(GetFileAttributesA("C:\\b.txt"), static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL));
  EXPECT_TRUE(DeleteFileA("C:\\b.txt"));
  EXPECT_FALSE(DeleteFileA("C:\\b.txt"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  // With the folder itself missing the error becomes ERROR_PATH_NOT_FOUND, while the missing file
  // in an existing folder just above gives ERROR_FILE_NOT_FOUND.
  EXPECT_FALSE(DeleteFileA("C:\\nofolder\\b.txt"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));

  EXPECT_EQ(GetFileAttributesA("C:\\C.txt"), static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE))
      << "a new file is marked for archiving";
  EXPECT_EQ(GetFileAttributesA("C:\\WINDOWS"), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
  EXPECT_EQ(GetFileAttributesA("C:\\none"), INVALID_FILE_ATTRIBUTES);
}

TEST_F(FileTest, AFileWrittenWithNoSharingIsInUseUntilClosed) {
  // held says whether the open writer keeps others from deleting or rewriting the file. Of these
  // modes just 0 does so; with FILE_SHARE_READ alone the delete is expected to go through while
  // the writer is still open.
  struct Case {
    DWORD share;
    bool held;
  } cases[] = {{0, true}, {FILE_SHARE_READ, false}, {FILE_SHARE_READ | FILE_SHARE_WRITE, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.share);
    HANDLE w =
        CreateFileA("C:\\rec.mpg", GENERIC_WRITE, c.share, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(w, INVALID_HANDLE_VALUE);
    DWORD n = 0;
    ASSERT_TRUE(WriteFile(w, "data", 4, &n, nullptr));
    // What another program of the machine (or another handle) may do meanwhile.
    EXPECT_EQ(DeleteFileA("C:\\rec.mpg"), !c.held);
    if (c.held) {
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
      // CREATE_ALWAYS would empty the file, so the refusal has to come before the contents of the
      // recording in progress are touched.
      EXPECT_EQ(CreateFileA("C:\\rec.mpg", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr),
                INVALID_HANDLE_VALUE);
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
      // Reading it is still allowed.
      HANDLE r = CreateFileA("C:\\rec.mpg", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                             nullptr, OPEN_EXISTING, 0, nullptr);
      EXPECT_NE(r, INVALID_HANDLE_VALUE);
      CloseHandle(r);
    }
    CloseHandle(w);
    // In the held case this delete now works because closing ended the hold. In the other cases
    // the file went while it was open, so the result is not checked here, just that the name is
    // gone before the next row creates it.
    DeleteFileA("C:\\rec.mpg");
    EXPECT_EQ(GetFileAttributesA("C:\\rec.mpg"), INVALID_FILE_ATTRIBUTES);
  }
}

TEST_F(FileTest, FoldersAreCreatedOnceAndRemovedOnlyWhenEmpty) {
  // The rows build on each other: Kestrane cannot be removed while Sub is in it, then Sub goes,
  // then Kestrane. A missing parent gives ERROR_PATH_NOT_FOUND, a missing last folder
  // ERROR_FILE_NOT_FOUND.
  struct Case {
    const char* op;
    const char* path;
    bool ok;
    DWORD error;
  } cases[] = {
      {"mkdir", "C:\\Kestrane", true, kNone},
      {"mkdir", "c:\\KESTRANE", false, ERROR_ALREADY_EXISTS},
      {"mkdir", "C:\\No\\Such", false, ERROR_PATH_NOT_FOUND},
      {"mkdir", "C:\\Kestrane\\Sub", true, kNone},
      {"rmdir", "C:\\Kestrane", false, ERROR_DIR_NOT_EMPTY},
      {"rmdir", "C:\\Kestrane\\Sub", true, kNone},
      {"rmdir", "C:\\Kestrane\\Sub", false, ERROR_FILE_NOT_FOUND},
      {"rmdir", "C:\\Kestrane", true, kNone},
      {"rmdir", "Q:\\Kestrane", false, ERROR_PATH_NOT_FOUND},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.op) + " " + c.path);
    SetLastError(kNone);
    bool ok =
        std::string(c.op) == "mkdir" ? CreateDirectoryA(c.path, nullptr) : RemoveDirectoryA(c.path);
    EXPECT_EQ(ok, c.ok);
    if (!c.ok) {
      EXPECT_EQ(GetLastError(), c.error);
    }
  }
  // The current folder is held open, as on the platform.
  ASSERT_TRUE(CreateDirectoryA("C:\\Busy", nullptr));
  ASSERT_TRUE(SetCurrentDirectoryA("C:\\Busy"));
  EXPECT_FALSE(RemoveDirectoryA("C:\\Busy"));
  // Moving the current folder elsewhere lets go of Busy, so the removal refused a moment ago now
  // succeeds.
  ASSERT_TRUE(SetCurrentDirectoryA("C:\\"));
  EXPECT_TRUE(RemoveDirectoryA("C:\\Busy"));
}

TEST_F(FileTest, CurrentFolderAndNamesOfThings) {
  char buf[MAX_PATH];
  ASSERT_TRUE(SetCurrentDirectoryA("c:\\windows"));
  // On success the count leaves out the terminating zero, 10 for "C:\windows". When the buffer is
  // too small the result includes it, 11, so a caller can allocate exactly that much.
  EXPECT_EQ(GetCurrentDirectoryA(sizeof buf, buf), 10u);
  EXPECT_STREQ(buf, "C:\\windows") << "the folder as the caller named it";
  EXPECT_EQ(GetCurrentDirectoryA(5, buf), 11u) << "too small: the size needed";
  EXPECT_FALSE(SetCurrentDirectoryA("C:\\nothere"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

  // The temp path ends in a backslash, which is part of the 16; the Windows and system folders
  // below come without one.
  EXPECT_EQ(GetTempPathA(sizeof buf, buf), 16u);
  EXPECT_STREQ(buf, "C:\\WINDOWS\\TEMP\\");
  EXPECT_EQ(GetWindowsDirectoryA(buf, sizeof buf), 10u);
  EXPECT_STREQ(buf, "C:\\WINDOWS");
  EXPECT_EQ(GetSystemDirectoryA(buf, sizeof buf), 19u);
  EXPECT_STREQ(buf, "C:\\WINDOWS\\SYSTEM32");

  LPSTR part = nullptr;
  // Resolved against the current folder, still C:\windows after the failed change above: ".."
  // leads to C:\, giving C:\Temp\x.tmp, 13 characters. The last argument receives a pointer to the
  // final name.
  EXPECT_EQ(GetFullPathNameA("..\\Temp\\x.tmp", sizeof buf, buf, &part), 13u);
  EXPECT_STREQ(buf, "C:\\Temp\\x.tmp");
  EXPECT_STREQ(part, "x.tmp");

  // A number of 0 asks the function to choose one and create the file. Three letters of the prefix
  // are used, so the first 19 characters are the 16 of the folder with its backslash, then "kes".
  UINT n = GetTempFileNameA("C:\\WINDOWS\\TEMP", "kestrane", 0, buf);
  ASSERT_NE(n, 0u);
  EXPECT_EQ(std::string(buf).substr(0, 19), "C:\\WINDOWS\\TEMP\\kes");
  EXPECT_EQ(std::string(buf).substr(std::string(buf).size() - 4), ".TMP");
  EXPECT_NE(GetFileAttributesA(buf), INVALID_FILE_ATTRIBUTES) << "the file is made";
  char second[MAX_PATH];
  // Both prefixes come down to "kes", so the first file already on disk has to push this call to
  // another name.
  ASSERT_NE(GetTempFileNameA("C:\\WINDOWS\\TEMP", "kes", 0, second), 0u);
  EXPECT_STRNE(buf, second);
  // A number other than 0 is used as given, written in hexadecimal after the prefix, and is also
  // the return value.
  EXPECT_EQ(GetTempFileNameA("C:\\WINDOWS\\TEMP", "ab", 0x1A2B, buf), 0x1A2Bu);
  EXPECT_STREQ(buf, "C:\\WINDOWS\\TEMP\\ab1A2B.TMP");
  EXPECT_EQ(GetTempFileNameA("C:\\nothere", "ab", 0, buf), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIRECTORY));

  EXPECT_EQ(GetDriveTypeA("C:\\"), static_cast<UINT>(DRIVE_FIXED));
  EXPECT_EQ(GetDriveTypeA("Q:\\"), static_cast<UINT>(DRIVE_NO_ROOT_DIR));
  DWORD drives = GetLogicalDrives();
  // Bit 0 is drive A, so bit 2 is C, bit 25 is Z and bit 16 is the unmapped Q.
  EXPECT_TRUE(drives & (1u << 2));
  EXPECT_TRUE(drives & (1u << 25));
  EXPECT_FALSE(drives & (1u << 16));
}

TEST_F(FileTest, SearchesMatchWildcardsCaseInsensitivelyInNameOrder) {
  for (const char* f : {"C:\\Pics\\snap001.BMP", "C:\\Pics\\Snap002.bmp", "C:\\Pics\\snap10.jpg",
                        "C:\\Pics\\README"})
    machine_.write_file(f, "x");
  ASSERT_TRUE(CreateDirectoryA("C:\\Pics\\Sub", nullptr));
  // Collects the names in the order the search gives them, so the comparisons below check order as
  // well as matching. A search that finds nothing gives an empty list.
  auto find = [](const char* pattern) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA d;
    HANDLE h = FindFirstFileA(pattern, &d);
    if (h == INVALID_HANDLE_VALUE) return names;
    do names.push_back(d.cFileName);
    while (FindNextFileA(h, &d));
    // FindNextFileA returns false both at the end and on failure; the last error tells that the
    // list is complete.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
    EXPECT_TRUE(FindClose(h));
    return names;
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(find("C:\\Pics\\*.bmp"), (V{"snap001.BMP", "Snap002.bmp"}));
  EXPECT_EQ(find("c:\\pics\\SNAP00?.*"), (V{"snap001.BMP", "Snap002.bmp"}));
  // Three characters must stand between "snap" and the dot, so snap10.jpg, with two, is left out.
  EXPECT_EQ(find("C:\\Pics\\snap???.*"), (V{"snap001.BMP", "Snap002.bmp"}));
  // The pattern *.* also takes names without a dot, such as README and Sub. Sorting ignores case,
  // which puts Snap002.bmp after snap001.BMP.
  EXPECT_EQ(find("C:\\Pics\\*.*"),
            (V{".", "..", "README", "snap001.BMP", "Snap002.bmp", "snap10.jpg", "Sub"}));
  EXPECT_EQ(find("C:\\Pics\\readme"), (V{"README"}));
  // A pattern ending in a dot takes names that have no extension, with the two dot entries among
  // them.
  EXPECT_EQ(find("C:\\Pics\\*."), (V{".", "..", "README", "Sub"}));

  WIN32_FIND_DATAA d;
  EXPECT_EQ(FindFirstFileA("C:\\Pics\\*.gif", &d), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(FindFirstFileA("C:\\Nope\\*.*", &d), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));

  // Without a wildcard the search returns the entry for the folder itself, not what it contains.
  HANDLE h = FindFirstFileA("C:\\Pics\\Sub", &d);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_EQ(d.dwFileAttributes, static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
  FindClose(h);
  h = FindFirstFileA("C:\\Pics\\snap10.jpg", &d);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_EQ(d.nFileSizeLow, 1u);
  FindClose(h);
}

TEST_F(FileTest, TheCLibrarysFunctionsTakePlatformPathsAndSetErrno) {
  FILE* f = w32_fopen("C:\\WINDOWS\\crt.txt", "wt");
  ASSERT_NE(f, nullptr);
  std::fputs("crt", f);
  std::fclose(f);
  f = w32_fopen("c:\\windows\\CRT.TXT", "rb");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  // Successful calls need not clear errno, so it is reset before the call whose value is checked.
  errno = 0;
  EXPECT_EQ(w32_fopen("C:\\none\\x.txt", "r"), nullptr);
  EXPECT_EQ(errno, ENOENT);

  // The calls run while the array is being built, from top to bottom, before the loop starts. The
  // order matters: the rename turns crt.txt into WIN.COM, the first remove deletes that, and the
  // second finds nothing. In the loop err just selects the expected return, -1 or 0.
  struct Case {
    const char* what;
    int result;
    int err;
  } cases[] = {
      {"mkdir C:\\Crt", _mkdir("C:\\Crt"), 0},
      {"mkdir again", _mkdir("c:\\crt"), EEXIST},
      {"access existing", _access("C:\\WINDOWS\\crt.txt", 0), 0},
      {"access missing", _access("C:\\WINDOWS\\none.txt", 0), ENOENT},
      {"rename", w32_rename("C:\\WINDOWS\\crt.txt", "C:\\WINDOWS\\WIN.COM"), 0},
      {"rename missing", w32_rename("C:\\none.txt", "C:\\n2.txt"), ENOENT},
      {"chdir", _chdir("C:\\Crt"), 0},
      {"chdir missing", _chdir("C:\\NotThere"), ENOENT},
      {"rmdir non-empty", _rmdir("C:\\WINDOWS"), ENOTEMPTY},
      {"remove", w32_remove("C:\\WINDOWS\\WIN.COM"), 0},
      {"remove again", w32_remove("C:\\WINDOWS\\WIN.COM"), ENOENT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.result, c.err ? -1 : 0);
  }
  // errno of each failing call, checked call by call.
  errno = 0;
  EXPECT_EQ(_mkdir("c:\\crt"), -1);
  EXPECT_EQ(errno, EEXIST);
  machine_.write_file("C:\\x.txt", "x");
  machine_.write_file("C:\\y.txt", "y");
  // An existing target makes the rename fail with EACCES, where the host's own rename would
  // replace it.
  EXPECT_EQ(w32_rename("C:\\x.txt", "C:\\y.txt"), -1);
  EXPECT_EQ(errno, EACCES);
  EXPECT_EQ(_rmdir("C:\\WINDOWS"), -1);
  EXPECT_EQ(errno, ENOTEMPTY);
  SetFileAttributesA("C:\\x.txt", FILE_ATTRIBUTE_READONLY);
  // Mode 2 asks for permission to write. The attribute set through SetFileAttributesA has to be
  // honoured by the C functions too, here and in the fopen for writing below.
  EXPECT_EQ(_access("C:\\x.txt", 2), -1);
  EXPECT_EQ(errno, EACCES);
  EXPECT_EQ(w32_fopen("C:\\x.txt", "w"), nullptr);
  EXPECT_EQ(errno, EACCES);
}

// ---- uncached writes and a full disk, on host folders reached through drive Z: ----

bool is_tmpfs(const char* dir) {
  // A folder that statfs cannot query gives false, the same answer as a folder on another file
  // system.
  struct statfs s {};
  return statfs(dir, &s) == 0 && s.f_type == 0x01021994;  // TMPFS_MAGIC
}

// mkdtemp fills in the X letters within the string and creates the folder, so it needs a writable
// buffer of its own. An empty result means failure; the caller removes the folder afterwards.
std::string scratch_folder(const char* host_base) {
  std::string tmpl = std::string(host_base) + "/w32-kernel-XXXXXX";
  char* made = mkdtemp(tmpl.data());
  return made ? std::string(made) : std::string();
}

// Writes blocks the way the block file writer does (a page-aligned buffer of whole blocks) and
// then an unaligned tail, through a NO_BUFFERING handle.
std::string write_uncached(const std::string& host_dir) {
  std::string platform = w32::path::from_host(host_dir) + "\\STREAM.MPG";
  HANDLE h = CreateFileA(platform.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         FILE_FLAG_NO_BUFFERING, nullptr);
  EXPECT_NE(h, INVALID_HANDLE_VALUE) << platform;
  if (h == INVALID_HANDLE_VALUE) return {};
  // 131072 bytes are 32 pages of 4096, so the length as well as the address of each block meets
  // the alignment uncached writes need.
  constexpr size_t kBlock = 131072;
  void* mem = nullptr;
  EXPECT_EQ(posix_memalign(&mem, 4096, kBlock), 0);
  auto* block = static_cast<unsigned char*>(mem);
  for (int b = 0; b < 3; ++b) {
    // The block number shifts the pattern, so the blocks start with 0, 1 and 2, and one that is
    // lost, repeated or out of order shows in the comparison.
    for (size_t i = 0; i < kBlock; ++i) block[i] = static_cast<unsigned char>(i * 7 + b);
    DWORD n = 0;
    EXPECT_TRUE(WriteFile(h, block, kBlock, &n, nullptr));
    EXPECT_EQ(n, kBlock);
  }
  DWORD n = 0;
  // Neither the address, one past the page boundary, nor the length of 1000 fits uncached writing,
  // yet the bytes must land right after the third block.
  EXPECT_TRUE(WriteFile(h, block + 1, 1000, &n, nullptr)) << "unaligned: falls back to cached";
  EXPECT_EQ(n, 1000u);
  EXPECT_TRUE(CloseHandle(h));
  std::free(mem);
  // Read back through the host, so the check does not depend on the platform's own reading code.
  std::ifstream in(host_dir + "/STREAM.MPG", std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST_F(FileTest, UncachedWritesGiveTheSameBytesOnTmpfsAndOnDisk) {
  const char* tmpfs_base = is_tmpfs("/dev/shm") ? "/dev/shm" : nullptr;
  if (!tmpfs_base) GTEST_SKIP() << "no tmpfs at /dev/shm";
  const char* disk_base = !is_tmpfs("/var/tmp") ? "/var/tmp" : "/work";
  std::string on_tmpfs = scratch_folder(tmpfs_base), on_disk = scratch_folder(disk_base);
  ASSERT_FALSE(on_tmpfs.empty());
  ASSERT_FALSE(on_disk.empty());
  std::string a = write_uncached(on_tmpfs), b = write_uncached(on_disk);
  std::error_code ec;
  // Cleaned up before the checks; the error_code form reports trouble through ec instead of
  // throwing.
  std::filesystem::remove_all(on_tmpfs, ec);
  std::filesystem::remove_all(on_disk, ec);
  EXPECT_EQ(a.size(), 3u * 131072 + 1000);
  // Compared as a bool so that a mismatch does not print two strings of 394216 bytes.
  EXPECT_TRUE(a == b) << "the two files differ";
}

TEST_F(FileTest, AFullDiskFailsWithDiskFullAndTheCountWritten) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  // /dev/full is a Linux device that fails writes with ENOSPC, which gives a full disk without
  // filling one. It already exists, hence OPEN_EXISTING.
  HANDLE h = open_file("Z:\\dev\\full", GENERIC_WRITE, OPEN_EXISTING);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  // Starts at 99 so that the 0 checked below must have been stored by the failing write.
  DWORD n = 99;
  EXPECT_FALSE(WriteFile(h, "abc", 3, &n, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISK_FULL));
  EXPECT_EQ(n, 0u);
  CloseHandle(h);
  // A copy onto the full device fails the same way, and leaves the device where it is.
  machine_.write_file("C:\\src.bin", std::string(5000, 'x'));
  EXPECT_FALSE(CopyFileA("C:\\src.bin", "Z:\\dev\\full", FALSE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISK_FULL));
  // Cleaning up after a failed copy by deleting the target would remove the device, so it must
  // still be there.
  EXPECT_EQ(access("/dev/full", F_OK), 0);
}

}  // namespace
