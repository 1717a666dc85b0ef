/*
 * The main frame's private messages WM_USER+10 to WM_USER+15: child windows reporting their
 * end, the status and format texts, and the close request of a machine without the driver.
 */
#include <gtest/gtest.h>

#include <string>

#include "lumora_test_support.h"
#include "shell/resource_ids.h"
#include "video/capture_state.h"

namespace lumora_test {
namespace {

// A child window object whose deletion the test can see.
class Tracked : public CWnd {
 public:
  // The counter is borrowed and must outlive the object. No window is created for it, so what the
  // tests observe is the deletion of the C++ object.
  explicit Tracked(int* deleted) : deleted_(deleted) {}
  ~Tracked() override { ++*deleted_; }

 private:
  int* deleted_;
};

class LumoraPrivateMessagesTest : public LumoraTest {
 protected:
  void SetUp() override {
    Start();
    Connect();
  }
  // Sent, not posted: the handler has finished when this returns, so its result and its effects
  // can be checked at once.
  LRESULT send(UINT msg, WPARAM w, LPARAM l = 0) { return frame()->SendMessage(msg, w, l); }
  // Kept in the fixture because a Tracked may still sit in a slot when a test's body ends, as the
  // one in slot 0 does, and would then point to a dead local.
  int deleted_ = 0;
};

TEST_F(LumoraPrivateMessagesTest, AnEndedViewerIsDeletedAndTheCountShown) {
  for (int slot : {0, 4, 7}) frame()->pBrowser[slot] = new Tracked(&deleted_);
  // Filling the slots does not count them, so the number is set by hand to match.
  frame()->nBrowserCount = 3;
  EXPECT_EQ(send(WM_VIEWER_ENDED, 4), 1);
  EXPECT_EQ(deleted_, 1);
  EXPECT_EQ(frame()->pBrowser[4], nullptr);
  EXPECT_EQ(frame()->nBrowserCount, 2);
  EXPECT_EQ(pane(ID_INDICATOR_VIEWERS), "2");

  // During a timed series the pane keeps its text.
  frame()->m_bSeriesRunning = 1;
  send(WM_VIEWER_ENDED, 7);
  EXPECT_EQ(frame()->nBrowserCount, 1);
  EXPECT_EQ(pane(ID_INDICATOR_VIEWERS), "2");

  // A slot outside the table is no slot.
  send(WM_VIEWER_ENDED, 20);
  // The cast gives the largest unsigned value, which is -1 again when read as a signed index. With
  // 20 above, both ends of the range check are covered.
  send(WM_VIEWER_ENDED, static_cast<WPARAM>(-1));
  EXPECT_EQ(frame()->nBrowserCount, 1);
  EXPECT_EQ(deleted_, 2);
}

TEST_F(LumoraPrivateMessagesTest, AnEndedPlaybackWindowIsDeleted) {
  // 99 is the last slot accepted; 100, sent further down, must leave the count at 0.
  frame()->m_pPlaybackWnd[99] = new Tracked(&deleted_);
  frame()->m_nPlaybackCount = 1;
  EXPECT_EQ(send(WM_PLAYBACK_ENDED, 99), 1);
  EXPECT_EQ(deleted_, 1);
  EXPECT_EQ(frame()->m_pPlaybackWnd[99], nullptr);
  EXPECT_EQ(frame()->m_nPlaybackCount, 0);
  send(WM_PLAYBACK_ENDED, 100);
  EXPECT_EQ(frame()->m_nPlaybackCount, 0);
}

TEST_F(LumoraPrivateMessagesTest, TheFormatCaptionNamesTheCurrentCompression) {
  struct Case {
    DWORD compression;
    int width, height, bits;
    const char* shown;
  };
  const Case cases[] = {
      {0, 352, 288, 24, "352x288x24 (RGB)"},
      {mmioFOURCC('I', '4', '2', '0'), 640, 480, 12, "640x480x12 (I420)"},
      {mmioFOURCC('Y', 'U', 'Y', '2'), 160, 120, 16, "160x120x16 ()"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    // The message carries no compression; the handler takes it from this global, so it is set
    // first. One without a name, as YUY2 here, leaves the brackets empty.
    g_curFormat.compression = c.compression;
    // Width travels in WPARAM, while LPARAM packs the depth in its low word and the height in its
    // high word: 352x288x24 is sent as 352 and (24, 288).
    EXPECT_EQ(send(WM_SHOW_FORMAT, c.width, MAKELPARAM(c.bits, c.height)), 1);
    EXPECT_EQ(pane(ID_INDICATOR_FORMAT), c.shown);
  }
}

TEST_F(LumoraPrivateMessagesTest, StatusTextsComeByStringIdOrAsText) {
  EXPECT_EQ(send(WM_SHOW_STATUS, IDS_CONNECTED, 0), 1);
  EXPECT_EQ(status(), "Connected");
  const char* text = "5 frames (0 dropped)";
  // With 0 as the string id, LPARAM is taken as a pointer to the text.
  send(WM_SHOW_STATUS, 0, reinterpret_cast<LPARAM>(text));
  EXPECT_EQ(status(), text);
  EXPECT_EQ(send(WM_SHOW_TEXT, 0, reinterpret_cast<LPARAM>("Recording")), 1);
  EXPECT_EQ(status(), "Recording");
  send(WM_SHOW_STATUS, 0, 0);  // nothing to show
  EXPECT_EQ(status(), "Recording");
}

TEST_F(LumoraPrivateMessagesTest, TheNoDriverCloseEndsTheProgramWithoutAskingChildWindows) {
  int closes = 0;
  class CloseCounter : public CWnd {
   public:
    explicit CloseCounter(int* n) : n_(n) {}
    // Counts WM_CLOSE and still passes it on, so the window behaves as any other.
    LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
      if (m == WM_CLOSE) ++*n_;
      return CWnd::WindowProc(m, w, l);
    }
    int* n_;
  };
  // A real window is needed here, unlike with Tracked, since a WM_CLOSE could not reach an object
  // without one.
  auto* viewer = new CloseCounter(&closes);
  viewer->CreateEx(0, AfxRegisterWndClass(0), "viewer", WS_OVERLAPPED, 0, 0, 100, 100, nullptr,
                   nullptr);
  frame()->pBrowser[0] = viewer;
  // Posted, so that it is handled from the message queue while the test drains it.
  frame()->PostMessage(WM_NO_DRIVER);
  EXPECT_TRUE(DrainUntilQuit());
  EXPECT_EQ(closes, 0);
}

}  // namespace
}  // namespace lumora_test
