/*
 * The size buttons and the driver's dialogs: stepping along the ladder with its enable rules,
 * widths off the ladder, the compression a step asks for, a size the driver refuses, the
 * driver's format dialog resizing the frame, and the audio format chooser.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "lumora_test_support.h"
#include "shell/resource_ids.h"
#include "video/capture_state.h"
#include "w32/avicap.h"
#include "w32/msacm.h"
#include "w32/user_controls.h"
#include "w32/user_dialogs.h"
#include "w32/wm.h"
#include "w32test/responders.h"
#include "w32test/ui_input.h"

namespace lumora_test {
namespace {

constexpr DWORD kI420 = MAKEFOURCC('I', '4', '2', '0');

class SizeStepTest : public LumoraTest {
 protected:
  void SetUp() override {
    Start();
    Connect();
    ASSERT_TRUE(CaptureWindowExists());
  }
  BITMAPINFOHEADER camera_format() const {
    BITMAPINFOHEADER h{};
    capGetVideoFormat(g_hCapWnd, &h, sizeof h);
    return h;
  }
  // Puts the camera at a size (and format) directly, as the driver's own dialog would, and
  // lets the frame take it as the format dialog's end does.
  void set_camera(LONG w, LONG h, WORD bits = 24, DWORD compression = BI_RGB) {
    BITMAPINFOHEADER f{};
    f.biSize = sizeof f;
    f.biWidth = w;
    f.biHeight = h;
    f.biPlanes = 1;
    f.biBitCount = bits;
    f.biCompression = compression;
    ASSERT_TRUE(capSetVideoFormat(g_hCapWnd, &f, sizeof f));
    ASSERT_TRUE(ReadCurrentVideoFormat());
  }
  void command(UINT id) {
    frame()->SendMessage(WM_COMMAND, id, 0);
    w32::wm::pump();
  }
};

TEST_F(SizeStepTest, TheButtonsStepAlongTheLadderAndStopAtItsEnds) {
  set_camera(320, 240);
  struct Step {
    UINT command;
    LONG width, height;
    int decrease, increase;
  } steps[] = {
      {ID_DECREASE_SIZE, 176, 144, 1, 1},  // the ladder's next step down
      {ID_DECREASE_SIZE, 160, 120, 0, 1},  // the shipped chip's smallest step
      {ID_INCREASE_SIZE, 176, 144, 1, 1}, {ID_INCREASE_SIZE, 320, 240, 1, 1},
      {ID_INCREASE_SIZE, 352, 288, 1, 1}, {ID_INCREASE_SIZE, 640, 480, 1, 0},  // and its largest
      {ID_DECREASE_SIZE, 352, 288, 1, 1},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.width);
    command(s.command);
    EXPECT_EQ(camera_format().biWidth, s.width);
    EXPECT_EQ(camera_format().biHeight, s.height);
    EXPECT_EQ(frame()->m_bEnableDecrease, s.decrease);
    EXPECT_EQ(frame()->m_bEnableIncrease, s.increase);
    EXPECT_EQ(pane(ID_INDICATOR_FORMAT),
              std::to_string(s.width) + "x" + std::to_string(s.height) + "x24 (RGB)");
    RECT client;
    view()->GetClientRect(&client);
    EXPECT_EQ(height(client), s.height + 2 * GetSystemMetrics(SM_CYBORDER));
  }
}

TEST_F(SizeStepTest, AWidthOffTheLadderCountsAsTheCifStep) {
  for (UINT command_id : {ID_DECREASE_SIZE, ID_INCREASE_SIZE}) {
    set_camera(800, 600);
    command(command_id);
    EXPECT_EQ(camera_format().biWidth, command_id == ID_DECREASE_SIZE ? 320 : 640);
    EXPECT_EQ(frame()->m_nSizeIndex, command_id == ID_DECREASE_SIZE ? 3 : 5);
  }
}

TEST_F(SizeStepTest, AStepKeepsI420AtTwelveBitsAndRgbAtItsDepth) {
  set_camera(320, 240, 12, kI420);
  command(ID_INCREASE_SIZE);
  BITMAPINFOHEADER f = camera_format();
  EXPECT_EQ(f.biWidth, 352);
  EXPECT_EQ(f.biCompression, kI420);
  EXPECT_EQ(f.biBitCount, 12);
  EXPECT_EQ(g_prefCompression.compression, kI420);
  EXPECT_EQ(pane(ID_INDICATOR_FORMAT), "352x288x12 (I420)");

  // Back to RGB with the preferred compression untouched since the start.
  g_prefCompression = PreferredCompression{};
  set_camera(320, 240, 24, BI_RGB);
  command(ID_DECREASE_SIZE);
  f = camera_format();
  EXPECT_EQ(f.biWidth, 176);
  EXPECT_EQ(f.biCompression, static_cast<DWORD>(BI_RGB));
  EXPECT_EQ(f.biBitCount, 24);
}

TEST_F(SizeStepTest, ARefusedSizeLeavesTheOldSizeShownAndTheButtonsAsTheyWere) {
  set_camera(320, 240);
  frame()->ShowFormatCaption();
  // A compression the camera cannot deliver makes it refuse the request.
  g_prefCompression = PreferredCompression{MAKEFOURCC('X', 'Y', 'Z', 'W'), 24};
  command(ID_INCREASE_SIZE);
  EXPECT_EQ(camera_format().biWidth, 320);
  EXPECT_EQ(frame()->m_nSizeIndex, 3);
  EXPECT_EQ(pane(ID_INDICATOR_FORMAT), "320x240x24 (RGB)");
  EXPECT_EQ(frame()->m_bEnableDecrease, 1);
  EXPECT_EQ(frame()->m_bEnableIncrease, 1);
  RECT cap;
  ::GetWindowRect(g_hCapWnd, &cap);
  EXPECT_EQ(width(cap), 320);
  EXPECT_TRUE(IsWindowVisible(g_hCapWnd)) << "the preview runs again";
}

// The frame's timer hides the driver's OK and gives Cancel its caption: the one button the
// user sees and clicks. Returns it once the adjustment has run.
HWND VisibleOkButton(HWND dlg) {
  for (int i = 0; i < 20 && IsWindowVisible(GetDlgItem(dlg, IDOK)); ++i) {
    w32::wm::advance(5);
    w32::wm::pump();
  }
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(dlg, IDOK)));
  HWND shown = GetDlgItem(dlg, IDCANCEL);
  EXPECT_EQ(w32test::text_of(shown), "OK");
  return shown;
}

TEST_F(SizeStepTest, TheFormatDialogsSizeShrinksTheFrameButNotBelowTheToolbar) {
  w32test::Responders responders;
  responders.when("#32770", "Video Format", [](HWND dlg) {
    HWND ok = VisibleOkButton(dlg);
    ASSERT_TRUE(w32test::choose_in_combo(GetDlgItem(dlg, 200), "176 x 144", dlg));
    w32test::click(ok, dlg);
  });
  command(ID_VIDEO_FORMAT);
  EXPECT_EQ(responders.acted(), 1);
  EXPECT_EQ(camera_format().biWidth, 176);
  EXPECT_EQ(pane(ID_INDICATOR_FORMAT), "176x144x24 (RGB)");
  EXPECT_EQ(frame()->m_nSizeIndex, 2);
  EXPECT_EQ(frame()->m_bEnableDecrease, 1);
  RECT f = window_rect(frame()->m_hWnd);
  EXPECT_EQ(width(f), frame()->m_nMinFrameWidth);
  EXPECT_GT(frame()->m_nMinFrameWidth, 176 + 2 * GetSystemMetrics(SM_CXBORDER));
  RECT client;
  view()->GetClientRect(&client);
  EXPECT_EQ(height(client), 144 + 2 * GetSystemMetrics(SM_CYBORDER));
}

TEST_F(SizeStepTest, TheSourceDialogsChoiceByMouseReachesTheCameraThroughTheVisibleOk) {
  w32test::Responders responders;
  responders.when("#32770", "Video Source", [](HWND dlg) {
    HWND ok = VisibleOkButton(dlg);
    ASSERT_TRUE(w32test::choose_in_combo(GetDlgItem(dlg, 100), "Checkerboard", dlg));
    w32test::click(ok, dlg);
  });
  command(ID_VIDEO_SOURCE);
  EXPECT_EQ(responders.acted(), 1);
  std::string shown;
  responders.when("#32770", "Video Source", [&](HWND dlg) {
    shown = w32test::text_of(GetDlgItem(dlg, 100));
    w32test::click(VisibleOkButton(dlg), dlg);
  });
  command(ID_VIDEO_SOURCE);
  EXPECT_EQ(shown, "Checkerboard");
}

TEST_F(SizeStepTest, TheAudioChooserAppliesOnOkAndKeepsTheFormatOnCancel) {
  WAVEFORMATEX before{};
  capGetAudioFormat(g_hCapWnd, &before, sizeof before);
  for (bool ok : {false, true}) {
    SCOPED_TRACE(ok);
    w32test::Responders responders;
    std::string selected;
    responders.when("#32770", "Sound Selection", [&](HWND dlg) {
      HWND list = GetDlgItem(dlg, IDD_ACMFORMATCHOOSE_CMB_FORMAT);
      char text[128] = {};
      SendMessageA(list, CB_GETLBTEXT, SendMessageA(list, CB_GETCURSEL, 0, 0),
                   reinterpret_cast<LPARAM>(text));
      selected = text;
      LRESULT n = SendMessageA(list, CB_GETCOUNT, 0, 0);
      for (LRESULT i = 0; i < n; ++i) {
        SendMessageA(list, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        if (std::string(text) == "22.050 kHz, 8 Bit, Mono") SendMessageA(list, CB_SETCURSEL, i, 0);
      }
      w32test::click_button(dlg, ok ? IDOK : IDCANCEL);
    });
    command(ID_AUDIO_FORMAT);
    EXPECT_EQ(responders.acted(), 1);
    WAVEFORMATEX now{};
    capGetAudioFormat(g_hCapWnd, &now, sizeof now);
    if (!ok) {
      // The chooser opened on the current format.
      EXPECT_EQ(selected, "11.025 kHz, 8 Bit, Mono");
      EXPECT_EQ(now.nSamplesPerSec, before.nSamplesPerSec);
    } else {
      EXPECT_EQ(now.nSamplesPerSec, 22050u);
      EXPECT_EQ(now.wBitsPerSample, 8);
      EXPECT_EQ(now.nChannels, 1);
    }
  }
}

}  // namespace
}  // namespace lumora_test
