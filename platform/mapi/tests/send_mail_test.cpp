/*
 * The built-in mail library: found by LoadLibraryA only while the machine has a mail system,
 * a message written into the outbox that a MIME parser reads back with the attachment intact,
 * the desktop's composer started with a copy of the attachment, and caller texts that cannot
 * add headers or options.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "w32/kernel.h"
#include "w32/machine.h"
#include "w32/mapi.h"
#include "w32test/command_output.h"
#include "w32test/fresh_machine.h"
#include "w32test/small_disk.h"

namespace fs = std::filesystem;

namespace {

// Sends mail through the library as a program would and checks what arrives. MailTest::send loads
// the library, looks up MAPISendMail and passes a message with at most one attachment. Each test
// first sets the machine's "mail" setting, because that selects the route. The outbox tests find
// the message with outbox() and, where one is expected, have Python parse it through run; the
// composer test puts a recording script in place of xdg-email.
std::string run(const std::string& command) {
  return w32test::command_output(command);
}

// Python's email package as the reader: subject, each attachment's name and its bytes' hash.
const char* kParse =
    "import sys, email, email.policy, hashlib\n"
    "m = email.message_from_binary_file(open(sys.argv[1], 'rb'), policy=email.policy.default)\n"
    "print('subject=' + str(m['subject']))\n"
    "print('bcc=' + str(m['bcc']))\n"
    "for p in m.iter_attachments():\n"
    "    print('file=' + p.get_filename() + ' ' + p.get_content_type() + ' ' +\n"
    "          hashlib.sha256(p.get_content()).hexdigest())\n";

std::string sha256(const fs::path& p) {
  return w32test::sha256_of(p);
}

class MailTest : public w32test::MachineTest {
 protected:
  ULONG send(const char* path, const char* display, const char* subject = nullptr) {
    HMODULE lib = LoadLibraryA("MAPI32.DLL");
    EXPECT_TRUE(lib);
    // ASSERT_TRUE cannot be used in a function that returns a value, so the expectation records
    // the failure and this return keeps the null handle from being used.
    if (!lib) return MAPI_E_FAILURE;
    FARPROC p = GetProcAddress(lib, "MAPISendMail");
    EXPECT_TRUE(p);
    LPMAPISENDMAIL fn = nullptr;
    // Copies the pointer's bytes to get the typed function pointer without a cast between
    // unrelated function types.
    std::memcpy(&fn, &p, sizeof p);
    MapiFileDesc file{};
    file.nPosition = static_cast<ULONG>(-1);
    file.lpszPathName = const_cast<LPSTR>(path);
    file.lpszFileName = const_cast<LPSTR>(display);
    MapiMessage m{};
    m.lpszSubject = const_cast<LPSTR>(subject);
    // A null path sends a message without attachments; the count of 0 keeps the file record from
    // being read.
    m.nFileCount = path ? 1 : 0;
    m.lpFiles = &file;
    ULONG r = fn(0, 0, &m, MAPI_LOGON_UI | MAPI_DIALOG, 0);
    FreeLibrary(lib);
    return r;
  }

  std::vector<fs::path> outbox() {
    std::vector<fs::path> out;
    std::error_code ec;
    // With ec, a folder that does not exist gives an empty list instead of an exception. The test
    // for missing attachments needs this, as no message has been written there.
    for (auto& e : fs::directory_iterator(machine_.host("C:\\Outbox"), ec))
      if (e.path().extension() == ".eml") out.push_back(e.path());
    return out;
  }

  // Sends through a stand-in composer on the path, which records what it was started with:
  // one argument a line.
  std::vector<std::string> send_to_composer(const char* path, const char* display, ULONG* result) {
    w32::machine::set_setting("machine", "mail", "auto");
    fs::path bin = machine_.root() / "bin";
    fs::create_directories(bin);
    fs::path log = machine_.root() / "composer.log";
    fs::remove(log);
    {
      std::ofstream s(bin / "xdg-email");
      s << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '" << log.string() << "'\n";
    }
    fs::permissions(bin / "xdg-email", fs::perms::owner_all);
    std::string old_path = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (bin.string() + ":" + old_path).c_str(), 1);
    *result = send(path, display);
    setenv("PATH", old_path.c_str(), 1);
    std::ifstream in(log);
    std::vector<std::string> args;
    for (std::string l; std::getline(in, l);) args.push_back(l);
    return args;
  }

  void write_movie() {
    std::string bytes;
    // Each run of 256 bytes holds every byte value, zeros and line ends included, and the shifted
    // term makes the next run start differently: i = 0 gives 0, i = 256 gives 1. The length leaves
    // one byte over after groups of three, so the base64 padding is tested too.
    for (int i = 0; i < 100000; ++i) bytes += static_cast<char>(i * 7 + (i >> 8));
    machine_.write_file("C:\\App\\VMail.AVI", bytes);
  }
};

TEST_F(MailTest, TheOutboxGetsAMimeMessageWithTheAttachmentIntact) {
  w32::machine::set_setting("machine", "mail", "outbox");
  write_movie();
  ASSERT_EQ(send("C:\\App\\VMail.AVI", "VMail.AVI"), static_cast<ULONG>(SUCCESS_SUCCESS));
  auto files = outbox();
  ASSERT_EQ(files.size(), 1u);
  // The quoted 'PY' keeps the shell from expanding anything in the script, and the message's path
  // reaches it as sys.argv[1].
  std::string parsed = run(std::string(PYTHON3_PATH) + " -c \"$(cat <<'PY'\n" + kParse +
                           "PY\n)\" '" + files[0].string() + "'");
  // send was given no subject, so this one comes from the attachment's name.
  EXPECT_NE(parsed.find("subject=VMail.AVI\n"), std::string::npos) << parsed;
  EXPECT_NE(
      parsed.find("file=VMail.AVI video/x-msvideo " + sha256(machine_.host("C:\\App\\VMail.AVI"))),
      std::string::npos)
      << parsed;
}

TEST_F(MailTest, CallerTextsCannotAddHeaders) {
  w32::machine::set_setting("machine", "mail", "outbox");
  write_movie();
  ASSERT_EQ(send("C:\\App\\VMail.AVI", "a\"b\r\nBcc: x@example.com", "Hi\r\nBcc: y@example.com"),
            static_cast<ULONG>(SUCCESS_SUCCESS));
  auto files = outbox();
  ASSERT_EQ(files.size(), 1u);
  std::string parsed = run(std::string(PYTHON3_PATH) + " -c \"$(cat <<'PY'\n" + kParse +
                           "PY\n)\" '" + files[0].string() + "'");
  // The parser returns None for a header that is absent, so this shows that neither text added a
  // Bcc line.
  EXPECT_NE(parsed.find("bcc=None"), std::string::npos) << parsed;
  // The quote, the CR and the LF each became one underscore. The type is the general one because
  // the text after the last dot is now "com".
  EXPECT_NE(parsed.find("file=a_b__Bcc: x@example.com application/octet-stream"), std::string::npos)
      << parsed;
}

TEST_F(MailTest, WithoutAMailSystemTheLibraryIsNotThere) {
  w32::machine::set_setting("machine", "mail", "none");
  EXPECT_EQ(LoadLibraryA("MAPI32.DLL"), nullptr);
  EXPECT_EQ(LoadLibraryA("mapi32"), nullptr);
  // Called directly, without the loader. The null message is reported before the "none" setting is
  // looked at, hence this code and not MAPI_E_FAILURE.
  EXPECT_EQ(MAPISendMail(0, 0, nullptr, 0, 0), static_cast<ULONG>(MAPI_E_INVALID_MESSAGE));
}

TEST_F(MailTest, MissingAttachmentsAreReported) {
  w32::machine::set_setting("machine", "mail", "outbox");
  EXPECT_EQ(send("C:\\App\\Nothing.AVI", nullptr), static_cast<ULONG>(MAPI_E_ATTACHMENT_NOT_FOUND));
  EXPECT_TRUE(outbox().empty());
}

TEST_F(MailTest, TheDesktopComposerGetsACopyOfTheAttachment) {
  w32::machine::set_setting("machine", "mail", "auto");
  write_movie();
  // A stand-in composer on the path records what it was started with.
  fs::path bin = machine_.root() / "bin";
  fs::create_directories(bin);
  fs::path log = machine_.root() / "composer.log";
  {
    std::ofstream s(bin / "xdg-email");
    // Writes one argument per line, which lets the log be read back as a list. The enclosing block
    // closes the file before it is run.
    s << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '" << log.string() << "'\n";
  }
  fs::permissions(bin / "xdg-email", fs::perms::owner_all);
  std::string old_path = std::getenv("PATH") ? std::getenv("PATH") : "";
  // The script's folder goes first so that it is found before an installed xdg-email.
  setenv("PATH", (bin.string() + ":" + old_path).c_str(), 1);
  ULONG r = send("C:\\App\\VMail.AVI", "VMail.AVI");
  // Restored before the first assertion, since a failing ASSERT leaves the test at once and would
  // pass the changed path on to later tests.
  setenv("PATH", old_path.c_str(), 1);
  ASSERT_EQ(r, static_cast<ULONG>(SUCCESS_SUCCESS));
  // The log is complete here because the send waits for the composer to exit.
  std::ifstream in(log);
  std::vector<std::string> args;
  for (std::string l; std::getline(in, l);) args.push_back(l);
  auto at = std::find(args.begin(), args.end(), "--attach");
  ASSERT_NE(at, args.end());
  ASSERT_NE(at + 1, args.end());
  fs::path copy = *(at + 1);
  EXPECT_EQ(copy.filename(), "VMail.AVI");
  EXPECT_EQ(sha256(copy), sha256(machine_.host("C:\\App\\VMail.AVI")));
  EXPECT_NE(std::find(args.begin(), args.end(), "--subject"), args.end());
}

// The composer's launcher may fold its arguments into one option string where quotes, commas
// and "=" pass on: no name of the user's reaches it, only a copy under a name of letters,
// digits and "._-" with the same bytes, and a subject made from that name.
TEST_F(MailTest, TheComposerNeverSeesTheUsersFileName) {
  write_movie();
  struct Case {
    const char* display;
    const char* copy;
  } cases[] = {
      {"a',to='someone@example.invalid',body='x.bmp",
       "a__to__someone_example.invalid__body__x.bmp"},
      {"Snap 001.bmp", "Snap_001.bmp"},
      {"--attach=..\\..\\x.avi", "--attach_.._.._x.avi"},
      {"\xC3\xBC ber.avi", "___ber.avi"},
      {"..", "attachment"},
      {"VMail_2-1.AVI", "VMail_2-1.AVI"},
  };
  for (const Case& c : cases) {
    ULONG r = 0;
    std::vector<std::string> args = send_to_composer("C:\\App\\VMail.AVI", c.display, &r);
    ASSERT_EQ(r, static_cast<ULONG>(SUCCESS_SUCCESS)) << c.display;
    auto at = std::find(args.begin(), args.end(), "--attach");
    ASSERT_TRUE(at != args.end() && at + 1 != args.end()) << c.display;
    fs::path copy = *(at + 1);
    EXPECT_EQ(copy.filename(), c.copy);
    EXPECT_EQ(sha256(copy), sha256(machine_.host("C:\\App\\VMail.AVI"))) << c.display;
    auto subject = std::find(args.begin(), args.end(), "--subject");
    ASSERT_TRUE(subject != args.end() && subject + 1 != args.end()) << c.display;
    EXPECT_EQ(*(subject + 1), c.copy);
    for (const std::string& a : args)
      EXPECT_EQ(a.find_first_of("',= "), std::string::npos) << c.display << ": " << a;
  }
}

// The outbox on a disk that fills: the send fails as a full disk, and no message is left that
// a mail program would take for complete (nor any part of one); with room again it works.
TEST_F(MailTest, AFullOutboxLeavesNoTruncatedMessage) {
  w32::machine::set_setting("machine", "mail", "outbox");
  write_movie();  // about 100 KB, the message about 140 KB
  w32test::SmallDisk disk(machine_.host("C:\\Outbox"), 256 * 1024);
  if (!disk.ok()) GTEST_SKIP() << disk.why();
  ASSERT_TRUE(disk.fill(40 * 1024));
  EXPECT_EQ(send("C:\\App\\VMail.AVI", "VMail.AVI"), static_cast<ULONG>(MAPI_E_DISK_FULL));
  std::vector<std::string> left;
  for (auto& e : fs::directory_iterator(disk.folder()))
    if (e.path().filename() != ".small-disk-filler") left.push_back(e.path().filename());
  EXPECT_TRUE(left.empty()) << left.front();

  disk.empty();
  ASSERT_EQ(send("C:\\App\\VMail.AVI", "VMail.AVI"), static_cast<ULONG>(SUCCESS_SUCCESS));
  auto files = outbox();
  ASSERT_EQ(files.size(), 1u);
  std::string parsed = run(std::string(PYTHON3_PATH) + " -c \"$(cat <<'PY'\n" + kParse +
                           "PY\n)\" '" + files[0].string() + "'");
  EXPECT_NE(
      parsed.find("file=VMail.AVI video/x-msvideo " + sha256(machine_.host("C:\\App\\VMail.AVI"))),
      std::string::npos)
      << parsed;
}

// A message a killed process was writing is removed by the next send; one another process of
// the machine is writing now stays.
TEST_F(MailTest, APartialMessageOfAProcessThatEndedIsRemoved) {
  w32::machine::set_setting("machine", "mail", "outbox");
  write_movie();
  pid_t dead = fork();
  if (dead == 0) _exit(0);
  ASSERT_GT(dead, 0);
  waitpid(dead, nullptr, 0);
  const std::string of_dead = "message-1.eml.partial-" + std::to_string(dead);
  const std::string of_live = "message-2.eml.partial-" + std::to_string(getppid());
  machine_.write_file("C:\\Outbox\\" + of_dead, "From: half");
  machine_.write_file("C:\\Outbox\\" + of_live, "From: half");
  ASSERT_EQ(send("C:\\App\\VMail.AVI", "VMail.AVI"), static_cast<ULONG>(SUCCESS_SUCCESS));
  EXPECT_FALSE(fs::exists(machine_.host("C:\\Outbox") / of_dead));
  EXPECT_TRUE(fs::exists(machine_.host("C:\\Outbox") / of_live));
  EXPECT_EQ(outbox().size(), 1u);
}

}  // namespace
