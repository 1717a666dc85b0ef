/*
 * The version library: installing files (SZDD sources expanded, the result bits of real
 * failures) and reading version blocks (the machine's USER.EXE in its language, our ELF
 * modules' sections).
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <string>

#include "w32/kernel.h"
#include "w32/machine.h"
#include "w32/winver.h"
#include "w32test/fresh_machine.h"

namespace {

namespace fs = std::filesystem;

// Runs VerInstallFileA and the version block queries against a throwaway machine, naming files by
// platform path and checking them on the host through machine_. compress() produces real SZDD
// sources with an external tool, and install() makes the call and returns its result bits. The
// tests of leftovers and busy targets depend on real file locks and child processes, so their
// order of opening, installing, killing and waiting matters. The last test builds its block in
// memory and needs no machine.
class VersionTest : public w32test::MachineTest {
 protected:
  // A compressed distribution file made by the compressor tool (which appends "_").
  void compress(const std::string& platform_path, const std::string& bytes,
                const std::string& compressed) {
    machine_.write_file(platform_path, bytes);
    // The installer refuses a target folder that does not exist, and the damaged-source test puts
    // nothing into C:\Target itself, so it is made here.
    fs::create_directories(machine_.host("C:\\Target"));
    fs::path host = machine_.host(platform_path);
    std::string cmd = "mscompress '" + host.string() + "' >/dev/null 2>&1";
    // A failed ASSERT leaves this helper only, not the test that called it; a missing mscompress
    // shows up here first.
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    fs::remove(host);
    // LUMORA.EXE becomes LUMORA.EXE_ and is then renamed to LUMORA.EX_. The final "_" counts: the
    // installer takes it as the sign of a compressed file when the source is empty.
    fs::rename(host.string() + "_", host.parent_path() / compressed);
  }
  DWORD install(const char* src, const char* dest, const char* src_dir, const char* dest_dir,
                DWORD flags = VIFF_FORCEINSTALL) {
    char temp[MAX_PATH] = {};
    UINT len = sizeof temp;
    return VerInstallFileA(flags, src, dest, src_dir, dest_dir, nullptr, temp, &len);
  }
};

// Repeats an 11-character text, shifting its letters by 0, 1 or 2 in turn every 977 bytes: byte
// 977 is 't' + 1, 'u'. The result compresses well without being one uniform pattern, and the same
// length gives the same text again for comparison.
std::string sample(size_t n) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s += static_cast<char>("setup text "[i % 11] + (i / 977) % 3);
  return s;
}

TEST_F(VersionTest, InstallExpandsCompressedSourcesAndReplacesExistingFiles) {
  std::string body = sample(120000);
  compress("C:\\DISK\\LUMORA.EXE", body, "LUMORA.EX_");
  ASSERT_TRUE(fs::exists(machine_.host("C:\\DISK\\LUMORA.EX_")));
  machine_.write_file("C:\\Program Files\\Cam\\LUMORA.EXE", "old");
  EXPECT_EQ(install("LUMORA.EX_", "LUMORA.EXE", "C:\\DISK", "C:\\Program Files\\Cam"), 0u);
  EXPECT_EQ(machine_.read_file("C:\\Program Files\\Cam\\LUMORA.EXE"), body);
  // A plain source is copied as it is; a source folder at a drive's root is "C:".
  machine_.write_file("C:\\ROVEREP.INF", "[Version]\r\nSoftware=1.2\r\n");
  // The installer's join() adds the missing backslash, so "C:" and the name become C:\ROVEREP.INF.
  EXPECT_EQ(install("ROVEREP.INF", "ROVEREP.INF", "C:", "C:\\WINDOWS\\INF\\OTHER"), 0u);
  EXPECT_EQ(machine_.read_file("C:\\WINDOWS\\INF\\OTHER\\ROVEREP.INF"),
            "[Version]\r\nSoftware=1.2\r\n");
  // No temporary file is left behind.
  for (const auto& e : fs::directory_iterator(machine_.host("C:\\Program Files\\Cam")))
    EXPECT_EQ(e.path().filename(), "LUMORA.EXE");
  // Without the force flag the old file stays and the caller gets the temporary copy.
  char temp[MAX_PATH] = {};
  // In and out: the buffer's capacity on entry, the name's length with its terminator on return,
  // which is 12 for a VIFxxxx.TMP name.
  UINT len = sizeof temp;
  DWORD r = VerInstallFileA(0, "LUMORA.EX_", "LUMORA.EXE", "C:\\DISK", "C:\\Program Files\\Cam",
                            nullptr, temp, &len);
  // Tested as a bit because VIF_MISMATCH is returned along with it.
  EXPECT_TRUE(r & VIF_TEMPFILE);
  // The digits start from the process id, so only the prefix can be foretold.
  EXPECT_EQ(std::string(temp).substr(0, 3), "VIF");
}

TEST_F(VersionTest, FailuresReportTheBitsOfWhatWentWrong) {
  machine_.write_file("C:\\DISK\\A.TXT", "a");
  // Nine bytes, the whole magic but less than the 14-byte header, so expand_file() gives EINVAL.
  // The "A" is a separate literal because a hex escape takes in every hex digit after it: "\x33A"
  // would be one escape.
  machine_.write_file("C:\\DISK\\BAD.EX_", std::string("SZDD\x88\xf0\x27\x33", 8) + "A");
  machine_.write_file("C:\\Target\\RO.TXT", "keep");
  // Opening this file for writing fails with a permission error or succeeds, neither of which
  // counts as busy, so the installer's read-only check gives the answer.
  SetFileAttributesA("C:\\Target\\RO.TXT", FILE_ATTRIBUTE_READONLY);
  struct Case {
    const char* src;
    const char* dest;
    const char* dest_dir;
    DWORD bits;
  } cases[] = {
      {"MISSING.EX_", "X.EXE", "C:\\Target", VIF_CANNOTREADSRC},
      {"BAD.EX_", "BAD.EXE", "C:\\Target", VIF_CANNOTREADSRC},
      {"A.TXT", "A.TXT", "C:\\NoSuchFolder", VIF_CANNOTCREATE},
      {"A.TXT", "RO.TXT", "C:\\Target", VIF_ACCESSVIOLATION | VIF_WRITEPROT},
  };
  for (const auto& c : cases)
    EXPECT_EQ(install(c.src, c.dest, "C:\\DISK", c.dest_dir), c.bits) << c.src << " " << c.dest;
  EXPECT_EQ(machine_.read_file("C:\\Target\\RO.TXT"), "keep");
  // No case above fills a disk or exhausts memory, so these errors go straight to the mapping.
  EXPECT_EQ(w32::version::install_failure_bits(ENOSPC), DWORD(VIF_OUTOFSPACE));
  EXPECT_EQ(w32::version::install_failure_bits(EDQUOT), DWORD(VIF_OUTOFSPACE));
  EXPECT_EQ(w32::version::install_failure_bits(ENOMEM), DWORD(VIF_OUTOFMEMORY));
}

TEST_F(VersionTest, ADamagedCompressedSourceIsRefusedAndLeavesNothing) {
  compress("C:\\DISK\\LUMORA.EXE", sample(50000), "LUMORA.EX_");
  const std::string whole = machine_.read_file("C:\\DISK\\LUMORA.EX_");
  // Above 200 bytes the 100-byte cut is a true cut and the half is longer than it, so the cases
  // stay distinct.
  ASSERT_GT(whole.size(), 200u);
  // Different checks catch these. The empty file fails on its "_" name, 5 bytes fail as a cut
  // header, and 14 bytes pass as a full header but expand to less than the 50000 bytes it
  // declares.
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"cut inside the header", whole.substr(0, 5)},
      {"header only", whole.substr(0, 14)},
      {"100 bytes", whole.substr(0, 100)},
      {"half", whole.substr(0, whole.size() / 2)},
      {"all but one byte", whole.substr(0, whole.size() - 1)},
  };
  for (const Case& c : cases) {
    machine_.write_file("C:\\DISK\\DAMAGED.EX_", c.bytes);
    EXPECT_EQ(install("DAMAGED.EX_", "DAMAGED.EXE", "C:\\DISK", "C:\\Target"),
              DWORD(VIF_CANNOTREADSRC))
        << c.what;
    // Holds because a failed expansion removes its temporary file. The installs that succeed must
    // come after this loop, since they fill the same folder.
    EXPECT_TRUE(fs::is_empty(machine_.host("C:\\Target"))) << c.what << ": nothing is left";
  }
  // The whole file installs; an empty file that does not claim to be compressed is copied.
  machine_.write_file("C:\\DISK\\EMPTY.TXT", "");
  EXPECT_EQ(install("LUMORA.EX_", "LUMORA.EXE", "C:\\DISK", "C:\\Target"), 0u);
  EXPECT_EQ(machine_.read_file("C:\\Target\\LUMORA.EXE"), sample(50000));
  // An empty file is not taken for a cut header, which needs at least one matching byte, and its
  // name has no final "_", so it goes through the plain copy.
  EXPECT_EQ(install("EMPTY.TXT", "EMPTY.TXT", "C:\\DISK", "C:\\Target"), 0u);
}

TEST_F(VersionTest, TheNextInstallRemovesTemporaryFilesOfDeadProcessesOnly) {
  machine_.write_file("C:\\DISK\\A.TXT", "new");
  // A killed installer's file: nobody holds it any more (its lock died with it).
  machine_.write_file("C:\\Target\\VIF1A2B.TMP", "half");
  // Lower case on purpose: temporary names are matched without regard to case.
  machine_.write_file("C:\\Target\\vif00ff.tmp", "half");
  // One another installer is writing now (it holds the lock), and files of other names.
  machine_.write_file("C:\\Target\\VIF7777.TMP", "in use");
  // Nine characters, where a temporary name has 11.
  machine_.write_file("C:\\Target\\VIF12.TMP", "not a temporary name");
  // Twelve characters, one too many.
  machine_.write_file("C:\\Target\\VIFNOTES.TMP", "not a temporary name");
  fs::path live = machine_.host("C:\\Target\\VIF7777.TMP");
  int held = open(live.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  // flock() locks belong to the open file description, so this one shuts out the installer's own
  // open() of the file although both are in one process. A read-only descriptor is enough for it.
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  EXPECT_EQ(install("A.TXT", "A.TXT", "C:\\DISK", "C:\\Target"), 0u);
  // Closing drops the lock, so it must wait until the install has looked at the folder.
  close(held);
  std::set<std::string> left;
  for (const auto& e : fs::directory_iterator(machine_.host("C:\\Target")))
    left.insert(e.path().filename().string());
  EXPECT_EQ(left, (std::set<std::string>{"A.TXT", "VIF12.TMP", "VIF7777.TMP", "VIFNOTES.TMP"}));
  // A temporary copy handed to the caller stays the caller's for the life of the process.
  char temp[MAX_PATH] = {};
  UINT len = sizeof temp;
  // A.TXT exists by now and the force flag is absent, so the installer hands over its temporary
  // file and keeps the descriptor, and with it the lock, open.
  ASSERT_TRUE(VerInstallFileA(0, "A.TXT", "A.TXT", "C:\\DISK", "C:\\Target", nullptr, temp, &len) &
              VIF_TEMPFILE);
  // B.TXT is new, so this install goes through; its clean-up meets the kept lock and passes over
  // the temporary file.
  EXPECT_EQ(install("A.TXT", "B.TXT", "C:\\DISK", "C:\\Target"), 0u);
  EXPECT_TRUE(fs::exists(machine_.host("C:\\Target\\" + std::string(temp))));
}

TEST_F(VersionTest, AnInstallerKilledWhileItExpandsLeavesATemporaryTheNextInstallRemoves) {
  // The installer in its own process reads a source that never ends: a pipe the test holds.
  machine_.write_file("C:\\DISK\\A.TXT", "new");
  const fs::path pipe = machine_.host("C:\\DISK\\SLOW.EX_");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0666), 0);
  // O_RDWR opens a FIFO without waiting for another end on Linux. It also keeps a writer in being,
  // so the child's open() returns at once and its read() blocks instead of seeing the end of the
  // file.
  const int held = open(pipe.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(held, 0);
  const fs::path target = machine_.host("C:\\Target");
  fs::create_directories(target);
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.push_back(*e);
  env.push_back("W32_ROOT=" + machine_.root().string());
  // The pointers lead into the strings of env, so env must be complete first; a later push_back
  // could move them.
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string program = INSTALL_PROBE_PROGRAM;
  char* argv[] = {program.data(), const_cast<char*>("C:\\DISK"), const_cast<char*>("SLOW.EX_"),
                  const_cast<char*>("C:\\Target"), nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, envp.data()), 0);
  auto temporaries = [&] {
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(target))
      if (e.path().filename().string().rfind("VIF", 0) == 0) out.insert(e.path().filename());
    return out;
  };
  // Its temporary file shows once it expands; it then waits for the pipe.
  bool started = false;
  // Polls for at least ten seconds before giving up. The installer creates its temporary file
  // before it first reads the source's contents, so the file appears although the pipe stays
  // empty.
  for (int i = 0; i < 10000 && !started; ++i) {
    started = !temporaries().empty();
    if (!started) usleep(1000);
  }
  ASSERT_TRUE(started) << "the installer made no temporary file";
  const std::set<std::string> its = temporaries();
  // Runs in the test's process while the child still holds its lock, so the clean-up has to leave
  // the child's file alone.
  EXPECT_EQ(install("A.TXT", "A.TXT", "C:\\DISK", "C:\\Target"), 0u);
  EXPECT_EQ(temporaries(), its) << "a living installer's file stays";
  kill(pid, SIGKILL);
  // Waits for the child to be gone: its lock lasts until its descriptors are closed, and the
  // install below relies on finding it free.
  waitpid(pid, nullptr, 0);
  close(held);
  EXPECT_EQ(temporaries(), its) << "the killed installer left it";
  EXPECT_EQ(install("A.TXT", "B.TXT", "C:\\DISK", "C:\\Target"), 0u);
  EXPECT_TRUE(temporaries().empty()) << "the next install removed it";
}

TEST_F(VersionTest, ARunningProgramIsABusyTarget) {
  fs::path target = machine_.host("C:\\Target\\BUSY.EXE");
  fs::create_directories(target.parent_path());
  // A real executable is needed, since the kernel refuses writes with ETXTBSY only for a file that
  // is being run. copy_file() carries over the permission to execute.
  fs::copy_file("/bin/sleep", target);
  machine_.write_file("C:\\DISK\\BUSY.EXE", "new program");
  pid_t pid = 0;
  std::string path = target.string();
  char* argv[] = {path.data(), const_cast<char*>("30"), nullptr};
  ASSERT_EQ(posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, environ), 0);
  // The child has the file mapped once it shows up in /proc as that program.
  for (int i = 0; i < 2000; ++i) {
    std::error_code ec;
    if (fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", ec) == target) break;
    usleep(1000);
  }
  DWORD r = install("BUSY.EXE", "BUSY.EXE", "C:\\DISK", "C:\\Target");
  kill(pid, SIGKILL);
  // The file stays busy until the process has ended, so without this wait the second install could
  // still be refused.
  waitpid(pid, nullptr, 0);
  EXPECT_EQ(r, DWORD(VIF_FILEINUSE | VIF_SHARINGVIOLATION));
  EXPECT_EQ(install("BUSY.EXE", "BUSY.EXE", "C:\\DISK", "C:\\Target"), 0u);
  EXPECT_EQ(machine_.read_file("C:\\Target\\BUSY.EXE"), "new program");
}

std::string query_text(const std::vector<char>& block, const std::string& path) {
  LPVOID p = nullptr;
  UINT len = 0;
  if (!VerQueryValueA(block.data(), path.c_str(), &p, &len)) return "<none>";
  return std::string(static_cast<const char*>(p));
}

std::vector<char> version_of(const std::string& file) {
  // Starts at 1 so that the check below proves the call wrote a zero.
  DWORD handle = 1;
  DWORD size = GetFileVersionInfoSizeA(file.c_str(), &handle);
  EXPECT_EQ(handle, 0u);
  if (!size) return {};
  std::vector<char> block(size);
  EXPECT_TRUE(GetFileVersionInfoA(file.c_str(), 0, size, block.data()));
  return block;
}

TEST_F(VersionTest, UserExeCarriesTheMachinesLanguage) {
  struct Case {
    const char* version;
    const char* language;
    const char* file;
    DWORD translation;
  } cases[] = {
      {"win98", "ja", "C:\\WINDOWS\\SYSTEM\\USER.EXE", 0x03A40411},
      {"win2000", "de", "C:\\WINDOWS\\SYSTEM32\\USER.EXE", 0x04E40407},
      {"win2000", "en", "C:\\WINDOWS\\SYSTEM32\\USER.EXE", 0x04E40409},
  };
  // The settings must be in place before the block is read. The last row leaves win2000 in English
  // for the checks after the loop.
  for (const auto& c : cases) {
    w32::machine::set_setting("machine", "version", c.version);
    w32::machine::set_setting("machine", "language", c.language);
    std::vector<char> block = version_of(c.file);
    ASSERT_FALSE(block.empty()) << c.file;
    LPVOID p = nullptr;
    UINT len = 0;
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", &p, &len));
    ASSERT_EQ(len, 4u);
    DWORD t = 0;
    // The low word is the language and the high word the code page: 0x03A40411 is language 0x0411
    // with code page 0x03A4, which is 932.
    std::memcpy(&t, p, 4);
    EXPECT_EQ(t, c.translation) << c.language;
    char key[64];
    // The key has the language first, the reverse of the DWORD's hex digits: 0x03A40411 gives
    // \StringFileInfo\041103A4\OriginalFilename.
    std::snprintf(key, sizeof key, "\\StringFileInfo\\%04X%04X\\OriginalFilename", t & 0xFFFF,
                  t >> 16);
    EXPECT_EQ(query_text(block, key), "USER.EXE");
  }
  // The fixed part.
  std::vector<char> block = version_of("C:\\WINDOWS\\SYSTEM32\\USER.EXE");
  LPVOID p = nullptr;
  UINT len = 0;
  ASSERT_TRUE(VerQueryValueA(block.data(), "\\", &p, &len));
  ASSERT_EQ(len, sizeof(VS_FIXEDFILEINFO));
  EXPECT_EQ(static_cast<VS_FIXEDFILEINFO*>(p)->dwSignature, VS_FFI_SIGNATURE);
  // Major version in the high word, minor in the low: 5.0.
  EXPECT_EQ(static_cast<VS_FIXEDFILEINFO*>(p)->dwFileVersionMS, 0x00050000u);
  // The language exists but not with code page 0, so the lookup must fail and not fall back to
  // another table.
  EXPECT_FALSE(VerQueryValueA(block.data(), "\\StringFileInfo\\04090000\\Nothing", &p, &len));
}

TEST_F(VersionTest, OurModulesCarryTheirVersionInASection) {
  machine_.write_file("C:\\x", "");
  std::string launcher = w32::path::from_host(W32RUN_PROGRAM);
  std::vector<char> block = version_of(launcher);
  ASSERT_FALSE(block.empty());
  EXPECT_EQ(query_text(block, "\\StringFileInfo\\040904E4\\FileDescription"),
            "Machine program launcher");
  // Lower-case hex digits and name: keys are found without regard to case.
  EXPECT_EQ(query_text(block, "\\StringFileInfo\\040904e4\\fileversion"), "1.0.0.0");
  // A file without a block has none.
  machine_.write_file("C:\\plain.txt", "VS_VERSION_INFO, but only as text");
  EXPECT_EQ(GetFileVersionInfoSizeA("C:\\plain.txt", nullptr), 0u);
  EXPECT_EQ(GetFileVersionInfoSizeA("C:\\missing.dll", nullptr), 0u);
}

TEST(VersionBlock, TextsRoundTripThroughTheAForm) {
  w32::version::Description d;
  // Supplies the 0407 of the keys below; the 04E4 is not set here, so it comes from the
  // description's default.
  d.language = 0x0407;
  d.strings = {{"CompanyName", "Größe GmbH"}, {"Comments", ""}, {"ProductName", "日本語"}};
  std::vector<uint8_t> b = w32::version::build_block(d);
  std::vector<char> buf(b.size() * 3);
  std::memcpy(buf.data(), b.data(), b.size());
  EXPECT_EQ(query_text(buf, "\\StringFileInfo\\040704E4\\CompanyName"), "Größe GmbH");
  EXPECT_EQ(query_text(buf, "\\StringFileInfo\\040704E4\\ProductName"), "日本語");
  EXPECT_EQ(query_text(buf, "\\StringFileInfo\\040704E4\\Comments"), "");
}

}  // namespace
