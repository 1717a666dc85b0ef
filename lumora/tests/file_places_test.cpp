/*
 * Where lumora keeps what the user makes: with the machine's files setting "xdg" snapshots,
 * their saves and a series start in the desktop's Pictures folder and recordings and the mail
 * copy in its Videos folder, as xdg-user-dirs names them; with "program" everything stays in
 * the application folder; a folder that takes no file is named with the reason.
 */
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "shell/file_places.h"
#include "shell/resource_ids.h"
#include "stills/enhance_snapshot_dlg.h"
#include "stills_test_support.h"
#include "w32/machine.h"
#include "w32test/responders.h"

namespace fs = std::filesystem;

namespace lumora_test {
namespace {

// A home folder of the test's own, with the desktop's folders as user-dirs.dirs gives them.
class FilePlacesTest : public StillsTest {
 protected:
  void SetUp() override {
    StillsTest::SetUp();
    // Each value is copied before it is overwritten, since the pointer from getenv may not outlive
    // a later setenv. An unset variable is kept as nullopt, not as an empty string, so that
    // TearDown can tell "unset it again" from "set it to empty".
    for (const char* v : {"HOME", "XDG_CONFIG_HOME"}) {
      const char* old = std::getenv(v);
      saved_.emplace_back(v, old ? std::optional<std::string>(old) : std::nullopt);
    }
    home_ = machine_.root() / "home";
    fs::create_directories(home_);
    setenv("HOME", home_.c_str(), 1);
    // This folder is not created here: until a test calls user_dirs() there is no user-dirs.dirs
    // in it, which is the case that falls back to the default folder names.
    setenv("XDG_CONFIG_HOME", (home_ / "settings").c_str(), 1);
    w32::machine::set_setting("machine", "files", "xdg");
  }
  void TearDown() override {
    for (auto& [name, value] : saved_)
      value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
  }
  // Replaces the whole file on each call. The stream is a temporary, so the text is flushed and
  // closed before the function returns and the next lookup reads all of it.
  void user_dirs(const std::string& text) {
    fs::create_directories(home_ / "settings");
    std::ofstream(home_ / "settings" / "user-dirs.dirs") << text;
  }
  // The program names files in its own path form while the tests build host paths; expected names
  // go through here before they are compared with what the program returns.
  static std::string platform(const fs::path& host) { return w32::path::from_host(host); }

