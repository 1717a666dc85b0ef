/*
 * What lumora maps of FFmpeg: nothing while it shows the live picture and takes snapshots,
 * the encoder's and multiplexer's libraries once an MPEG recording starts.
 */
#include <gtest/gtest.h>

#include "capture/mpeg_wnd.h"
#include "capture_test_support.h"
#include "shell/resource_ids.h"
#include "video/capture_state.h"
#include "w32/wm.h"
#include "w32test/mapped_libraries.h"

namespace lumora_test {
namespace {

using BackEndLoadingTest = CaptureTest;

TEST_F(BackEndLoadingTest, FfmpegIsMappedOnlyOnceARecordingStarts) {
  // Each test runs as a process of its own under ctest; run together, an earlier one may have
  // loaded FFmpeg already. The counts include this test, so far without a failure.
  const ::testing::UnitTest& run = *::testing::UnitTest::GetInstance();
  if (run.successful_test_count() + run.failed_test_count() + run.skipped_test_count() > 1)
    GTEST_SKIP() << "not the first test of this process";
  EXPECT_FALSE(w32test::ffmpeg_mapped()) << "linking the recorder maps no FFmpeg";
  Start();
  Connect();
  ASSERT_TRUE(CaptureWindowExists());
  Advance(1000);
  EXPECT_FALSE(w32test::ffmpeg_mapped()) << "the live picture needs no FFmpeg";

  w32test::Responders r;
  answer_save(r, "loads.mpg");
  answer_boxes(r, IDOK, "");
  command(ID_FULL_MOTION_CAPTURE);
  auto* mpeg = dynamic_cast<CMpegWnd*>(frame()->m_pMpegWnd);
  ASSERT_NE(mpeg, nullptr);
  ASSERT_TRUE(mpeg->m_bRecording);
  EXPECT_TRUE(w32test::ffmpeg_mapped()) << "the recording loads the encoder's libraries";
  mpeg->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
}

}  // namespace
}  // namespace lumora_test
