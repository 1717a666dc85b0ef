/*
 * Processes and modules: the machine's programs found as the platform finds them, what a
 * child is told (command line, show flag, folder), exit codes, the failures WinExec reports,
 * and libraries loaded by their platform names.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "w32/kernel.h"
#include "w32/machine.h"
#include "w32test/fresh_machine.h"

namespace {

namespace fs = std::filesystem;

// The tests start copies of the probe and judge them by its exit code or by C:\probe.txt. Each
// machine has one such report, so a test that runs the probe twice must remove the first one in
// between.
class ProcessTest : public w32test::MachineTest {
 protected:
  // Installs the probe program under a platform name, as the installer installs programs.
  void install(const std::string& platform_path) {
    fs::path host = machine_.host(platform_path);
    fs::create_directories(host.parent_path());
    fs::copy_file(KERNEL_PROBE_PROGRAM, host, fs::copy_options::overwrite_existing);
  }

  // WinExec gives no handle: the report's arrival (renamed into place whole) is the only sign
  // that the child ran. Waits for it without any timing assertion.
  std::string wait_for_report() {
    fs::path report = machine_.root() / "drive_c/probe.txt";
    // The limit only keeps a child that never reports from hanging the run. It is counted on the
    // steady clock, in real time, since the child is a real process.
    auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!fs::exists(report) && std::chrono::steady_clock::now() < give_up)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return machine_.read_file("C:\\probe.txt");
  }
};

// The file is Usb_Uns.exe, the command says USB_UNS, and the current folder is the empty C:\Work,
// so the match needs the added extension, the ignored case and the search of the Windows folder.
TEST_F(ProcessTest, WinExecFindsAProgramOfTheWindowsFolderWithoutItsExtensionInAnyCase) {
  install("C:\\WINDOWS\\Usb_Uns.exe");
  ASSERT_TRUE(CreateDirectoryA("C:\\Work", nullptr));
  ASSERT_TRUE(SetCurrentDirectoryA("C:\\Work"));
  UINT r = WinExec("USB_UNS \"C:\\My Folder\" second", 0);
  ASSERT_GT(r, 31u);
  // The child sees the command line exactly as typed, while its arguments are split with the
  // quotes removed: "C:\My Folder" arrives as one argument despite its space.
  EXPECT_EQ(wait_for_report(),
            "cmdline=USB_UNS \"C:\\My Folder\" second\n"
            "show=0\n"
            "cwd=C:\\Work\n"
            "args=C:\\My Folder|second\n");
}

TEST_F(ProcessTest, ProgramsWithoutAnExtensionAreFoundInTheFoldersAndOnThePath) {
  // The machine's own programs are files like "lumora": no extension at all.
  install("C:\\Tools\\lumora");
  const char* had = std::getenv("PATH");
  std::string old_path = had ? had : "";
  // The list mixes a host folder, a folder that does not exist and C:\Tools in another case; the
  // search must pass over the first two and still find lumora.
  setenv("PATH", "/usr/bin;C:\\Nowhere;C:\\TOOLS", 1);
  UINT r = WinExec("Lumora", 5);
  // PATH is put back before the assertion, because a failing ASSERT leaves the test at once and
  // would leave the changed value to later tests.
  if (had) setenv("PATH", old_path.c_str(), 1);
  ASSERT_GT(r, 31u);
  EXPECT_EQ(wait_for_report(), "cmdline=Lumora\nshow=5\ncwd=C:\\\nargs=\n");

  // MoveFileA does not replace an existing file, so with the old report in place the second probe
  // would end with 101 instead of the 3 expected below.
  fs::remove(machine_.root() / "drive_c/probe.txt");
  install("C:\\Work\\setup");
  ASSERT_TRUE(SetCurrentDirectoryA("C:\\Work"));
  // CreateProcessA takes a command line it may write to, hence an array and not a literal. The
  // program comes from "Setup"; the first word here only becomes the child's own name.
  char cmd[] = "SETUP exit=3";
  PROCESS_INFORMATION pi{};
  ASSERT_TRUE(
      CreateProcessA("Setup", cmd, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &pi));
  // The wait must come first: until the child ends, its exit code reads as STILL_ACTIVE.
  ASSERT_EQ(WaitForSingleObject(pi.hProcess, INFINITE), WAIT_OBJECT_0);
  DWORD code = 0;
  GetExitCodeProcess(pi.hProcess, &code);
  EXPECT_EQ(code, 3u);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
}

// WinExec returns the error itself in place of a handle. The codes used here are 2, 3 and 11, all
// below the 32 from which success starts.
TEST_F(ProcessTest, WinExecReportsThePlatformsFailureCodes) {
  // The name is found through the Windows folder and the added extension, so the failure is about
  // the content, not a missing file.
  machine_.write_file("C:\\WINDOWS\\NOTEXE.EXE", "MZ this is no program of this machine");
  struct Case {
    const char* cmd;
    UINT result;
  } cases[] = {
      {"usb_uns.exe", ERROR_FILE_NOT_FOUND},
      {"C:\\WINDOWS\\nothere.exe", ERROR_FILE_NOT_FOUND},
      {"C:\\NoFolder\\nothere.exe", ERROR_PATH_NOT_FOUND},
      {"notexe", ERROR_BAD_FORMAT},
      {"", ERROR_FILE_NOT_FOUND},
  };
  for (const auto& c : cases) EXPECT_EQ(WinExec(c.cmd, 5), c.result) << c.cmd;
}

TEST_F(ProcessTest, AProgramStartingItselfAgainIsReplacedInItsOwnProcess) {
  install("C:\\Tools\\probe");
  const std::string exe = machine_.host("C:\\Tools\\probe").string();
  // This is one argument, spaces included. The probe sees "restart=" and hands the rest, "Probe
  // pids exit=5", to WinExec without writing a report, so the report read below can only come from
  // the second run.
  const std::string restart = "restart=Probe pids exit=5";
  const std::string root = "W32_ROOT=" + machine_.root().string();
  char* argv[] = {const_cast<char*>(exe.c_str()), const_cast<char*>(restart.c_str()), nullptr};
  std::vector<char*> env;
  // The test's own W32_ variables are left out so they cannot steer the child; W32_ROOT is then
  // added to point it at this test's machine. The null at the end closes the list, as posix_spawn
  // requires.
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "W32_", 4) != 0) env.push_back(*e);
  env.push_back(const_cast<char*>(root.c_str()));
  env.push_back(nullptr);
  posix_spawn_file_actions_t in_drive_c;
  posix_spawn_file_actions_init(&in_drive_c);
  posix_spawn_file_actions_addchdir_np(&in_drive_c, machine_.host("C:\\").c_str());
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, exe.c_str(), &in_drive_c, nullptr, argv, env.data()), 0);
  posix_spawn_file_actions_destroy(&in_drive_c);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  // The exit code is the new image's: this very process ran the program again, as this
  // test's child, and only then ended.
  ASSERT_TRUE(WIFEXITED(status));
  // Had WinExec started a separate process, the first one would have ended with 0. The 5 comes
  // from the program that took its place.
  EXPECT_EQ(WEXITSTATUS(status), 5);
  // The pid is the one posix_spawn gave and the parent is this test, so the second run kept the
  // identity of the first. The show value 5 is the one the probe passes to WinExec.
  EXPECT_EQ(machine_.read_file("C:\\probe.txt"),
            "cmdline=Probe pids exit=5\nshow=5\ncwd=C:\\\nargs=pids|exit=5\npid=" +
                std::to_string(pid) + "\nppid=" + std::to_string(getpid()) + "\n");
}

TEST_F(ProcessTest, CreateProcessGivesWaitableHandlesAndTheExitCode) {
  install("C:\\Skivra-USB 300\\UNINSTAL.EXE");
  // The quotes keep the space in the folder name from ending the program's name. The file is
  // UNINSTAL.EXE, so case and extension are again left to the search.
  char cmd[] = "\"C:\\Skivra-USB 300\\uninstal\" exit=7";
  STARTUPINFOA si{};
  si.cb = sizeof si;
  // wShowWindow counts only when this flag is set; the report's "show=0" proves that it reached
  // the child.
  si.dwFlags = STARTF_USESHOWWINDOW;
  si.wShowWindow = 0;
  PROCESS_INFORMATION pi{};
  // With no application name, the program is taken from the first word of the command line. The
  // folder given here becomes the child's current folder in place of the test's.
  ASSERT_TRUE(
      CreateProcessA(nullptr, cmd, nullptr, nullptr, FALSE, 0, nullptr, "C:\\WINDOWS", &si, &pi));
  EXPECT_NE(pi.dwProcessId, 0u);
  ASSERT_EQ(WaitForSingleObject(pi.hProcess, INFINITE), WAIT_OBJECT_0);
  // A timeout of 0 does not wait, so the thread handle must already be signalled when the process
  // handle is.
  EXPECT_EQ(WaitForSingleObject(pi.hThread, 0), WAIT_OBJECT_0) << "the main thread ended too";
  DWORD code = 0;
  ASSERT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
  EXPECT_EQ(code, 7u);
  EXPECT_TRUE(CloseHandle(pi.hThread));
  EXPECT_TRUE(CloseHandle(pi.hProcess));
  // No polling is needed: the probe renames its report into place before it ends, and its end has
  // been waited for.
  EXPECT_EQ(machine_.read_file("C:\\probe.txt"),
            "cmdline=\"C:\\Skivra-USB 300\\uninstal\" exit=7\n"
            "show=0\n"
            "cwd=C:\\WINDOWS\n"
            "args=exit=7\n");

  GetExitCodeProcess(GetCurrentProcess(), &code);
  EXPECT_EQ(code, STILL_ACTIVE);
  char missing[] = "nothere.exe";
  EXPECT_FALSE(
      CreateProcessA(nullptr, missing, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(ProcessTest, AProgramRunInsideATestMayBeGivenItsPlatformPath) {
  char buf[MAX_PATH];
  w32::machine::set_program_path("C:\\Lumora\\lumora.exe");
  DWORD n = GetModuleFileNameA(nullptr, buf, sizeof buf);
  EXPECT_EQ(std::string(buf, n), "C:\\Lumora\\lumora.exe");
  // A new machine forgets it, as does an empty path.
  w32::machine::reopen(machine_.root());
  n = GetModuleFileNameA(nullptr, buf, sizeof buf);
  // Without a given path, the name falls back to the host file of the running test, turned into a
  // platform path.
  EXPECT_EQ(std::string(buf, n), w32::path::from_host(fs::read_symlink("/proc/self/exe")));
  w32::machine::set_program_path("C:\\x.exe");
  w32::machine::set_program_path("");
  n = GetModuleFileNameA(nullptr, buf, sizeof buf);
  EXPECT_EQ(std::string(buf, n), w32::path::from_host(fs::read_symlink("/proc/self/exe")));
}

TEST_F(ProcessTest, TheProgramAndItsLibrariesHaveTheirPlatformPaths) {
  char buf[MAX_PATH];
  DWORD n = GetModuleFileNameA(nullptr, buf, sizeof buf);
  ASSERT_GT(n, 0u);
  EXPECT_EQ(std::string(buf, n), w32::path::from_host(fs::read_symlink("/proc/self/exe")));
  EXPECT_EQ(GetModuleHandleA(nullptr), GetModuleHandleA(nullptr));
  std::string cmdline = GetCommandLineA();
  // The command line begins with the program's own path, without a quote before it; n is that
  // path's length without the closing zero.
  EXPECT_EQ(cmdline.substr(0, n), std::string(buf, n)) << cmdline;

  HMODULE lib = LoadLibraryA("KERNELPROBE");  // the program's folder, ".DLL" added, any case
  ASSERT_NE(lib, nullptr);
  FARPROC proc = GetProcAddress(lib, "kernel_probe_answer");
  int (*answer)() = nullptr;
  // Copying the bytes turns the general FARPROC into the function's real type without a cast
  // between unlike function types.
  std::memcpy(&answer, &proc, sizeof answer);
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer(), 42);
  EXPECT_EQ(GetProcAddress(lib, "no_such_function"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  // The module was loaded as "KERNELPROBE"; the lower-case name with its extension must lead to
  // the same handle.
  EXPECT_EQ(GetModuleHandleA("kernelprobe.dll"), lib);
  n = GetModuleFileNameA(lib, buf, sizeof buf);
  std::string path(buf, n);
  // 16 is the length of "\kernelprobe.dll": 1 for the backslash, 11 for the name and 4 for the
  // extension. The path carries the file's spelling, not the one asked for.
  EXPECT_EQ(path.substr(path.size() - 16), "\\kernelprobe.dll");
  EXPECT_TRUE(FreeLibrary(lib));

  EXPECT_EQ(LoadLibraryA("nosuch.dll"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  // This file is found but cannot be loaded, which must be told apart from the missing library
  // above by its error code.
  machine_.write_file("C:\\WINDOWS\\SYSTEM32\\BROKEN.DLL", "not a library");
  EXPECT_EQ(LoadLibraryA("broken.dll"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_EXE_FORMAT));
}

}  // namespace

namespace {

TEST_F(ProcessTest, AProgramWrittenWithoutTheExecBitStillRuns) {
  // What an installer's plain file writes make of a program: no exec bit.
  std::ifstream in(KERNEL_PROBE_PROGRAM, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  FILE* f = w32_fopen("C:\\WINDOWS\\COPIED.EXE", "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(bytes.str().data(), 1, bytes.str().size(), f);
  std::fclose(f);
  fs::path host = machine_.host("C:\\WINDOWS\\COPIED.EXE");
  // The permissions are replaced, not added to, so whatever w32_fopen gave the file, it has no
  // exec bit when WinExec meets it.
  fs::permissions(host, fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_GT(WinExec("copied", 0), 31u);
  EXPECT_NE(wait_for_report().find("cmdline=copied\n"), std::string::npos);
  // The platform library was placed in the machine's system folder for it.
  EXPECT_TRUE(fs::exists(machine_.host(w32::machine::system_directory() + "\\libw32.so")));
}

}  // namespace

namespace {

TEST_F(ProcessTest, ARunningProgramsFileCannotBeDeleted) {
  // install makes the folder and the file; the copy of sleep then takes the probe's place, because
  // the probe would end too soon to be caught running.
  install("C:\\WINDOWS\\BUSY.EXE");
  fs::path host = machine_.host("C:\\WINDOWS\\BUSY.EXE");
  fs::copy_file("/bin/sleep", host, fs::copy_options::overwrite_existing);
  pid_t pid = 0;
  std::string path = host.string();
  char* argv[] = {path.data(), const_cast<char*>("30"), nullptr};
  ASSERT_EQ(posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, environ), 0);
  // The deletion means something only while the child runs this very file, so /proc is asked until
  // it names it, at most 2000 times with about 1 ms between.
  for (int i = 0; i < 2000 && fs::read_symlink("/proc/" + std::to_string(pid) + "/exe") != host;
       ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  BOOL deleted = DeleteFileA("C:\\WINDOWS\\BUSY.EXE");
  // The error is read at once, before kill and waitpid, so that nothing in between can change it.
  DWORD err = GetLastError();
  kill(pid, SIGKILL);
  // Waiting for the killed child makes sure that it has ended, so the second deletion no longer
  // meets a running program.
  waitpid(pid, nullptr, 0);
  EXPECT_FALSE(deleted);
  EXPECT_EQ(err, DWORD(ERROR_SHARING_VIOLATION));
  EXPECT_TRUE(DeleteFileA("C:\\WINDOWS\\BUSY.EXE")) << "once it ended";
}

}  // namespace
