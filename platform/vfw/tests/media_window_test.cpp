/*
 * The media window: it opens the file or is not created, sizes itself to the picture and its
 * bar and says so, plays at the file's rate on the clock with position reports, stops at the
 * end and plays again from the start, and follows its play/stop button and position bar.
 */
#include <vector>

#include "vfw/media_window.h"
#include "vfw_test_support.h"
#include "w32/commctrl.h"
#include "w32/machine.h"
#include "w32/wm.h"
#include "w32test/responders.h"
#include "w32test/ui_input.h"

using namespace vfw_test;

namespace {

// These tests drive the media window as a program would, by messages and mouse clicks, and watch
// what comes back. Notifications reach parent_proc, which keeps them in the global g_notes, while
// positions and modes are asked for directly through send. Playback moves only when a test calls
// advance, so expected positions follow from the clip's 15 pictures a second.
struct Note {
  UINT msg;
  WPARAM w;
  LPARAM l;
};
std::vector<Note> g_notes;

LRESULT CALLBACK parent_proc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == MCIWNDM_NOTIFYSIZE || m == MCIWNDM_NOTIFYPOS || m == MCIWNDM_NOTIFYMODE)
    g_notes.push_back({m, w, l});
  return DefWindowProcA(h, m, w, l);
}

class MediaWindowTest : public VfwTest {
 protected:
  void SetUp() override {
    VfwTest::SetUp();
    // The list is global and outlives the fixture, so notes of an earlier test would otherwise be
    // counted here.
    g_notes.clear();
    WNDCLASSA wc{};
    wc.lpfnWndProc = parent_proc;
    wc.lpszClassName = "MediaParent";
    RegisterClassA(&wc);
    parent_ = CreateWindowExA(0, "MediaParent", "Player", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                              600, 500, nullptr, nullptr, nullptr, nullptr);
  }
  void TearDown() override {
    // Destroying the parent takes its children along, so a test that leaves early at an ASSERT
    // leaves no media window open when the base class calls AVIFileExit.
    DestroyWindow(parent_);
    VfwTest::TearDown();
  }
  HWND create(const std::string& file, DWORD flags) {
    return MCIWndCreateA(parent_, nullptr, WS_CHILD | WS_VISIBLE | flags, file.c_str());
  }
  // Pumps after each 10 ms step, so messages are handled before time moves on. The time is rounded
  // up to a whole step: 25 would move 30.
  static void advance(uint64_t ms) {
    for (uint64_t t = 0; t < ms; t += 10) {
      w32::wm::advance(10);
      w32::wm::pump();
    }
  }
  static LRESULT send(HWND h, UINT m, LPARAM l = 0) { return SendMessageA(h, m, 0, l); }
  int count(UINT msg) const {
    int n = 0;
    for (const Note& x : g_notes) n += x.msg == msg;
    return n;
  }
  HWND parent_ = nullptr;
};

TEST_F(MediaWindowTest, ItSizesItselfToThePictureAndPlaysAtTheFilesRate) {
  std::string file = capture("Live3.AVI");
  // MCIWNDF_NOOPEN takes away the user's open command; the file named here is still opened.
  HWND m =
      create(file, MCIWNDF_NOOPEN | MCIWNDF_NOTIFYSIZE | MCIWNDF_NOTIFYPOS | MCIWNDF_NOTIFYMODE);
  ASSERT_TRUE(m);
  RECT c;
  GetClientRect(m, &c);
  EXPECT_EQ(c.right, 320);
  EXPECT_GT(c.bottom, 240);
  ASSERT_GE(count(MCIWNDM_NOTIFYSIZE), 1);
  EXPECT_EQ(g_notes.front().w, reinterpret_cast<WPARAM>(m));
  EXPECT_EQ(send(m, MCIWNDM_GETMODE), MCI_MODE_STOP);
  // Two seconds at 15 pictures a second.
  EXPECT_EQ(send(m, MCIWNDM_GETLENGTH), 30);

  send(m, MCI_PLAY);
  EXPECT_EQ(send(m, MCIWNDM_GETMODE), MCI_MODE_PLAY);
  advance(1000);
  LRESULT pos = send(m, MCIWNDM_GETPOSITION);
  // One second is 15 pictures; 14 allows for one not yet shown.
  EXPECT_GE(pos, 14);
  EXPECT_LE(pos, 15);
  EXPECT_GE(count(MCIWNDM_NOTIFYPOS), 10);
  // The position bar follows.
  HWND bar = FindWindowExA(m, nullptr, TRACKBAR_CLASSA, nullptr);
  ASSERT_TRUE(bar);
  EXPECT_EQ(SendMessageA(bar, TBM_GETPOS, 0, 0), pos);
  EXPECT_EQ(SendMessageA(bar, TBM_GETRANGEMAX, 0, 0), 30);

  // The end: stopped at the last position; playing again starts over.
  advance(1500);
  // 2500 ms have now passed, more than the clip's 2000.
  EXPECT_EQ(send(m, MCIWNDM_GETMODE), MCI_MODE_STOP);
  EXPECT_EQ(send(m, MCIWNDM_GETPOSITION), 30);
  send(m, MCI_PLAY);
  advance(200);
  // 200 ms is 3 pictures. Had playing gone on from the end, this would still be 30.
  EXPECT_LE(send(m, MCIWNDM_GETPOSITION), 4);
  // At least play, stop at the end, and play again.
  EXPECT_GE(count(MCIWNDM_NOTIFYMODE), 3);
  DestroyWindow(m);
}

