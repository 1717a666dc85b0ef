/*
 * Command 1007 and the playback windows: the Open dialog over the last capture's path, the
 * window's title, its fit around the media window and the media window following a resize,
 * pictures and position advancing with the clock, files of other programs, files that cannot
 * be played freeing their slot, the 101st window refused, and the end reported to the frame.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "lumora_test_support.h"
#include "playback/playback_wnd.h"
#include "shell/resource_ids.h"
#include "w32/commdlg.h"
#include "w32/display.h"
#include "w32/vfw.h"
#include "w32/wm.h"
#include "w32test/responders.h"
#include "w32test/test_capture.h"
#include "w32test/ui_input.h"

namespace fs = std::filesystem;

namespace lumora_test {
namespace {

class LumoraPlaybackTest : public LumoraTest {
 protected:
  void SetUp() override {
    Start();
    Connect();
    CreateDirectoryA("C:\\Program", nullptr);
  }

  // Runs 1007, typing `choose` into the dialog (empty: cancel); returns what it showed first.
  // The media window's error boxes are answered and their texts kept in *boxes.
  std::string playback(const std::string& choose, std::vector<std::string>* boxes = nullptr) {
    std::string shown;
    w32test::Responders r;
    if (boxes)
      r.when(
          "#32770", "MCI Error",
          [boxes](HWND box) {
            std::string best;
            for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
              if (w32test::text_of(c).size() > best.size()) best = w32test::text_of(c);
            boxes->push_back(best);
            w32test::click_button(box, IDOK);
          },
          0);
    r.when("#32770", "Open", [&](HWND d) {
      char folder[MAX_PATH] = {};
      SendMessageA(d, CDM_GETFOLDERPATH, sizeof folder, reinterpret_cast<LPARAM>(folder));
      shown = std::string(folder) + "|" + w32test::text_of(GetDlgItem(d, edt1));
      if (choose.empty()) {
        w32test::click_button(d, IDCANCEL);
        return;
      }
      SetDlgItemTextA(d, edt1, choose.c_str());
      w32test::click_button(d, IDOK);
    });
    frame()->SendMessage(WM_COMMAND, ID_PLAYBACK);
    w32::wm::pump();
    return shown;
  }

  CPlaybackWnd* window(int slot) const {
    return dynamic_cast<CPlaybackWnd*>(frame()->m_pPlaybackWnd[slot]);
  }

  static COLORREF pixel(HWND w, int x, int y) {
    HDC dc = GetDC(w);
    COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(w, dc);
    return c;
  }

  void record(const std::string& path, bool audio = true) {
    w32test::CaptureRequest rq;
    rq.audio = audio;
    ASSERT_TRUE(w32test::record_test_capture(path, rq));
  }
};

TEST_F(LumoraPlaybackTest, ACaptureOpensInAWindowThatFitsAndPlaysIt) {
  record("C:\\Program\\Live3.AVI");
  std::strcpy(frame()->m_szLastCaptureFile, "C:\\Program\\Live3.AVI");
  // The dialog opens in the capture's folder with its name.
  EXPECT_EQ(playback("C:\\Program\\Live3.AVI"), "C:\\Program|Live3.AVI");
  ASSERT_EQ(frame()->m_nPlaybackCount, 1);
  CPlaybackWnd* w = window(0);
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->m_hWnd);
  EXPECT_EQ(w->GetWindowText(), "Live3.AVI");
  EXPECT_TRUE(IsWindowVisible(w->m_hWnd));
  EXPECT_EQ(GetParent(w->m_hMCIWnd), w->m_hWnd);
  EXPECT_STREQ(frame()->m_szLastCaptureFile, "C:\\Program\\Live3.AVI");

  // The window's client area is the media window: the picture and the bar under it.
  RECT client, media;
  GetClientRect(w->m_hWnd, &client);
  GetWindowRect(w->m_hMCIWnd, &media);
  EXPECT_EQ(width(client), width(media));
  EXPECT_EQ(height(client), height(media));
  RECT media_client;
  GetClientRect(w->m_hMCIWnd, &media_client);
  EXPECT_EQ(width(media_client), 320);
  EXPECT_GT(height(media_client), 240);

  // Playing: one second on the clock is fifteen frames.
  EXPECT_EQ(SendMessageA(w->m_hMCIWnd, MCIWNDM_GETMODE, 0, 0), MCI_MODE_PLAY);
  EXPECT_EQ(SendMessageA(w->m_hMCIWnd, MCIWNDM_GETLENGTH, 0, 0), 30);
  Advance(1000);
  LRESULT pos = SendMessageA(w->m_hMCIWnd, MCIWNDM_GETPOSITION, 0, 0);
  EXPECT_GE(pos, 14);
  EXPECT_LE(pos, 15);
  // The test camera's grey ramp along the bottom of the picture.
  EXPECT_EQ(pixel(w->m_hMCIWnd, 0, 236), RGB(0, 0, 0));
  EXPECT_EQ(pixel(w->m_hMCIWnd, 319, 236), RGB(255, 255, 255));
  if (const char* dir = std::getenv("LUMORA_SCREENSHOT_DIR"))
    w32::display::save_window_png(w->m_hWnd, fs::path(dir) / "playback_window.png");
  Advance(1500);
  EXPECT_EQ(SendMessageA(w->m_hMCIWnd, MCIWNDM_GETMODE, 0, 0), MCI_MODE_STOP);
  EXPECT_EQ(SendMessageA(w->m_hMCIWnd, MCIWNDM_GETPOSITION, 0, 0), 30);

  // Resizing the window resizes the media window to its client area.
  w->SetWindowPos(nullptr, 0, 0, 500, 420, SWP_NOMOVE | SWP_NOZORDER);
  GetClientRect(w->m_hWnd, &client);
  GetClientRect(w->m_hMCIWnd, &media_client);
  EXPECT_EQ(width(media_client), width(client));
  EXPECT_EQ(height(media_client), height(client));

  // Closing it reports to the frame, which deletes it and frees the slot.
  w->SendMessage(WM_CLOSE);
  w32::wm::pump();
  EXPECT_EQ(frame()->m_pPlaybackWnd[0], nullptr);
  EXPECT_EQ(frame()->m_nPlaybackCount, 0);
}

TEST_F(LumoraPlaybackTest, FilesOfOtherProgramsPlayToo) {
  struct Case {
    const char* name;
    const char* codecs;
  } cases[] = {
      {"C:\\Program\\other.avi", "-c:v mjpeg -c:a pcm_s16le"},
      {"C:\\Program\\other.avi", "-c:v rawvideo -pix_fmt bgr24 -c:a pcm_u8"},
      {"C:\\Program\\other.avi", "-c:v mpeg4 -c:a mp3"},
      {"C:\\Program\\other.mp4", "-c:v libx264 -pix_fmt yuv420p -c:a aac"},
      {"C:\\Program\\other.mkv", "-c:v libx264 -pix_fmt yuv420p -c:a libopus"},
      {"C:\\Program\\other.webm", "-c:v libvpx -c:a libopus"},
      {"C:\\Program\\other.mpg", "-f mpeg -c:v mpeg1video -r 25 -c:a mp2"},
  };
  for (const Case& c : cases) {
    const char* codecs = c.codecs;
    fs::path host = machine_.host(c.name);
    std::string cmd = std::string("ffmpeg -v error -y -f lavfi -i testsrc=size=176x144:rate=10 ") +
                      "-f lavfi -i sine=sample_rate=22050 -t 1 " + codecs + " '" + host.string() +
                      "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << codecs;
    playback(c.name);
    CPlaybackWnd* w = window(0);
    ASSERT_NE(w, nullptr) << codecs;
    ASSERT_TRUE(w->m_hMCIWnd) << codecs;
    RECT media_client;
    GetClientRect(w->m_hMCIWnd, &media_client);
    EXPECT_EQ(width(media_client), 176) << codecs;
    Advance(500);
    EXPECT_GE(SendMessageA(w->m_hMCIWnd, MCIWNDM_GETPOSITION, 0, 0), 4) << codecs;
    w->SendMessage(WM_CLOSE);
    w32::wm::pump();
    EXPECT_EQ(frame()->m_nPlaybackCount, 0);
  }
}

// The Open dialog offers AVI files first and, for the program's own MPEG recordings and the
// files of other programs, all files.
TEST_F(LumoraPlaybackTest, TheOpenDialogOffersAllFilesToo) {
  std::vector<std::string> types;
  w32test::Responders r;
  r.when("#32770", "Open", [&](HWND d) {
    HWND list = GetDlgItem(d, cmb1);
    for (LRESULT i = 0; i < SendMessageA(list, CB_GETCOUNT, 0, 0); ++i) {
      char text[64] = {};
      SendMessageA(list, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      types.push_back(text);
    }
    w32test::click_button(d, IDCANCEL);
  });
  frame()->SendMessage(WM_COMMAND, ID_PLAYBACK);
  w32::wm::pump();
  EXPECT_EQ(types, (std::vector<std::string>{"AVI Files (*.AVI)", "All Files (*.*)"}));
}

// A movie of 2 x 2 pixels gets a window narrower than its caption's close box: it opens,
// plays and paints (the frame drawn as far as it fits) and closes again.
TEST_F(LumoraPlaybackTest, ATinyMoviePlaysInAWindowNarrowerThanItsCloseBox) {
  fs::path host = machine_.host("C:\\Program\\tiny.avi");
  std::string cmd =
      "ffmpeg -v error -y -f lavfi -i color=c=red:size=2x2:rate=10 -t 1 "
      "-c:v rawvideo -pix_fmt bgr24 '" +
      host.string() + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  playback("C:\\Program\\tiny.avi");
  CPlaybackWnd* w = window(0);
  ASSERT_NE(w, nullptr);
  Advance(300);
  RedrawWindow(w->m_hWnd, nullptr, nullptr,
               RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  w32::gdi::Surface picture;
  w32::display::compose_window(w->m_hWnd, picture);
  EXPECT_EQ(picture.width, width(window_rect(w->m_hWnd)));
  w->SendMessage(WM_CLOSE);
  w32::wm::pump();
  EXPECT_EQ(frame()->m_nPlaybackCount, 0);
}

TEST_F(LumoraPlaybackTest, AFileThatCannotBePlayedFreesItsSlot) {
  record("C:\\Program\\Good.AVI", false);
  std::string good = machine_.read_file("C:\\Program\\Good.AVI");
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"C:\\Program\\Empty.AVI", ""},
      {"C:\\Program\\Text.AVI", "not a movie at all"},
      {"C:\\Program\\Cut.AVI", good.substr(0, 4000)},
      {"C:\\Program\\Header.AVI", good.substr(0, 300)},
  };
  for (const Case& c : cases) {
    machine_.write_file(c.name, c.bytes);
    std::vector<std::string> boxes;
    playback(c.name, &boxes);
    EXPECT_EQ(frame()->m_pPlaybackWnd[0], nullptr) << c.name;
    EXPECT_EQ(frame()->m_nPlaybackCount, 0) << c.name;
    // Said once, by the media window, naming the file.
    ASSERT_EQ(boxes.size(), 1u) << c.name;
    EXPECT_NE(boxes[0].find(c.name), std::string::npos) << boxes[0];
  }
}

TEST_F(LumoraPlaybackTest, TheHundredAndFirstWindowIsRefused) {
  record("C:\\Program\\Live3.AVI", false);
  for (CWnd*& slot : frame()->m_pPlaybackWnd) slot = new CWnd;
  frame()->m_nPlaybackCount = kPlaybackSlots;
  playback("C:\\Program\\Live3.AVI");
  EXPECT_EQ(frame()->m_nPlaybackCount, kPlaybackSlots);
  for (CWnd* slot : frame()->m_pPlaybackWnd) EXPECT_EQ(dynamic_cast<CPlaybackWnd*>(slot), nullptr);
  // A freed slot takes the next one.
  frame()->SendMessage(WM_PLAYBACK_ENDED, 42);
  playback("C:\\Program\\Live3.AVI");
  EXPECT_NE(window(42), nullptr);
  EXPECT_EQ(frame()->m_nPlaybackCount, kPlaybackSlots);
}

TEST_F(LumoraPlaybackTest, NothingOpensWhileACaptureRunsOrOnCancel) {
  frame()->m_bCapturing = 1;
  frame()->SendMessage(WM_COMMAND, ID_PLAYBACK);  // no dialog: a responder-less one would fail
  frame()->m_bCapturing = 0;
  playback("");
  EXPECT_EQ(frame()->m_nPlaybackCount, 0);
}

TEST_F(LumoraPlaybackTest, ClosingTheFrameClosesThePlaybackWindows) {
  record("C:\\Program\\Live3.AVI", false);
  playback("C:\\Program\\Live3.AVI");
  playback("C:\\Program\\Live3.AVI");
  ASSERT_EQ(frame()->m_nPlaybackCount, 2);
  HWND a = window(0)->m_hWnd, b = window(1)->m_hWnd;
  EXPECT_TRUE(CloseAndEnd());
  EXPECT_FALSE(IsWindow(a));
  EXPECT_FALSE(IsWindow(b));
}

}  // namespace
}  // namespace lumora_test
