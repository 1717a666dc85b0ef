/*
 * Timed snapshots: the dialog's two modes, a series at its interval into a folder as BMP or
 * JPEG (read back by libjpeg), the bounds, Stop and the numbering after it, the delayed single
 * snapshot, the folder chooser, the dialog's place, and the cases the viewers' table and the
 * format box leave open.
 */
#include <filesystem>
#include <functional>
#include <vector>

#include "jpeg_readback.h"
#include "shell/resource_ids.h"
#include "stills/enhance_snapshot_dlg.h"
#include "stills_test_support.h"
#include "video/capture_state.h"
#include "w32/dlgs.h"
#include "w32/machine.h"
#include "w32/wm.h"
#include "w32test/responders.h"

namespace lumora_test {
namespace {

namespace fs = std::filesystem;

// Caption by which with_dialog finds the dialog. Every test of this fixture that opens the dialog
// depends on this exact spelling.
constexpr char kTitle[] = "Enhance Still Image Capture Setting";

// Fixture whose helpers work on the dialog from inside its modal run. SendMessage does not return
// until the dialog has closed, so a test acts on it in a callback, and whatever it checks after
// with_dialog sees the program with the dialog gone.
class StillsTimedTest : public StillsTest {
 protected:
  // Runs the dialog from its command; the body acts on it while it is open, and Quit closes
  // it afterwards if the body left it open.
  // Answers for the boxes the dialog shows go into `more` (one set of responders at a time).
  void with_dialog(const std::function<void(HWND)>& body,
                   const std::function<void(w32test::Responders&)>& more = {}) {
    // Answers for further boxes join this one set before the dialog's own answer is added. A test
    // that built a second Responders around the call would break the rule of one set at a time.
    w32test::Responders r;
    if (more) more(r);
    r.when("#32770", kTitle, [&](HWND dlg) {
      dlg_ = dlg;
      body(dlg);
      // A body may end the dialog itself, as the single snapshot does, so Quit is clicked only
      // while the window still exists. Without this click the modal run, and with it the
      // SendMessage below, would not end.
      if (::IsWindow(dlg)) w32test::click_button(dlg, IDCANCEL);
    });
    frame()->SendMessage(WM_COMMAND, ID_ENHANCE_SNAPSHOT, 0);
    // Catches a dialog that never appeared, in which case the body and its expectations were never
    // run. The assertion leaves only this helper, so the test goes on after it.
    ASSERT_GE(r.acted(), 1);
  }
  static void set(HWND dlg, int id, const std::string& text) {
    ::SetWindowTextA(::GetDlgItem(dlg, id), text.c_str());
  }
  static std::string get(HWND dlg, int id) { return text_of(::GetDlgItem(dlg, id)); }
  static bool enabled(HWND dlg, int id) { return ::IsWindowEnabled(::GetDlgItem(dlg, id)) != 0; }
  static bool checked(HWND dlg, int id) { return ::IsDlgButtonChecked(dlg, id) == BST_CHECKED; }
  // Moves the clock while the dialog runs.
  static void advance(uint64_t ms) {
    // Moving the clock and pumping belong together: the pump lets the program handle what fell due
    // before the next expectation looks at files or controls.
    w32::wm::advance(ms);
    w32::wm::pump();
  }
  // Fills in and starts a series. The mode is clicked first because the folder, interval and total
  // boxes are disabled until it is chosen. The interval is in seconds, so 10 here is matched by
  // advance(10000) in the tests.
  void start_series(HWND dlg, int total, int interval, const std::string& folder,
                    const std::string& format) {
    w32test::click_button(dlg, IDC_SNAP_EVERY);
    set(dlg, IDC_TOTAL, std::to_string(total));
    set(dlg, IDC_INTERVAL, std::to_string(interval));
    set(dlg, IDC_FOLDER, folder);
    set(dlg, IDC_FORMAT, format);
    w32test::click_button(dlg, IDC_START_SERIES);
  }
  // Looks at the host folder behind drive D directly. It works only with the mapping of D to
  // drive_d that the folder chooser's test sets up.
  bool exists_on_d(const std::string& name) const {
    return fs::exists(machine_.root() / "drive_d" / name);
  }
  HWND dlg_ = nullptr;
};

TEST_F(StillsTimedTest, TheDialogOpensBesideTheMainWindowWithOnlyTheModesToChoose) {
  StartWithCamera();
  with_dialog([&](HWND dlg) {
    RECT f = window_rect(frame()->m_hWnd), d = window_rect(dlg);
    // Precondition for the placement below: the dialog goes to the right of a main window this
    // narrow, while a 700 pixel wide one gets the dialog over its own corner, as the wide window's
    // test shows.
    ASSERT_LT(width(f), 640);
    EXPECT_EQ(f.left, 0);
    EXPECT_EQ(f.top, 20);
    EXPECT_EQ(d.left, f.right);
    EXPECT_EQ(d.top, 20);
    // Before a mode is chosen the controls of both modes are disabled, and so is OK. Only the two
    // mode buttons and Quit can be used.
    for (int id : {IDC_DELAY, IDC_START_SINGLE, IDC_FOLDER, IDC_INTERVAL, IDC_TOTAL, IDC_BROWSE,
                   IDC_START_SERIES, IDC_STOP_SERIES, IDC_FORMAT, IDOK})
      EXPECT_FALSE(enabled(dlg, id)) << id;
    for (int id : {IDC_SNAP_AFTER, IDC_SNAP_EVERY, IDCANCEL}) EXPECT_TRUE(enabled(dlg, id)) << id;
    EXPECT_FALSE(checked(dlg, IDC_SNAP_AFTER) || checked(dlg, IDC_SNAP_EVERY));
    EXPECT_EQ(get(dlg, IDC_FOLDER), "C:\\SnapShot");
    EXPECT_EQ(get(dlg, IDC_FORMAT), "*.JPG");
    EXPECT_EQ(get(dlg, IDC_INTERVAL), "60");
    EXPECT_EQ(get(dlg, IDC_DELAY), "10");
    // Series mode: Start only once there is a total.
    w32test::click_button(dlg, IDC_SNAP_EVERY);
    EXPECT_TRUE(enabled(dlg, IDC_FOLDER));
    EXPECT_FALSE(enabled(dlg, IDC_START_SERIES));
    set(dlg, IDC_TOTAL, "4");
    EXPECT_TRUE(enabled(dlg, IDC_START_SERIES));
    // Choosing the other mode must also take the first one back: its check mark goes and its
    // folder box is disabled again.
    w32test::click_button(dlg, IDC_SNAP_AFTER);
    EXPECT_TRUE(enabled(dlg, IDC_START_SINGLE));
    EXPECT_FALSE(enabled(dlg, IDC_FOLDER));
    EXPECT_FALSE(checked(dlg, IDC_SNAP_EVERY));
  });
}

TEST_F(StillsTimedTest, ASeriesTakesItsPicturesAtTheInterval) {
  StartWithCamera();
  with_dialog([&](HWND dlg) {
    // Clock of this series: pictures at 20, 10020 and 20020 ms, each stored under its final name
    // 4000 ms after it was taken. Until then the file has no extension, so the bare name means
    // taken and the name with .bmp means stored.
    start_series(dlg, 3, 10, "C:\\SnapShot", "*.BMP");
    EXPECT_TRUE(enabled(dlg, IDC_STOP_SERIES));
    EXPECT_FALSE(enabled(dlg, IDC_SNAP_EVERY));
    advance(20);  // the first picture almost at once
    EXPECT_TRUE(exists("C:\\SnapShot\\snap001"));
    advance(4000);  // shown for four seconds, then stored
    EXPECT_TRUE(exists("C:\\SnapShot\\snap001.bmp"));
    EXPECT_FALSE(exists("C:\\SnapShot\\snap001"));
    EXPECT_FALSE(exists("C:\\SnapShot\\snap002"));
    // The clock stands at 4020 here. Adding 5999 gives 10019, one millisecond before the second
    // picture is due, and the next step of 1 reaches 10020. The pair pins the interval to the
    // millisecond.
    advance(6000 - 1);
    EXPECT_FALSE(exists("C:\\SnapShot\\snap002"));
    advance(1);
    EXPECT_TRUE(exists("C:\\SnapShot\\snap002"));
    advance(10000);
    EXPECT_TRUE(exists("C:\\SnapShot\\snap003"));
    // Complete: Stop disabled, both modes back and unchecked.
    EXPECT_FALSE(enabled(dlg, IDC_STOP_SERIES));
    EXPECT_TRUE(enabled(dlg, IDC_SNAP_AFTER) && enabled(dlg, IDC_SNAP_EVERY));
    EXPECT_FALSE(checked(dlg, IDC_SNAP_EVERY) || checked(dlg, IDC_SNAP_AFTER));
    EXPECT_EQ(frame()->m_bSeriesRunning, 0);
    // Does two jobs: it shows that no fourth picture follows, and it carries the clock past 24020,
    // when snap003 gets its .bmp name. The loop below needs that, as it reads all three stored
    // files.
    advance(10000);
    EXPECT_FALSE(exists("C:\\SnapShot\\snap004"));
    for (int n = 1; n <= 3; ++n) {
      BmpInfo info =
          read_bmp_info(machine_.read_file("C:\\SnapShot\\snap00" + std::to_string(n) + ".bmp"));
      EXPECT_EQ(info.width, g_curFormat.width);
      EXPECT_EQ(info.bits, 24);
    }
    // A new series replaces none of the first one's pictures: it goes on after snap003.
    const std::string first = machine_.read_file("C:\\SnapShot\\snap001.bmp");
    start_series(dlg, 2, 10, "C:\\SnapShot", "*.BMP");
    advance(20 + 4000);
    EXPECT_TRUE(exists("C:\\SnapShot\\snap004.bmp"));
    // The frame's counter holds the number of the last picture taken, not the next one.
    EXPECT_EQ(frame()->m_nSeriesPicture, 4);
    EXPECT_EQ(machine_.read_file("C:\\SnapShot\\snap001.bmp"), first);
    // From 4020 to 14020: the second picture is taken at 10020 and stored exactly now.
    advance(10000);
    EXPECT_TRUE(exists("C:\\SnapShot\\snap005.bmp"));
  });
  // A series picture occupies a viewer only while it is shown, so once the last one is stored no
  // slot is left in use.
  EXPECT_EQ(pane(ID_INDICATOR_VIEWERS), "0");
}

TEST_F(StillsTimedTest, AJpegSeriesLeavesOnlyJpegFiles) {
  StartWithCamera();
  with_dialog([&](HWND dlg) {
    start_series(dlg, 2, 10, "C:\\Jpegs", "*.jpg");
    // 14020 ms is the moment the second and last picture is stored, the earliest at which both
    // files can have their final names.
    advance(20 + 10000 + 4000);
  });
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(machine_.host("C:\\Jpegs")))
    names.push_back(e.path().filename().string());
  // A directory iterator gives names in no particular order, so they are sorted before the
  // comparison. Comparing the whole list also shows that no bare capture file or BMP was left
  // behind.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"snap001.jpg", "snap002.jpg"}));
  for (const std::string& n : names) {
    lumora::image::testing::DecodedJpeg jpeg;
    ASSERT_TRUE(lumora::image::testing::read_jpeg(machine_.host("C:\\Jpegs\\" + n), jpeg));
    EXPECT_EQ(jpeg.width, g_curFormat.width);
    EXPECT_EQ(jpeg.height, g_curFormat.height);
  }
}

TEST_F(StillsTimedTest, TheSeriesValuesAreBoundedWhenItStarts) {
  StartWithCamera();
  struct Case {
    std::string total, interval, delay;
    std::string want_total, want_interval, want_delay;
  };
  // The ranges are 2 to 999 for the total, 10 to 86400 for the interval and 1 to 3600 for the
  // delay. A value that is too small but not negative goes to the lower end, as 3 becomes 10,
  // whereas a negative one goes to the upper end, as -5 becomes 86400.
  const Case cases[] = {
      {"1", "3", "0", "2", "10", "1"},
      {"5000", "-5", "-1", "999", "86400", "3600"},
      {"7", "100000", "4000", "7", "86400", "3600"},
  };
  for (const Case& c : cases) {
    with_dialog([&](HWND dlg) {
      set(dlg, IDC_DELAY, c.delay);
      // Used here to choose the mode and fill in folder and format. The case's own values are then
      // written over the zeros and Start is clicked again.
      start_series(dlg, 0, 0, "C:\\Bounds", "*.BMP");
      set(dlg, IDC_TOTAL, c.total);
      set(dlg, IDC_INTERVAL, c.interval);
      set(dlg, IDC_DELAY, c.delay);
      w32test::click_button(dlg, IDC_START_SERIES);
      EXPECT_EQ(get(dlg, IDC_TOTAL), c.want_total);
      EXPECT_EQ(get(dlg, IDC_INTERVAL), c.want_interval);
      // The delay belongs to the other mode, yet starting a series bounds it as well.
      EXPECT_EQ(get(dlg, IDC_DELAY), c.want_delay);
      w32test::click_button(dlg, IDC_STOP_SERIES);
    });
  }
}

TEST_F(StillsTimedTest, StopEndsTheSeriesAndTheNextOneGoesOnCounting) {
  StartWithCamera();
  with_dialog([&](HWND dlg) {
    start_series(dlg, 5, 10, "C:\\Stop", "*.BMP");
    // Two of the five pictures are taken and stored by now, and the third would be due at 20020.
    advance(20 + 10000 + 4000);
    EXPECT_TRUE(exists("C:\\Stop\\snap002.bmp"));
    w32test::click_button(dlg, IDC_STOP_SERIES);
    EXPECT_FALSE(enabled(dlg, IDC_STOP_SERIES));
    EXPECT_TRUE(enabled(dlg, IDC_SNAP_EVERY));
    EXPECT_EQ(frame()->m_bSeriesRunning, 0);
    advance(30000);
    EXPECT_FALSE(exists("C:\\Stop\\snap003"));
    EXPECT_FALSE(exists("C:\\Stop\\snap003.bmp"));
    // A stopped series is resumed, and the total of 5 includes the two pictures already taken, so
    // three remain. This differs from a series that ran to its end, after which the next one takes
    // its full total.
    start_series(dlg, 5, 10, "C:\\Stop", "*.BMP");
    advance(20 + 3 * 10000);
  });
  for (const char* n : {"snap003.bmp", "snap004.bmp", "snap005.bmp"})
    EXPECT_TRUE(exists(std::string("C:\\Stop\\") + n)) << n;
  // The second run takes pictures at 20, 10020 and 20020. A fourth would appear under its bare
  // name at 30020, just where the clock stopped, so its absence shows that the earlier two were
  // counted.
  EXPECT_FALSE(exists("C:\\Stop\\snap006"));
}

TEST_F(StillsTimedTest, QuitEndsARunningSeries) {
  StartWithCamera();
  with_dialog([&](HWND dlg) {
    start_series(dlg, 5, 10, "C:\\Quit", "*.BMP");
    // Only the first picture is taken, and it is still on show when with_dialog clicks Quit.
    advance(20);
  });
  EXPECT_EQ(frame()->m_bSeriesRunning, 0);
  Advance(60000);
  // Quitting stops further pictures but does not drop the one on show: its viewer still stores it
  // when its four seconds are over.
  EXPECT_TRUE(exists("C:\\Quit\\snap001.bmp"));
  EXPECT_FALSE(exists("C:\\Quit\\snap002"));
}

TEST_F(StillsTimedTest, ASingleSnapshotOpensAViewerAfterTheDelay) {
  StartWithCamera();
  with_dialog([&](HWND dlg) {
    w32test::click_button(dlg, IDC_SNAP_AFTER);
    set(dlg, IDC_DELAY, "10");
    w32test::click_button(dlg, IDC_START_SINGLE);
    EXPECT_FALSE(::IsWindowVisible(dlg));  // closed at once
  });
  // The dialog's 300 ms and the first 200 ms stage, then the delay less half a second.
  Advance(200 + 9500 - 300 - 1);
  // Nothing may have happened after 9399 ms, and the viewer must be there at 9700. The snapshot
  // therefore has to fall within the last 301 ms, which leaves room for the dialog's own 300.
  EXPECT_EQ(frame()->nBrowserCount, 0);
  Advance(1 + 300);
  ASSERT_EQ(frame()->nBrowserCount, 1);
  EXPECT_EQ(title(0).substr(0, 14), "Pic0.BMP - by ");
  EXPECT_TRUE(exists(std::string(kApp) + "\\Pic0.TMP"));
}

TEST_F(StillsTimedTest, WithEveryViewerSlotTakenASeriesPictureIsStoredAtOnce) {
  StartWithCamera();
  for (int i = 0; i < 20; ++i) frame()->SendMessage(WM_COMMAND, ID_SNAPSHOT, 0);
  ASSERT_EQ(frame()->nBrowserCount, 20);
  fs::create_directories(machine_.host("C:\\Full"));
  // With no free slot the picture cannot be shown for four seconds, so it is converted within the
  // call itself. The second argument picks the format: 0 gives .jpg here, while the viewer's test
  // passes 1 and gets .bmp.
  frame()->TimedSnapshot("C:\\Full\\snap001", 0);
  EXPECT_EQ(frame()->nBrowserCount, 20);
  // The pending mark must be cleared on this path too, although no viewer was opened.
  EXPECT_EQ(frame()->m_bTimedPending, 0);
  EXPECT_TRUE(exists("C:\\Full\\snap001.jpg"));
  EXPECT_FALSE(exists("C:\\Full\\snap001"));
  // No viewer that was already open may have been given the series picture.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(title(i).find("snap"), std::string::npos);
}

TEST_F(StillsTimedTest, AFormatTextThatNamesNoEntryStoresBmp) {
  StartWithCamera();
  with_dialog([&](HWND dlg) {
    start_series(dlg, 2, 10, "C:\\Odd", "*.GIF");
    // The box is corrected as well, so it shows the format really used. The fallback is BMP, not
    // the *.JPG the box starts with.
    EXPECT_EQ(get(dlg, IDC_FORMAT), "*.BMP");
    advance(20 + 4000);
  });
  EXPECT_TRUE(exists("C:\\Odd\\snap001.bmp"));
}

TEST_F(StillsTimedTest, TypingAWrongTotalPromptsOnceWhenTheBoxIsLeft) {
  StartWithCamera();
  int asked = 0;
  auto prompts = [&](w32test::Responders& r) {
    // The 0 at the end lets this answer serve more than one box. A prompt for each keystroke would
    // then be counted in asked instead of being left without an answer.
    r.when(
        "#32770", "Kestrane USB Tavro",
        [&](HWND box) {
          ++asked;
          w32test::click_button(box, IDOK);
        },
        0);
  };
  with_dialog(
      [&](HWND dlg) {
        w32test::click_button(dlg, IDC_SNAP_EVERY);
        ::SetFocus(::GetDlgItem(dlg, IDC_TOTAL));
        // 1 is below the smallest total of 2 and the other two are not numbers, but none may
        // prompt while the box still has the focus. Moving the focus to the interval box is what
        // triggers the check.
        for (const char* typed : {"1", "1x", "1xy"}) set(dlg, IDC_TOTAL, typed);
        EXPECT_EQ(asked, 0);
        ::SetFocus(::GetDlgItem(dlg, IDC_INTERVAL));
        EXPECT_EQ(asked, 1);
        set(dlg, IDC_TOTAL, "3");
      },
      prompts);
}

TEST_F(StillsTimedTest, ARelativeOrTooLongFolderIsHandledAtTheStart) {
  StartWithCamera();
  with_dialog([&](HWND dlg) {
    start_series(dlg, 2, 10, "Shots", "*.BMP");
    // A relative folder is taken from the application folder, and the box is rewritten with the
    // full path.
    EXPECT_EQ(get(dlg, IDC_FOLDER), "C:\\Lumora\\Shots");
    advance(20 + 4000);
    EXPECT_TRUE(exists("C:\\Lumora\\Shots\\snap001.bmp"));
    w32test::click_button(dlg, IDC_STOP_SERIES);
  });
  std::string said;
  with_dialog(
      [&](HWND dlg) {
        // The folder alone has 253 characters. With \snap001.bmp, 12 more, a path would have 265,
        // above the 260 of MAX_PATH.
        start_series(dlg, 2, 10, "C:\\" + std::string(250, 'a'), "*.BMP");
        EXPECT_TRUE(enabled(dlg, IDC_START_SERIES));  // not started
        EXPECT_FALSE(enabled(dlg, IDC_STOP_SERIES));
      },
      [&](w32test::Responders& r) {
        r.when("#32770", "Kestrane Skivra-USB 300", [&](HWND box) {
          said = box_text(box);
          w32test::click_button(box, IDOK);
        });
      });
  EXPECT_NE(said.find("too long"), std::string::npos) << said;
}

TEST_F(StillsTimedTest, BrowseCreatesAMissingFolderOnlyAfterYes) {
  fs::create_directories(machine_.root() / "drive_d");
  w32::machine::set_setting("drives", "D", "drive_d");
  StartWithCamera();
  std::vector<std::string> boxes;
  bool open_after_no = false, open_after_warning = false, created_before_yes = true;
  auto answers = [&](w32test::Responders& r) {
    r.when("#32770", "Choose Directoty", [&](HWND chooser) {
      // The chooser starts from the folder in the dialog's box.
      EXPECT_EQ(get(chooser, stc1), "C:\\SnapShot");
      set(chooser, stc1, "Q:\\Nowhere");
      w32test::click_button(chooser, IDOK);  // warned
      open_after_warning = ::IsWindowVisible(chooser) != 0;
      set(chooser, stc1, "D:\\New");
      w32test::click_button(chooser, IDOK);  // No
      open_after_no = ::IsWindowVisible(chooser) != 0;
      // Read between the No and the second OK, the only moment that shows whether the folder was
      // made without consent.
      created_before_yes = exists_on_d("New");
      w32test::click_button(chooser, IDOK);  // Yes
    });
    int question = 0;
    // Serves both kinds of box the chooser shows. The counter is captured by value in a mutable
    // lambda because this function has returned, and its local is gone, long before the first box
    // appears.
    r.when(
        "#32770", "Setup",
        [&, question](HWND box) mutable {
          boxes.push_back(box_text(box));
          // Only the question has a Yes button, so the warning about drive Q is answered with OK
          // and does not use up a count. The first question then gets No and the second Yes.
          const bool asks = ::GetDlgItem(box, IDYES) != nullptr;
          w32test::click_button(box, asks ? (question++ == 0 ? IDNO : IDYES) : IDOK);
        },
        0);
  };
  with_dialog(
      [&](HWND dlg) {
        w32test::click_button(dlg, IDC_SNAP_EVERY);
        w32test::click_button(dlg, IDC_BROWSE);
        EXPECT_EQ(get(dlg, IDC_FOLDER), "D:\\New");
      },
      answers);
  EXPECT_TRUE(open_after_warning);
  EXPECT_TRUE(open_after_no);
  EXPECT_FALSE(created_before_yes);
  EXPECT_TRUE(exists_on_d("New"));
  ASSERT_EQ(boxes.size(), 3u);
  // Searching backwards from position 0 can match only at the start, so this is a test for the
  // prefix.
  EXPECT_EQ(boxes[0].rfind("The specified directory:\n\n'Q:\\Nowhere", 0), 0u) << boxes[0];
  EXPECT_EQ(boxes[1],
            "The directory:\n\n'D:\\New'\n\ndoes not exist. Do you want the directory to be "
            "created?");
  EXPECT_EQ(boxes[2], boxes[1]);
}

TEST_F(StillsTimedTest, ASeriesGoesOnAfterTheHighestNumberInItsFolder) {
  StartWithCamera();
  // The extension does not matter, so a JPG counts for a BMP series, and neither does upper or
  // lower case. A bare snap009 counts too. Names without exactly three digits after snap, or with
  // more text behind them, are passed over, and the series starts at 001.
  struct Case {
    std::vector<std::string> present;
    const char* first;
  } cases[] = {
      {{}, "snap001.bmp"},
      {{"snap003.jpg"}, "snap004.bmp"},
      {{"SNAP007.BMP", "snap002.bmp"}, "snap008.bmp"},
      {{"snap12.bmp", "snapshot.txt", "snap005x.bmp"}, "snap001.bmp"},
      {{"snap009"}, "snap010.bmp"},
  };
  int i = 0;
  for (const Case& c : cases) {
    const std::string folder = "C:\\Case" + std::to_string(i++);
    SCOPED_TRACE(folder);
    fs::create_directories(machine_.host(folder));
    for (const std::string& name : c.present) machine_.write_file(folder + "\\" + name, "mine");
    // The frame keeps both counters from one dialog to the next. Left alone, the 8 reached in the
    // third folder would make the fourth start at 9 instead of 1.
    frame()->m_nSeriesPicture = frame()->m_nSeriesTaken = 0;
    with_dialog([&](HWND dlg) {
      start_series(dlg, 2, 10, folder, "*.BMP");
      advance(20 + 4000);
      w32test::click_button(dlg, IDC_STOP_SERIES);
    });
    EXPECT_TRUE(exists(folder + "\\" + c.first));
    for (const std::string& name : c.present)
      EXPECT_EQ(machine_.read_file(folder + "\\" + name), "mine") << name;
  }
}

TEST_F(StillsTimedTest, PicturesTenAndAHundredHaveThreeDigitsToo) {
  StartWithCamera();
  with_dialog([&](HWND dlg) {
    // Numbering goes on from the frame's counter even in a new folder, so 9 makes the next picture
    // snap010 without taking nine pictures first.
    frame()->m_nSeriesPicture = 9;
    start_series(dlg, 200, 10, "C:\\Count", "*.BMP");
    advance(20);
    w32test::click_button(dlg, IDC_STOP_SERIES);
    frame()->m_nSeriesPicture = 99;
    // Stop unchecked the mode, so it has to be chosen again, while the values typed earlier are
    // still in their boxes.
    w32test::click_button(dlg, IDC_SNAP_EVERY);
    w32test::click_button(dlg, IDC_START_SERIES);
    // The second run began 20 ms after the first, so this ends at 4040 ms, when snap100 is stored.
    // The picture on show at Stop, snap010, was stored 20 ms earlier.
    advance(20 + 4000);
  });
  EXPECT_TRUE(exists("C:\\Count\\snap010.bmp"));
  EXPECT_TRUE(exists("C:\\Count\\snap100.bmp"));
}

TEST_F(StillsTimedTest, AWideMainWindowOnTheNtFamilyGetsOnlyBmpAndTheDialogOverIt) {
  StartWithCamera();
  RECT f = window_rect(frame()->m_hWnd);
  // Only the width changes; 700 is chosen to be clearly past the narrow window of the first test.
  frame()->SetWindowPos(nullptr, 0, 0, 700, height(f), SWP_NOMOVE | SWP_NOZORDER);
  with_dialog([&](HWND dlg) {
    EXPECT_EQ(::SendDlgItemMessageA(dlg, IDC_FORMAT, CB_GETCOUNT, 0, 0), 1);
    EXPECT_EQ(get(dlg, IDC_FORMAT), "*.BMP");
    RECT main = window_rect(frame()->m_hWnd), d = window_rect(dlg);
    EXPECT_EQ(d.left, main.left);
    EXPECT_EQ(d.top, main.top);
    start_series(dlg, 2, 10, "C:\\Wide", "*.BMP");
    advance(20 + 10000 + 4000);
  });
  EXPECT_TRUE(exists("C:\\Wide\\snap001.bmp"));
  EXPECT_TRUE(exists("C:\\Wide\\snap002.bmp"));
}

}  // namespace
}  // namespace lumora_test
