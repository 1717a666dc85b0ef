/*
 * The size ladder's step of a width, and what the connection does to the two size buttons at
 * the ends of the ladder.
 */
#include <gtest/gtest.h>

#include "lumora_test_support.h"
#include "video/capture_state.h"
#include "video/live_video_wnd.h"
#include "shell/resource_ids.h"
#include "video/size_steps.h"
#include "w32/avicap.h"

namespace lumora_test {
namespace {

TEST(LumoraSizeStepsTest, OnlyTheWidthCountsAndUnknownWidthsAreTheCifStep) {
  const struct {
    LONG width;
    int step;
  } cases[] = {{128, 0}, {160, 1}, {176, 2}, {320, 3}, {352, 4},
               {640, 5}, {704, 6}, {800, 4}, {0, 4},   {-1, 4}};
  for (auto c : cases) EXPECT_EQ(SizeStepOfWidth(c.width), c.step) << c.width;
  EXPECT_EQ(SizeOfStep(3).cx, 320);
  EXPECT_EQ(SizeOfStep(3).cy, 240);
  EXPECT_EQ(SizeOfStep(99).cx, 704);  // clamped to the ladder
}

using LumoraSizeButtonsTest = LumoraTest;

TEST_F(LumoraSizeButtonsTest, AConnectionDisablesOnlyTheButtonAtItsEndOfTheLadder) {
  Start();
  Connect();
  CLiveVideoWnd& live = view()->m_wndLiveVideo;
  struct Case {
    int width, height;
    int increase, decrease;
  };
  // The shipped chip's ladder runs from 160 x 120 (step 1) to 640 x 480 (step 5).
  for (Case c : {Case{640, 480, 0, 1}, Case{160, 120, 1, 0}, Case{352, 288, 1, 1}}) {
    SCOPED_TRACE(c.width);
    frame()->m_bEnableIncrease = frame()->m_bEnableDecrease = 1;
    BITMAPINFOHEADER h{};
    h.biSize = sizeof h;
    h.biWidth = c.width;
    h.biHeight = c.height;
    h.biPlanes = 1;
    h.biBitCount = 24;
    ASSERT_TRUE(capSetVideoFormat(g_hCapWnd, &h, sizeof h));
    live.FitToVideo(false);
    EXPECT_EQ(frame()->m_nSizeIndex, SizeStepOfWidth(c.width));
    EXPECT_EQ(frame()->m_bEnableIncrease, c.increase);
    EXPECT_EQ(frame()->m_bEnableDecrease, c.decrease);
    Advance(0);
    EXPECT_EQ(pane(ID_INDICATOR_FORMAT),
              std::to_string(c.width) + "x" + std::to_string(c.height) + "x24 (RGB)");
  }
  // A flag cleared before stays cleared: the connection only ever disables.
  frame()->m_bEnableDecrease = 0;
  live.FitToVideo(false);
  EXPECT_EQ(frame()->m_bEnableDecrease, 0);
  // After a change of size the buttons follow the new step both ways.
  live.FitToVideo(true);
  EXPECT_EQ(frame()->m_bEnableDecrease, 1);
  EXPECT_EQ(frame()->m_bEnableIncrease, 1);
}

}  // namespace
}  // namespace lumora_test
