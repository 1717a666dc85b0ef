/*
 * Command 1009, the video mail: the Open dialog's initial name, an AVI (of either case)
 * recompressed into VMail.AVI with the progress dialog and mailed to the outbox, a picture
 * attached as it is, Stop and the failure message, the frame disabled while the save runs,
 * a close during the save, and the send-mail command's prompts without a mail system.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "lumora_test_support.h"
#include "w32test/command_output.h"
#include "mail/compress_progress_dlg.h"
#include "mail/mail_copy.h"
#include "vfw/avi_objects.h"
#include "shell/resource_ids.h"
#include "w32/kernel.h"
#include "w32/machine.h"
#include "w32/vfw.h"
#include "w32/wm.h"
#include "w32test/responders.h"
#include "w32test/test_capture.h"
#include "w32test/ui_input.h"

namespace fs = std::filesystem;

namespace lumora_test {
namespace {

std::string run(const std::string& command) {
  return w32test::command_output(command);
}

std::string sha256(const fs::path& p) {
  return w32test::sha256_of(p);
}

// Every static text of a dialog, joined by newlines.
BOOL CALLBACK collect_text(HWND h, LPARAM l) {
  if (w32test::class_of(h) == "Static")
    *reinterpret_cast<std::string*>(l) += w32test::text_of(h) + "\n";
  return TRUE;
}
std::string dialog_text(HWND d) {
  std::string s;
  EnumChildWindows(d, collect_text, reinterpret_cast<LPARAM>(&s));
  return s;
}

// Messages whose handler clicks a button of the progress dialog once it exists.
constexpr UINT kClickStop = WM_APP + 1;
int g_stop_tries = 0;
std::string g_progress_seen;
bool g_frame_was_disabled = false;
HWND g_frame = nullptr;
LRESULT CALLBACK helper_proc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == kClickStop) {
    if (g_hCompressDlg) {
      g_progress_seen = dialog_text(g_hCompressDlg);
      g_frame_was_disabled = !IsWindowEnabled(g_frame);
      if (w == 1) {
        w32test::click_button(g_hCompressDlg, IDCANCEL);
      } else {
        // A second 1009 and a close while the save runs.
        SendMessageA(g_frame, WM_COMMAND, ID_SEND_MAIL, 0);
        SendMessageA(g_frame, WM_COMMAND, ID_PLAYBACK, 0);
        if (w == 3) PostMessageA(g_frame, WM_CLOSE, 0, 0);
      }
    } else if (++g_stop_tries < 1000) {
      PostMessageA(h, kClickStop, w, l);
    }
    return 0;
  }
  return DefWindowProcA(h, m, w, l);
}

class LumoraMailTest : public LumoraTest {
 protected:
  void SetUp() override {
    w32::machine::set_setting("machine", "mail", "outbox");
    Start();
    Connect();
    WNDCLASSA wc{};
    wc.lpfnWndProc = helper_proc;
    wc.lpszClassName = "MailTestHelper";
    RegisterClassA(&wc);
    helper_ = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                              nullptr, nullptr);
    g_frame = frame()->m_hWnd;
    g_stop_tries = 0;
    g_progress_seen.clear();
    g_frame_was_disabled = false;
    CreateDirectoryA("C:\\Program", nullptr);
  }
  void TearDown() override {
    DestroyWindow(helper_);
    LumoraTest::TearDown();
  }

  // The mail copy lives in the program's folder.
  static fs::path mail_file() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, sizeof path);
    std::string p = path;
    fs::path host;
    w32::path::to_host(p.substr(0, p.find_last_of('\\') + 1) + "VMail.AVI", host);
    return host;
  }

  // Runs 1009 choosing a file; `helper` is posted when the dialog closes (0: nothing).
  std::vector<std::string> send_mail(const std::string& choose, WPARAM helper = 0) {
    std::vector<std::string> boxes;
    w32test::Responders r;
    r.when("#32770", "Open", [&](HWND d) {
      initial_ = w32test::text_of(GetDlgItem(d, edt1));
      SetDlgItemTextA(d, edt1, choose.c_str());
      if (helper) PostMessageA(helper_, kClickStop, helper, 0);
      w32test::click_button(d, IDOK);
    });
    r.when(
        "#32770", "Kestrane Skivra-USB 300",
        [&](HWND d) {
          boxes.push_back(dialog_text(d));
          w32test::click_button(d, IDOK);
        },
        0);
    r.when(
        "#32770", "Kestrane USB Tavro",
        [&](HWND d) {
          boxes.push_back(dialog_text(d));
          w32test::click_button(d, IDOK);
        },
        0);
    frame()->SendMessage(WM_COMMAND, ID_SEND_MAIL);
    w32::wm::pump();
    return boxes;
  }

  std::vector<fs::path> outbox() {
    std::vector<fs::path> out;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(machine_.host("C:\\Outbox"), ec))
      if (e.path().extension() == ".eml") out.push_back(e.path());
    return out;
  }

  // The attachment of a message: its name and the hash of its bytes, as Python's MIME reader
  // sees them.
  std::string attachment_of(const fs::path& eml) {
    return run(
        "python3 -c \"import sys, email, email.policy, hashlib\n"
        "m = email.message_from_binary_file(open(sys.argv[1], 'rb'), policy=email.policy.default)\n"
        "for p in m.iter_attachments(): print(p.get_filename(), "
        "hashlib.sha256(p.get_content()).hexdigest())\" '" +
        eml.string() + "'");
  }

  HWND helper_ = nullptr;
  std::string initial_;
};

TEST_F(LumoraMailTest, TheDialogStartsWithTheLastCaptureNameAndCancelDoesNothing) {
  std::strcpy(frame()->m_szLastCaptureFile, "C:\\Program\\Live3.AVI");
  w32test::Responders r;
  std::string initial;
  r.when("#32770", "Open", [&](HWND d) {
    initial = w32test::text_of(GetDlgItem(d, edt1));
    w32test::click_button(d, IDCANCEL);
  });
  frame()->SendMessage(WM_COMMAND, ID_SEND_MAIL);
  EXPECT_EQ(initial, "Live3.AVI");
  EXPECT_TRUE(outbox().empty());
}

TEST_F(LumoraMailTest, AnAviIsCompressedIntoVMailAndMailedStopAndSelfCopyToo) {
  // The whole life of the one mail file of the program's folder, in order.
  w32test::CaptureRequest rq;
  ASSERT_TRUE(w32test::record_test_capture("C:\\Program\\live3.avi", rq));
  auto source = machine_.host("C:\\Program\\live3.avi");

  // A lower-case ".avi" is compressed like ".AVI".
  EXPECT_TRUE(send_mail("C:\\Program\\live3.avi", 2).empty());
  ASSERT_TRUE(fs::exists(mail_file()));
  EXPECT_NE(g_progress_seen.find("Now compress the live3.avi to VMail.AVI."), std::string::npos)
      << g_progress_seen;
  EXPECT_NE(g_progress_seen.find("Completed:"), std::string::npos);
  EXPECT_TRUE(g_frame_was_disabled);
  EXPECT_TRUE(IsWindowEnabled(frame()->m_hWnd));
  std::string probe =
      run("ffprobe -v error -show_entries stream=codec_name,width,height,"
          "r_frame_rate -of csv=p=0 '" +
          mail_file().string() + "'");
  EXPECT_NE(probe.find("mpeg4,320,240,15/1"), std::string::npos) << probe;
  EXPECT_NE(probe.find("pcm_s16le"), std::string::npos) << probe;
  EXPECT_LT(fs::file_size(mail_file()), fs::file_size(source));
  auto mails = outbox();
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_EQ(attachment_of(mails[0]), "VMail.AVI " + sha256(mail_file()) + "\n");
  EXPECT_EQ(frame()->GetWindowText(), "Kestrane Skivra-USB 300");
  ASSERT_FALSE(app_->RecentFiles().empty());
  EXPECT_NE(app_->RecentFiles().front().find("VMail.AVI"), std::string::npos);

  // Stop: the save ends, 61225 follows, the old mail file stays, the flag is down again.
  std::string before = sha256(mail_file());
  auto boxes = send_mail("C:\\Program\\live3.avi", 1);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("The AVI file compress failure."), std::string::npos) << boxes[0];
  EXPECT_EQ(g_bAbortCompress, 0);
  EXPECT_EQ(g_hCompressDlg, nullptr);
  EXPECT_EQ(sha256(mail_file()), before);
  EXPECT_EQ(outbox().size(), 1u);

  // VMail.AVI chosen as its own source is recompressed, not destroyed.
  fs::copy_file(source, mail_file(), fs::copy_options::overwrite_existing);
  char program[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, program, sizeof program);
  std::string self = program;
  self = self.substr(0, self.find_last_of('\\') + 1) + "VMail.AVI";
  EXPECT_TRUE(send_mail(self).empty());
  probe = run("ffprobe -v error -show_entries stream=codec_name -of csv=p=0 '" +
              mail_file().string() + "'");
  EXPECT_EQ(probe, "mpeg4\npcm_s16le\n");
  EXPECT_EQ(outbox().size(), 2u);
  // Every file and stream the compressions took is released.
  EXPECT_EQ(w32::vfw::open_object_count(), 0);
  // Only this test writes the program folder's mail file; it leaves none behind.
  fs::remove(mail_file());
}

TEST_F(LumoraMailTest, APictureIsAttachedAsItIs) {
  machine_.write_file("C:\\Program\\Snap1.BMP", std::string("BM") + std::string(300, '\x5a'));
  EXPECT_TRUE(send_mail("C:\\Program\\Snap1.BMP").empty());
  auto mails = outbox();
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_EQ(attachment_of(mails[0]),
            "Snap1.BMP " + sha256(machine_.host("C:\\Program\\Snap1.BMP")) + "\n");
}

TEST_F(LumoraMailTest, FilesThatCannotBeCompressedShowOneMessageOrNone) {
  // Not an AVI at all: its own message alone.
  machine_.write_file("C:\\Program\\Broken.AVI", "RIFF....AVI junk");
  auto boxes = send_mail("C:\\Program\\Broken.AVI");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("Can't open the C:\\Program\\Broken.AVI file."), std::string::npos)
      << boxes[0];
  // Sound alone: no video stream, no mail and no message.
  run("ffmpeg -v error -y -f lavfi -i sine -t 0.5 -c:a pcm_s16le '" +
      machine_.host("C:\\Program\\Sound.AVI").string() + "'");
  boxes = send_mail("C:\\Program\\Sound.AVI");
  EXPECT_TRUE(boxes.empty()) << boxes[0];
  // A video whose pictures do not decode: the save wrote nothing, and says so.
  run("ffmpeg -v error -y -f lavfi -i testsrc=size=160x120:rate=10 -t 1 -c:v mjpeg '" +
      machine_.host("C:\\Program\\Noise.AVI").string() + "'");
  std::string noise = machine_.read_file("C:\\Program\\Noise.AVI");
  for (size_t at = noise.find("00dc"); at != std::string::npos; at = noise.find("00dc", at + 4)) {
    uint32_t n = 0;
    std::memcpy(&n, noise.data() + at + 4, 4);
    for (size_t i = 0; at + 8 + n <= noise.size() && i < n; ++i)
      noise[at + 8 + i] = static_cast<char>(i * 37);
  }
  machine_.write_file("C:\\Program\\Noise.AVI", noise);
  boxes = send_mail("C:\\Program\\Noise.AVI");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("The AVI file compress failure."), std::string::npos) << boxes[0];
  EXPECT_TRUE(outbox().empty());
  EXPECT_EQ(w32::vfw::open_object_count(), 0);
}

TEST_F(LumoraMailTest, ADocumentWithoutAFileIsSentAsATemporaryCopy) {
  CDocument* doc = frame()->GetActiveDocument();
  ASSERT_NE(doc, nullptr);
  ASSERT_TRUE(doc->GetPathName().empty());
  doc->OnFileSendMail();
  auto mails = outbox();
  ASSERT_EQ(mails.size(), 1u);
  std::string attached = attachment_of(mails[0]);
  EXPECT_NE(attached.find(doc->GetTitle() + " "), std::string::npos) << attached;
  // The temporary "afx" file is gone again.
  int left = 0;
  for (auto& e : fs::directory_iterator(machine_.host("C:\\WINDOWS\\TEMP")))
    left += e.path().filename().string().rfind("afx", 0) == 0;
  EXPECT_EQ(left, 0);
  EXPECT_TRUE(IsWindowEnabled(frame()->m_hWnd));
}

TEST_F(LumoraMailTest, WithoutAMailSystemTheFrameworkSaysSo) {
  w32::machine::set_setting("machine", "mail", "none");
  machine_.write_file("C:\\Program\\Snap1.BMP", "BMxx");
  auto boxes = send_mail("C:\\Program\\Snap1.BMP");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("Unable to load mail system support."), std::string::npos) << boxes[0];
  EXPECT_TRUE(IsWindowEnabled(frame()->m_hWnd));
}

TEST_F(LumoraMailTest, AClosingFrameStopsTheSaveFirst) {
  w32test::CaptureRequest rq;
  rq.audio = false;
  ASSERT_TRUE(w32test::record_test_capture("C:\\Program\\Live4.AVI", rq));
  auto boxes = send_mail("C:\\Program\\Live4.AVI", 3);
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(outbox().empty());
  EXPECT_TRUE(DrainUntilQuit());
}

}  // namespace
}  // namespace lumora_test