TEST_F(MediaWindowTest, TheButtonAndThePositionBarControlPlayback) {
  std::string file = capture("Live3.AVI", false);
  HWND m = create(file, MCIWNDF_NOOPEN);
  ASSERT_TRUE(m);
  HWND button = FindWindowExA(m, nullptr, "Button", nullptr);
  HWND bar = FindWindowExA(m, nullptr, TRACKBAR_CLASSA, nullptr);
  ASSERT_TRUE(button);
  ASSERT_TRUE(bar);
  EXPECT_EQ(w32test::text_of(button), "Play");
  w32test::click(button);
  EXPECT_EQ(send(m, MCIWNDM_GETMODE), MCI_MODE_PLAY);
  EXPECT_EQ(w32test::text_of(button), "Stop");
  advance(300);
  w32test::click(button);
  EXPECT_EQ(send(m, MCIWNDM_GETMODE), MCI_MODE_STOP);
  LRESULT stopped = send(m, MCIWNDM_GETPOSITION);
  advance(300);
  // The clock moved another 300 ms, so an unchanged position shows that playback really stopped.
  EXPECT_EQ(send(m, MCIWNDM_GETPOSITION), stopped);

  // A click near the end of the bar moves there.
  RECT r;
  GetClientRect(bar, &r);
  w32test::click_at(bar, r.right - 9, r.bottom / 2);
  // Pixels do not map exactly onto 30 positions, so the last few are accepted.
  EXPECT_GE(send(m, MCIWNDM_GETPOSITION), 28);
  DestroyWindow(m);
}

