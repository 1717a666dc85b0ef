/*
 * The full-motion capture command: the suggested name, the overwrite question, the capture
 * parameters, an AVI capture with sound read back by ffprobe, the toolbar while it runs, the
 * status texts, the file-type rule that hands over to the record window, and what happens
 * when the service cannot start or the program closes during a capture.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <string>

#include "capture/capture_parms.h"
#include "capture/capture_status.h"
#include "capture/mpeg_wnd.h"
#include "capture_test_support.h"
#include "stills_test_support.h"
#include "shell/resource_ids.h"
#include "video/capture_state.h"
#include "w32/avicap.h"
#include "w32/kernel.h"
#include "w32/wm.h"
#include "w32test/file_size_limit.h"
#include "w32test/responders.h"

namespace lumora_test {
namespace {

// Drives the full-motion capture command end to end on a connected frame and checks the dialogs,
// the frame's flags and the file left on disk. A test first registers responders for the save
// dialog and message boxes, then issues the command; the name offered and the box texts end up in
// offered_ and boxes_. The same command starts a capture and stops a running one, so tests wait
// for m_bCapturing to change before they send it again. Finished files are judged through the text
// of probe_streams.
class AviCaptureTest : public CaptureTest {
 protected:
  void SetUp() override {
    CaptureTest::SetUp();
    Start();
    Connect();
    ASSERT_TRUE(CaptureWindowExists());
  }
  // The state during a capture: the capture button has to stay usable because it also stops the
  // recording.
  bool only_capture_enabled() const {
    const CMainFrame* f = frame();
    return f->m_bEnableCapture && !f->m_bEnableSnapshot && !f->m_bEnablePlayback &&
           !f->m_bEnableDecrease && !f->m_bEnableIncrease && !f->m_bEnableOthers &&
           !f->m_bEnableOptions;
  }
  // Leaves out the capture flag and both size steps. The test with sound compares the decrease
  // flag with its saved value instead.
  bool all_enabled() const {
    const CMainFrame* f = frame();
    return f->m_bEnableSnapshot && f->m_bEnablePlayback && f->m_bEnableOthers &&
           f->m_bEnableOptions;
  }
  bool file_exists(const std::string& path) const {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
  }
};

TEST_F(AviCaptureTest, TheSuggestedNameIsTheFirstFreeNumberInTheApplicationFolder) {
  machine_.write_file("C:\\Lumora\\Live0.AVI", "x");
  machine_.write_file("C:\\Lumora\\Live1.AVI", "x");
  struct Case {
    const char* prefix;
    // Live0 and Live1 exist, so Live gets 2. The second prefix carries a folder, yet only its last
    // part is offered, and with no Clip file written its number starts at 0.
    const char* offered;
  } cases[] = {{"Live", "Live2.AVI"}, {"C:\\Video\\Clip", "Clip0.AVI"}};
  for (const auto& c : cases) {
    frame()->m_settings.szAviName = c.prefix;
    w32test::Responders r;
    answer_save(r, "");
    command(ID_FULL_MOTION_CAPTURE);
    // Shows that a dialog was answered in this round, so offered_ is not left over from the round
    // before.
    EXPECT_EQ(r.acted(), 1);
    EXPECT_EQ(offered_, c.offered);
    // Cancelled: nothing changed.
    EXPECT_TRUE(all_enabled());
    EXPECT_EQ(frame()->m_szLastCaptureFile[0], '\0');
  }
}

TEST_F(AviCaptureTest, AnExistingFileIsNamedAloneInTheQuestionAndNoLeavesItAlone) {
  machine_.write_file("C:\\Lumora\\Live0.AVI", "keep me");
  {
    w32test::Responders r;
    answer_save(r, "Live0.AVI");
    answer_boxes(r, IDNO);
    command(ID_FULL_MOTION_CAPTURE);
  }
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0], "File : Live0.AVI already exist!. Do you want to over-write it?");
  EXPECT_EQ(machine_.read_file("C:\\Lumora\\Live0.AVI"), "keep me");
  EXPECT_TRUE(all_enabled());
  EXPECT_FALSE(frame()->m_bCapturing);

  // A name with a format directive is shown as it is.
  machine_.write_file("C:\\Lumora\\%s%n%d.AVI", "x");
  // Emptied so that the size check below counts this round's boxes alone.
  boxes_.clear();
  {
    w32test::Responders r;
    // Used as a printf format, this name would make %s and %n reach for arguments nobody passed,
    // so it has to travel as plain data.
    answer_save(r, "%s%n%d.AVI");
    answer_boxes(r, IDNO);
    command(ID_FULL_MOTION_CAPTURE);
  }
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0], "File : %s%n%d.AVI already exist!. Do you want to over-write it?");
}

TEST_F(AviCaptureTest, AFileAnotherCaptureIsWritingIsNeverOverwritten) {
  // Another lumora of the machine records Live0.AVI: its capture holds the file.
  machine_.write_file("C:\\Lumora\\Live0.AVI", "being recorded");
  // An flock belongs to the open file description, so this separate open conflicts with the
  // program's own even within one process and can play the other capture. O_CLOEXEC keeps a child
  // program from inheriting the descriptor and with it the lock.
  const int other = ::open(host("C:\\Lumora\\Live0.AVI").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(other, 0);
  ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
  {
    w32test::Responders r;
    answer_save(r, "");
    command(ID_FULL_MOTION_CAPTURE);
  }
  EXPECT_EQ(offered_, "Live1.AVI");  // the free-name search passes it by
  {
    w32test::Responders r;
    answer_save(r, "Live0.AVI");
    // Yes to the question, OK to what follows.
    r.when(
        "#32770", "Kestrane Skivra-USB 300",
        [this](HWND box) {
          boxes_.push_back(box_text(box));
          // A Yes button tells the question from the refusal that follows it, so one responder
          // serves both boxes and boxes_ keeps their order.
          w32test::click_button(box, GetDlgItem(box, IDYES) ? IDYES : IDOK);
        },
        0);
    command(ID_FULL_MOTION_CAPTURE);
  }
  ASSERT_EQ(boxes_.size(), 2u);
  EXPECT_EQ(boxes_[0], "File : Live0.AVI already exist!. Do you want to over-write it?");
  EXPECT_EQ(boxes_[1],
            "File : Live0.AVI is being recorded by another capture and cannot be over-written.");
  EXPECT_EQ(machine_.read_file("C:\\Lumora\\Live0.AVI"), "being recorded");
  EXPECT_TRUE(all_enabled());
  EXPECT_FALSE(frame()->m_bCapturing);
  // Once the other capture has ended, the file is the user's to replace.
  ::close(other);
  // With the descriptor closed the lock is gone, so only the question may appear this time.
  boxes_.clear();
  {
    w32test::Responders r;
    answer_save(r, "Live0.AVI");
    answer_boxes(r, IDYES);
    command(ID_FULL_MOTION_CAPTURE);
  }
  ASSERT_EQ(boxes_.size(), 1u) << boxes_[1];
  // The next command would not be a stop if it came before the capture runs.
  ASSERT_TRUE(run_until([&] { return frame()->m_bCapturing != 0; }));
  command(ID_FULL_MOTION_CAPTURE);
  EXPECT_TRUE(run_until([&] { return frame()->m_bCapturing == 0; }));
  EXPECT_NE(machine_.read_file("C:\\Lumora\\Live0.AVI"), "being recorded");
}

TEST_F(AviCaptureTest, TheFrameTimeFollowsTheFrameRate) {
  struct Case {
    int rate;
    DWORD us;
  } cases[] = {{30, 33333}, {7, 142857}, {1, 1000005}, {0, 1000005}};
  for (const auto& c : cases) EXPECT_EQ(FrameTimeOf(c.rate), c.us) << c.rate;
  CaptureSettings s;
  s.bCanAudio = 0;
  s.bCanTimeLimit = 1;
  s.nTimeLimit = 12;
  const CAPTUREPARMS p = BuildCaptureParms(s);
  EXPECT_EQ(p.dwIndexSize, 34952u);
  EXPECT_EQ(p.wNumVideoRequested, 5u);
  EXPECT_EQ(p.wNumAudioRequested, 4u);
  EXPECT_EQ(p.wPercentDropForError, 10u);
  EXPECT_EQ(p.vKeyAbort, static_cast<UINT>(VK_ESCAPE));
  EXPECT_TRUE(p.fYield);
  EXPECT_TRUE(p.fAbortRightMouse);
  EXPECT_FALSE(p.fAbortLeftMouse);
  EXPECT_FALSE(p.fCaptureAudio);
  EXPECT_TRUE(p.fLimitEnabled);
  EXPECT_EQ(p.wTimeLimit, 12u);
  // Sound remains the master stream, and its four buffers stay requested, even with bCanAudio at
  // 0; fCaptureAudio alone turns the sound off.
  EXPECT_EQ(p.AVStreamMaster, static_cast<UINT>(AVSTREAMMASTER_AUDIO));
}

TEST_F(AviCaptureTest, TheStatusTextIsCutAfterItsFirstClosingParenthesis) {
  struct Case {
    const char* text;
    // A text without a closing parenthesis, or no text at all, becomes a single blank rather than
    // an empty string.
    std::string shown;
  } cases[] = {
      {"5 frames (0 dropped) 0.200 sec.", "5 frames (0 dropped)"},
      {"Capture Start", " "},
      {"a) b) c)", "a)"},
      {nullptr, " "},
  };
  for (const auto& c : cases) EXPECT_EQ(CutStatusText(c.text), c.shown);
  // The parenthesis lies beyond the 255 characters kept, yet the text is not blanked: the search
  // covers the whole text and the length limit comes after it. In the reverse order no parenthesis
  // would be found and the result would be a blank.
  const std::string longer = std::string(300, 'x') + ")";
  EXPECT_EQ(CutStatusText(longer.c_str()), std::string(255, 'x'));
}

TEST_F(AviCaptureTest, ACaptureWithSoundRecordsTheChosenFileAndGivesTheToolbarBack) {
  // The fields depend on each other: 2 channels of 16 bits make 4 bytes a block, and 44100 blocks
  // a second make 176400 bytes.
  WAVEFORMATEX stereo{WAVE_FORMAT_PCM, 2, 44100, 176400, 4, 16, 0};
  ASSERT_TRUE(capSetAudioFormat(g_hCapWnd, &stereo, sizeof stereo));
  {
    w32test::Responders r;
    answer_save(r, "clip");
    command(ID_FULL_MOTION_CAPTURE);
  }
  // The typed name had neither folder nor extension; both were added.
  EXPECT_STREQ(frame()->m_szLastCaptureFile, "C:\\Lumora\\clip.AVI");
  // Checked before the wait below: the toolbar is already locked when the command returns.
  EXPECT_TRUE(only_capture_enabled());
  ASSERT_TRUE(run_until([&] { return frame()->m_bCapturing == 1; }));
  // Reads the setup back from the service, so the values are those it accepted and not merely
  // those the program built.
  CAPTUREPARMS sent{};
  capCaptureGetSetup(g_hCapWnd, &sent, sizeof sent);
  EXPECT_EQ(sent.dwRequestMicroSecPerFrame, 33333u);
  EXPECT_TRUE(sent.fCaptureAudio);

  ASSERT_TRUE(run_until([&] {
    CAPSTATUS s{};
    capGetStatus(g_hCapWnd, &s, sizeof s);
    return s.dwCurrentTimeElapsedMS >= 3000;
  }));
  // While the capture runs, the status ends at its first closing parenthesis, as CutStatusText
  // leaves it.
  EXPECT_EQ(status().find(')'), status().size() - 1) << status();
  command(ID_FULL_MOTION_CAPTURE);  // stops it
  ASSERT_TRUE(run_until([&] { return frame()->m_bCapturing == 0; }));
  EXPECT_TRUE(all_enabled());
  EXPECT_EQ(frame()->m_bEnableDecrease, frame()->m_bSavedDecrease);
  EXPECT_NE(status().find("frames ("), std::string::npos) << status();
  // The capture service's default file. Finding it would mean that the chosen name never reached
  // the service.
  EXPECT_FALSE(file_exists("C:\\CAPTURE.AVI"));

  const std::string probe = probe_streams(host("C:\\Lumora\\clip.AVI"));
  EXPECT_NE(probe.find("codec_type=video"), std::string::npos) << probe;
  // The exact frame time of 33333 microseconds as a fraction, not a rounded 30/1.
  EXPECT_NE(probe.find("r_frame_rate=1000000/33333"), std::string::npos) << probe;
  EXPECT_NE(probe.find("codec_type=audio"), std::string::npos) << probe;
  const size_t at = probe.find("nb_read_frames=");
  ASSERT_NE(at, std::string::npos);
  // 15 is the length of "nb_read_frames=". The first match is used, so the video stream has to be
  // listed ahead of the sound for this to count pictures.
  const int frames = std::atoi(probe.c_str() + at + 15);
  // 3000 ms at 33333 us a frame make 90 pictures; the upper bound allows three more until the stop
  // takes effect.
  EXPECT_GE(frames, 90);
  EXPECT_LE(frames, 93);
}

TEST_F(AviCaptureTest, ParametersTheServiceRefusesAreToldAndNothingIsRecordedElsewhere) {
  // A stored rate far beyond the dialog's range makes a frame time of 0, which the service
  // refuses.
  frame()->m_settings.nFrameRate = 2000000;
  {
    w32test::Responders r;
    answer_save(r, "refused");
    answer_boxes(r, IDOK);
    command(ID_FULL_MOTION_CAPTURE);
  }
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_NE(boxes_[0].find("could not be started"), std::string::npos) << boxes_[0];
  EXPECT_NE(boxes_[0].find("C:\\Lumora\\refused.AVI"), std::string::npos) << boxes_[0];
  EXPECT_TRUE(all_enabled());
  EXPECT_FALSE(frame()->m_bCapturing);
  EXPECT_FALSE(file_exists("C:\\CAPTURE.AVI"));
  // A refused start must not leave an empty file under the chosen name either.
  EXPECT_FALSE(file_exists("C:\\Lumora\\refused.AVI"));
  EXPECT_TRUE(IsWindowVisible(g_hCapWnd)) << "the preview runs again";
}

TEST_F(AviCaptureTest, APathLongerThan255CharactersIsRefusedBeforeAnythingStarts) {
  // 243 characters, still short enough for CreateDirectoryA; the backslash and the 22 characters
  // of the file name bring the path to 266.
  const std::string folder = "C:\\" + std::string(240, 'd');
  ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
  {
    w32test::Responders r;
    answer_save(r, folder + "\\a-rather-long-name.mpg");
    answer_boxes(r, IDOK);
    command(ID_FULL_MOTION_CAPTURE);
  }
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_NE(boxes_[0].find("255"), std::string::npos);
  EXPECT_TRUE(all_enabled());
  // The .mpg name would have selected the record window, so a mode of 0 shows that the length is
  // checked before the mode is set.
  EXPECT_EQ(frame()->m_bMpegMode, 0);
}

TEST_F(AviCaptureTest, TheNamesExtensionInAnyLetterCaseDecidesTheMode) {
  struct Case {
    const char* typed;
    int mode;
  } cases[] = {{"clip.mpg", 1},  {"again.AVI", 0}, {"LOUD.MPG", 1},    {"other.avi", 0},
               {"mixed.Mpg", 1}, {"plain", 0},     {"clip.mpg.avi", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    auto* mpeg = dynamic_cast<CMpegWnd*>(frame()->m_pMpegWnd);
    ASSERT_NE(mpeg, nullptr);
    {
      w32test::Responders r;
      answer_save(r, c.typed);
      command(ID_FULL_MOTION_CAPTURE);
    }
    EXPECT_EQ(frame()->m_bMpegMode, c.mode);
    if (c.mode) {
      EXPECT_TRUE(mpeg->m_bRecording);
      EXPECT_TRUE(IsWindowVisible(mpeg->m_hWnd));
      // An MPEG round is wound up by hand: the live picture has to be reconnected because the loop
      // ends by asking for the capture window, which the next round needs.
      mpeg->StopIfRecording();
      mpeg->ShowWindow(SW_HIDE);
      frame()->ReconnectLivePicture();
    } else {
      ASSERT_TRUE(run_until([&] { return frame()->m_bCapturing == 1; }));
      command(ID_FULL_MOTION_CAPTURE);
      ASSERT_TRUE(run_until([&] { return frame()->m_bCapturing == 0; }));
    }
    ASSERT_TRUE(CaptureWindowExists());
  }
}

TEST_F(AviCaptureTest, AFullDiskIsToldOnceWhenTheCaptureHasEnded) {
  {
    w32test::Responders r;
    answer_save(r, "full");
    command(ID_FULL_MOTION_CAPTURE);
  }
  // Lives on past the start of the capture, since the message is due only when the recording has
  // ended.
  w32test::Responders r;
  answer_boxes(r, IDOK);
  // Stands in for the full disk: files may not grow past 12 MiB, set once the capture has been
  // started.
  w32test::FileSizeLimit full(12 << 20);
  const bool ended = run_until([&] { return frame()->m_bCapturing == 0 && !boxes_.empty(); });
  // Lifted before the first assertion, so that neither a failure report nor the probe runs under
  // the limit.
  full.lift();
  ASSERT_TRUE(ended);
  // Leaves time for a second message, which the count of one would then reveal.
  Advance(100);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_NE(boxes_[0].find("disk is full"), std::string::npos) << boxes_[0];
  EXPECT_TRUE(all_enabled());
  const std::string probe = probe_streams(host("C:\\Lumora\\full.AVI"));
  EXPECT_NE(probe.find("codec_type=video"), std::string::npos) << probe;
}

TEST_F(AviCaptureTest, ClosingTheProgramDuringACaptureLeavesACompleteFile) {
  frame()->m_settings.bCanAudio = 0;
  {
    w32test::Responders r;
    answer_save(r, "closing");
    command(ID_FULL_MOTION_CAPTURE);
  }
  ASSERT_TRUE(run_until([&] {
    // Closing must interrupt a capture that already holds pictures, hence the wait for 30 frames.
    CAPSTATUS s{};
    capGetStatus(g_hCapWnd, &s, sizeof s);
    return s.dwCurrentVideoFrame >= 30;
  }));
  EXPECT_TRUE(CloseAndEnd());
  const std::string probe = probe_streams(host("C:\\Lumora\\closing.AVI"));
  EXPECT_NE(probe.find("codec_type=video"), std::string::npos) << probe;
  // A listed video stream alone does not prove that pictures can be read back; a count of 0 would
  // betray a file left unfinished.
  EXPECT_EQ(probe.find("nb_read_frames=0"), std::string::npos) << probe;
}

}  // namespace
}  // namespace lumora_test

namespace lumora_test {
namespace {

// The compressor chosen in the driver's compression dialog is the program's preferred
// compression: the size steps keep it and the full-motion capture is written with it.
TEST_F(AviCaptureTest, TheDialogsCompressorIsPreferredAndWritesTheCapture) {
  constexpr DWORD kMjpg = MAKEFOURCC('M', 'J', 'P', 'G');
  {
    w32test::Responders r;
    r.when("#32770", "Video Compression", [](HWND dlg) {
      HWND list = GetDlgItem(dlg, 201);
      // Selects by text, so the order of the list does not matter; -1 starts the search at the
      // top.
      SendMessageA(list, CB_SETCURSEL,
                   SendMessageA(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                reinterpret_cast<LPARAM>("Motion JPEG (MJPG)")),
                   0);
      SendMessageA(dlg, WM_COMMAND, IDOK, 0);
    });
    command(ID_VIDEO_COMPRESSION);
    EXPECT_EQ(r.acted(), 1);
  }
  EXPECT_EQ(g_prefCompression.compression, kMjpg);
  EXPECT_EQ(g_prefCompression.bitCount, 24);
  EXPECT_EQ(g_curFormat.compression, kMjpg);
  // A size step sets a new video format, which is where the chosen compressor could be lost; the
  // format read back must have the new width and still be MJPG.
  command(ID_DECREASE_SIZE);
  BITMAPINFOHEADER h{};
  capGetVideoFormat(g_hCapWnd, &h, sizeof h);
  EXPECT_EQ(h.biWidth, 320);
  EXPECT_EQ(h.biCompression, kMjpg);

  {
    w32test::Responders r;
    answer_save(r, "coded");
    command(ID_FULL_MOTION_CAPTURE);
  }
  ASSERT_TRUE(run_until([&] { return frame()->m_bCapturing == 1; }));
  ASSERT_TRUE(run_until([&] {
    CAPSTATUS s{};
    capGetStatus(g_hCapWnd, &s, sizeof s);
    return s.dwCurrentTimeElapsedMS >= 1000;
  }));
  command(ID_FULL_MOTION_CAPTURE);
  ASSERT_TRUE(run_until([&] { return frame()->m_bCapturing == 0; }));
  const std::string probe = probe_streams(host("C:\\Lumora\\coded.AVI"));
  // The probe looks at the file itself, so it confirms the codec written and not just the format
  // the service reports.
  EXPECT_NE(probe.find("codec_name=mjpeg"), std::string::npos) << probe;
}

}  // namespace
}  // namespace lumora_test