  fs::path home_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(FilePlacesTest, TheDesktopsFoldersAreTheOnesUserDirsNames) {
  struct Case {
    const char* dirs;  // user-dirs.dirs, or nullptr for none
    const char* pictures;
    const char* videos;
  };
  // The second case has no pictures entry, so that folder falls back to "Pictures", while its
  // videos line holds an escaped quote and ends in CRLF: Vid\"eos in the file must come out as
  // Vid"eos, with neither the backslash nor the carriage return in the name.
  const Case cases[] = {
      {"# written by xdg-user-dirs-update\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n"
       "XDG_VIDEOS_DIR=\"$HOME/Filme\"\n",
       "Bilder", "Filme"},
      {"XDG_VIDEOS_DIR=\"$HOME/Vid\\\"eos\"\r\n", "Pictures", "Vid\"eos"},
      {nullptr, "Pictures", "Videos"},
  };
  for (const Case& c : cases) {
    // Without this the nullptr case would still find the file of the case before it.
    fs::remove_all(home_ / "settings");
    if (c.dirs) user_dirs(c.dirs);
    EXPECT_EQ(w32::machine::desktop_folder(w32::machine::DesktopFolder::Pictures),
              home_ / c.pictures);
    EXPECT_EQ(w32::machine::desktop_folder(w32::machine::DesktopFolder::Videos), home_ / c.videos);
  }
  // An absolute folder is taken as it stands.
  user_dirs("XDG_PICTURES_DIR=\"" + (machine_.root() / "shared pictures").string() + "\"\n");
  EXPECT_EQ(w32::machine::desktop_folder(w32::machine::DesktopFolder::Pictures),
            machine_.root() / "shared pictures");
}

TEST_F(FilePlacesTest, ASnapshotAndItsSaveLandInThePicturesFolder) {
  user_dirs("XDG_PICTURES_DIR=\"$HOME/Bilder\"\nXDG_VIDEOS_DIR=\"$HOME/Filme\"\n");
  StartWithCamera();
  const fs::path pictures = home_ / "Bilder" / "Skivra-USB 300";
  frame()->SendMessage(WM_COMMAND, ID_SNAPSHOT, 0);
  // The test creates neither Bilder nor the folder below it, so this also shows that taking a
  // snapshot makes the missing folders.
  ASSERT_TRUE(fs::exists(pictures / "Pic0.TMP"));
  EXPECT_EQ(title(0).substr(0, 8), "Pic0.BMP");
  pick(0, ID_VIEWER_SAVE);
  Advance(1);
  EXPECT_EQ(read_bmp_info(machine_.read_file(platform(pictures / "Pic0.BMP"))).bits, 24);
  EXPECT_FALSE(fs::exists(pictures / "Pic0.TMP"));
  EXPECT_FALSE(exists(std::string(kApp) + "\\Pic0.TMP"));
  // The next one counts on from the saved picture there.
  frame()->SendMessage(WM_COMMAND, ID_SNAPSHOT, 0);
  // Pic0.TMP is gone by now, so number 0 is taken only by the saved Pic0.BMP; the count has to
  // look at saved pictures in this folder to arrive at 1.
  EXPECT_TRUE(fs::exists(pictures / "Pic1.TMP"));

  // Recordings and the mail copy in the Videos folder, a series first among the pictures.
  const fs::path videos = home_ / "Filme" / "Skivra-USB 300";
  EXPECT_EQ(frame()->SuggestCaptureName(), platform(videos / "Live0.AVI"));
  EXPECT_TRUE(fs::is_directory(videos));
  EXPECT_EQ(InFolder(VideosFolder(), "VMail.AVI"), platform(videos / "VMail.AVI"));
  CEnhanceSnapshotDlg series(frame());
  EXPECT_EQ(series.m_strFolder, platform(pictures));
}

TEST_F(FilePlacesTest, TheProgramSettingKeepsTheApplicationFolder) {
  // Replaces the "xdg" that SetUp chose, before the program starts.
  w32::machine::set_setting("machine", "files", "program");
  StartWithCamera();
  frame()->SendMessage(WM_COMMAND, ID_SNAPSHOT, 0);
  EXPECT_TRUE(exists(std::string(kApp) + "\\Pic0.TMP"));
  EXPECT_EQ(frame()->SuggestCaptureName(), std::string(kApp) + "\\Live0.AVI");
  // A series has a default folder of its own under this setting, not the application folder.
  EXPECT_EQ(CEnhanceSnapshotDlg(frame()).m_strFolder, "C:\\SnapShot");
  EXPECT_FALSE(fs::exists(home_ / "Pictures"));
  EXPECT_FALSE(fs::exists(home_ / "Videos"));
}

// Root writes into any folder; without the override it meets the folder's mode as a user does.
class WithoutOverride {
 public:
  WithoutOverride() {
    if (geteuid() != 0) return;
    // Version 3 of the interface passes the capability sets as two 32-bit halves, hence the arrays
    // of two. The header's pid stays 0, which means the calling thread.
    header_.version = _LINUX_CAPABILITY_VERSION_3;
    active_ = syscall(SYS_capget, &header_, saved_) == 0;
    if (!active_) return;
    __user_cap_data_struct data[2] = {saved_[0], saved_[1]};
    // Both capabilities have numbers below 32, so they are in the first half. Only the effective
    // set is cleared: they stay permitted, which is what lets the destructor raise them again.
    data[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    // If this fails nothing was changed, and active_ stays false so that the destructor leaves the
    // thread alone.
    active_ = syscall(SYS_capset, &header_, data) == 0;
  }
  ~WithoutOverride() {
    if (active_) syscall(SYS_capset, &header_, saved_);
  }

 private:
  __user_cap_header_struct header_{};
  __user_cap_data_struct saved_[2]{};
  bool active_ = false;
};

TEST_F(FilePlacesTest, AFolderThatTakesNoFileIsNamedWithTheReason) {
  w32::machine::set_setting("machine", "files", "program");
  StartWithCamera();
  const fs::path app = machine_.host(kApp);
  struct Case {
    const char* files;
    const char* reason;
  };
  // Both obstacles are in place in both passes, so the reason reported shows which folder the
  // setting led to. The setting changes while the program runs and has to take effect at the next
  // snapshot.
  for (const Case& c : {Case{"program", "Permission denied"}, Case{"xdg", "Not a directory"}}) {
    SCOPED_TRACE(c.files);
    w32::machine::set_setting("machine", "files", c.files);
    // A read-only copy of the program; a Pictures "folder" that is a file.
    ::chmod(app.c_str(), 0555);
    // With no user-dirs.dirs the pictures folder is home_/Pictures; as that is a regular file,
    // making a folder below it fails with "Not a directory".
    std::ofstream(home_ / "Pictures") << "not a folder";
    const fs::path named =
        std::string(c.files) == "program" ? app : home_ / "Pictures" / "Skivra-USB 300";
    w32test::Responders r;
    std::string said;
    // Registered before the command is sent, because the message box comes up and has to be
    // answered while SendMessage is still running.
    r.when("#32770", "Kestrane Skivra-USB 300", [&](HWND box) {
      said = box_text(box);
      w32test::click_button(box, IDOK);
    });
    testing::internal::CaptureStderr();
    {
      // The block limits the dropped capabilities to the snapshot itself; they are back before the
      // folders are restored and the results checked.
      WithoutOverride user;
      frame()->SendMessage(WM_COMMAND, ID_SNAPSHOT, 0);
    }
    const std::string err = testing::internal::GetCapturedStderr();
    ::chmod(app.c_str(), 0755);
    fs::remove(home_ / "Pictures");
    EXPECT_NE(said.find(named.string()), std::string::npos) << said;
    EXPECT_NE(said.find(c.reason), std::string::npos) << said;
    EXPECT_NE(err.find("can't write into " + named.string() + ": " + c.reason), std::string::npos)
        << err;
    EXPECT_EQ(frame()->nBrowserCount, 0);
  }
}

TEST_F(FilePlacesTest, ASeriesIntoAFolderThatTakesNoFileDoesNotStart) {
  StartWithCamera();
  std::ofstream(home_ / "taken") << "a file, not a folder";
  const std::string folder = platform(home_ / "taken" / "series");
  w32test::Responders r;
  std::string said;
  r.when("#32770", "Kestrane Skivra-USB 300", [&](HWND box) {
    said = box_text(box);
    w32test::click_button(box, IDOK);
  });
  // Starts as true so that the check below fails if the dialog never appears and its responder
  // never runs.
  bool stop_enabled = true;
  r.when("#32770", "Enhance Still Image Capture Setting", [&](HWND dlg) {
    w32test::click_button(dlg, IDC_SNAP_EVERY);
    ::SetWindowTextA(::GetDlgItem(dlg, IDC_TOTAL), "2");
    ::SetWindowTextA(::GetDlgItem(dlg, IDC_INTERVAL), "10");
    ::SetWindowTextA(::GetDlgItem(dlg, IDC_FOLDER), folder.c_str());
    // The refusal is shown during this click and answered by the responder above, so the Stop
    // button is read only after the attempt to start is over.
    w32test::click_button(dlg, IDC_START_SERIES);
    stop_enabled = ::IsWindowEnabled(::GetDlgItem(dlg, IDC_STOP_SERIES)) != 0;
    // Closes the dialog, so that the SendMessage that opened it can return.
    w32test::click_button(dlg, IDCANCEL);
  });
  testing::internal::CaptureStderr();
  frame()->SendMessage(WM_COMMAND, ID_ENHANCE_SNAPSHOT, 0);
  const std::string err = testing::internal::GetCapturedStderr();
  // The folder was typed in the program's path form, but the message has to name it as the host
  // path.
  EXPECT_NE(said.find((home_ / "taken" / "series").string()), std::string::npos) << said << err;
  EXPECT_NE(said.find("Not a directory"), std::string::npos) << said;
  EXPECT_FALSE(stop_enabled) << "the series started";
  EXPECT_EQ(frame()->m_bSeriesRunning, 0);
}

}  // namespace
}  // namespace lumora_test