// A file that cannot be played makes no window and one message box naming it and why; a
// caller that asked for no error dialogs gets no box.
TEST_F(MediaWindowTest, AFileThatCannotBePlayedIsSaidInOneBoxAndMakesNoWindow) {
  // An MP4 whose header is whole but whose pictures are gone.
  std::string good =
      ffmpeg_file("Good.mp4", "-c:v libx264 -pix_fmt yuv420p -c:a aac -movflags +faststart");
  std::string mp4 = machine_.read_file(good);
  const size_t mdat = mp4.find("mdat");
  ASSERT_NE(mdat, std::string::npos);
  std::fill(mp4.begin() + static_cast<long>(mdat + 4), mp4.end(), '\0');
  machine_.write_file("C:\\Video\\Empty.AVI", "");
  machine_.write_file("C:\\Video\\Text.AVI", "RIFF1234AVI LIST");
  machine_.write_file("C:\\Video\\Cut.mp4", mp4);
  run(std::string(FFMPEG_PATH) + " -v error -y -f lavfi -i sine -t 0.3 -c:a pcm_s16le " +
      quoted(machine_.host("C:\\Video\\Sound.AVI")));
  struct Case {
    const char* file;
    const char* reason;
  } cases[] = {
      {"C:\\Video\\Empty.AVI", "not a video file"},
      {"C:\\Video\\Text.AVI", "not a video file"},
      {"C:\\Video\\Cut.mp4", "damaged"},
      {"C:\\Video\\Sound.AVI", "no pictures"},
      {"C:\\Video\\Missing.AVI", "does not exist"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::vector<std::string> boxes;
    {
      w32test::Responders r;
      r.when(
          "#32770", "MCI Error",
          [&](HWND box) {
            std::string best;
            for (HWND k = GetWindow(box, GW_CHILD); k; k = GetWindow(k, GW_HWNDNEXT))
              if (w32test::text_of(k).size() > best.size()) best = w32test::text_of(k);
            boxes.push_back(best);
            w32test::click_button(box, IDOK);
          },
          0);
      EXPECT_EQ(create(c.file, MCIWNDF_NOOPEN), nullptr);
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(c.file), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[0].find(c.reason), std::string::npos) << boxes[0];
    // Asked for no error dialogs: none (a box without a responder would fail the test).
    EXPECT_EQ(create(c.file, MCIWNDF_NOOPEN | MCIWNDF_NOERRORDLG), nullptr);
  }
  EXPECT_EQ(GetWindow(parent_, GW_CHILD), nullptr);

  // In the machine's language.
  w32::machine::set_setting("machine", "language", "de");
  std::string said;
  {
    w32test::Responders r;
    r.when("#32770", "MCI Error", [&](HWND box) {
      for (HWND k = GetWindow(box, GW_CHILD); k; k = GetWindow(k, GW_HWNDNEXT))
        if (w32test::text_of(k).size() > said.size()) said = w32test::text_of(k);
      w32test::click_button(box, IDOK);
    });
    EXPECT_EQ(create("C:\\Video\\Missing.AVI", MCIWNDF_NOOPEN), nullptr);
  }
  EXPECT_EQ(
      said,
      "'C:\\Video\\Missing.AVI' kann nicht wiedergegeben werden.\n\nDie Datei existiert nicht.");
}

// Every container of today's cameras and players opens at its picture's size and plays with
// its sound: the position moves on the clock and the sound goes to wave output.
TEST_F(MediaWindowTest, FilesOfEveryCommonContainerPlayWithSound) {
  struct Case {
    const char* name;
    const char* codecs;
    int rate = 10;
  } cases[] = {
      {"Clip.mp4", "-c:v libx264 -pix_fmt yuv420p -c:a aac"},
      {"Clip.mkv", "-c:v libx264 -pix_fmt yuv420p -c:a libopus"},
      {"Clip.webm", "-c:v libvpx -c:a libopus"},
      {"Clip.mpg", "-f mpeg -c:v mpeg1video -r 25 -c:a mp2", 25},
      {"Clip.mov", "-c:v mjpeg -c:a pcm_s16le"},
      {"H264.avi", "-c:v libx264 -pix_fmt yuv420p -bf 0 -c:a pcm_s16le"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string file = ffmpeg_file(c.name, c.codecs);
    // The AVI file library reads AVI files only.
    PAVIFILE avi = nullptr;
    const bool is_avi = std::string(c.name).ends_with(".avi");
    const HRESULT opened = AVIFileOpenA(&avi, file.c_str(), OF_READ, nullptr);
    EXPECT_EQ(opened == AVIERR_OK, is_avi);
    if (avi) AVIFileRelease(avi);
    HWND m = create(file, MCIWNDF_NOOPEN | MCIWNDF_NOERRORDLG);
    ASSERT_TRUE(m);
    RECT r;
    GetClientRect(m, &r);
    EXPECT_EQ(r.right, 320);
    // One second.
    EXPECT_NEAR(static_cast<double>(send(m, MCIWNDM_GETLENGTH)), c.rate, 1);
    send(m, MCI_PLAY);
    advance(500);
    const LRESULT pos = send(m, MCIWNDM_GETPOSITION);
    EXPECT_GE(pos, c.rate / 2 - 1);
    EXPECT_LE(pos, c.rate / 2 + 1);
    // The sound is written a little ahead of the picture, up to the file's end.
    const uint64_t sound = w32::vfw::media_window_sound_ms(m);
    EXPECT_GE(sound, 500u);
    EXPECT_LE(sound, 1100u);
    advance(1000);
    EXPECT_EQ(send(m, MCIWNDM_GETMODE), MCI_MODE_STOP);
    EXPECT_GE(send(m, MCIWNDM_GETPOSITION), c.rate - 1);
    DestroyWindow(m);
  }
}

}  // namespace
