/*
 * Compressed captures: the compressor table, each compressor's capture read back by ffprobe
 * and decoded by ffmpeg close to the pictures the camera gave (PSNR), an MJPEG camera's JPEG
 * written into an MJPG capture byte for byte, the "Video Compression" dialog's choice reaching
 * the format and the file, and a capture past the 1 GiB of a plain AVI read to its end.
 */
#include <linux/videodev2.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <vector>

#include "avicap/video_format.h"
#include "capture_fixture.h"
#include "fakecam/fake_camera.h"
#include "vfw/internal.h"
#include "w32/kernel.h"
#include "w32/machine.h"
#include "w32/user_controls.h"
#include "w32test/file_size_limit.h"
#include "w32test/responders.h"

using namespace avicap_test;

namespace {

constexpr DWORD fourcc(const char (&s)[5]) {
  return mmioFOURCC(s[0], s[1], s[2], s[3]);
}

struct Pictures {
  std::mutex mu;
  std::vector<std::vector<uint8_t>> frames;
  std::atomic<bool> ended{false};
};
Pictures* g_pictures = nullptr;

LRESULT CALLBACK keep_picture(HWND, LPVIDEOHDR h) {
  std::lock_guard<std::mutex> g(g_pictures->mu);
  g_pictures->frames.emplace_back(h->lpData, h->lpData + h->dwBytesUsed);
  return TRUE;
}

LRESULT CALLBACK on_status(HWND, int id, LPCSTR) {
  if (id == IDS_CAP_END) g_pictures->ended = true;
  return TRUE;
}

// Peak signal to noise ratio of b against a, in dB (99 when equal).
double psnr(const uint8_t* a, const uint8_t* b, size_t n) {
  double sum = 0;
  for (size_t i = 0; i < n; ++i) {
    double d = double(a[i]) - double(b[i]);
    sum += d * d;
  }
  if (sum == 0) return 99;
  return 10 * std::log10(255.0 * 255.0 * double(n) / sum);
}

// The chunks of one type ("00dc") in an AVI file's lists, in file order.
void find_chunks(const std::string& avi, size_t at, size_t end, const char* id,
                 std::vector<std::string>& out) {
  while (at + 8 <= end) {
    uint32_t size = 0;
    std::memcpy(&size, avi.data() + at + 4, 4);
    const std::string kind = avi.substr(at, 4);
    const size_t body = at + 8, next = body + size + (size & 1);
    if (body + size > end) return;
    if (kind == "RIFF" || kind == "LIST")
      find_chunks(avi, body + 4, body + size, id, out);
    else if (kind == id)
      out.push_back(avi.substr(body, size));
    at = next;
  }
}
std::vector<std::string> chunks(const std::string& avi, const char* id) {
  std::vector<std::string> out;
  find_chunks(avi, 0, avi.size(), id, out);
  return out;
}

class CompressionTest : public CaptureTest {
 protected:
  void SetUp() override {
    CaptureTest::SetUp();
    g_pictures = &pictures_;
    CreateDirectoryA("C:\\Video", nullptr);
  }
  void TearDown() override {
    CaptureTest::TearDown();
    g_pictures = nullptr;
  }

  void setup(DWORD us, UINT seconds, bool audio = false) {
    CAPTUREPARMS p{};
    capCaptureGetSetup(cap_, &p, sizeof p);
    p.dwRequestMicroSecPerFrame = us;
    p.fCaptureAudio = audio;
    p.fLimitEnabled = TRUE;
    p.wTimeLimit = seconds;
    p.fYield = TRUE;
    ASSERT_TRUE(capCaptureSetSetup(cap_, &p, sizeof p));
  }

  void capture(const std::string& file) {
    pictures_.ended = false;
    capSetCallbackOnStatus(cap_, on_status);
    ASSERT_TRUE(capFileSetCaptureFile(cap_, file.c_str()));
    ASSERT_TRUE(capCaptureSequence(cap_));
    ASSERT_TRUE(run_until([&] { return pictures_.ended.load(); }));
  }

  BITMAPINFOHEADER format() {
    BITMAPINFOHEADER h{};
    capGetVideoFormat(cap_, &h, sizeof h);
    return h;
  }

  std::string probe(const std::string& file, const std::string& entries) {
    return run(std::string(FFPROBE_PATH) + " -v error -count_frames -select_streams v:0 " +
               "-show_entries " + entries + " -of default=noprint_wrappers=1 '" +
               machine_.host(file).string() + "'");
  }

  // The file's pictures decoded by ffmpeg as bottom-up 24-bit rows, as the camera gave them.
  std::vector<std::vector<uint8_t>> decoded(const std::string& file, int w, int h) {
    std::string raw =
        run(std::string(FFMPEG_PATH) + " -v error -i '" + machine_.host(file).string() +
            "' -map 0:v:0 -vf vflip -f rawvideo -pix_fmt bgr24 -");
    std::vector<std::vector<uint8_t>> out;
    const size_t n = size_t(w) * h * 3;
    for (size_t at = 0; at + n <= raw.size(); at += n)
      out.emplace_back(raw.begin() + long(at), raw.begin() + long(at + n));
    return out;
  }

  Pictures pictures_;
};

TEST_F(CompressionTest, TheTableHasEachInstalledCompressorAndFindsTheirOtherNames) {
  std::vector<DWORD> offered;
  for (const w32::vfw::Compressor* c : w32::vfw::installed_compressors())
    offered.push_back(c->handler);
  // This machine's FFmpeg has libx264.
  EXPECT_EQ(offered, (std::vector<DWORD>{0, fourcc("MJPG"), fourcc("XVID"), fourcc("FMP4"),
                                         fourcc("H264")}));
  struct Case {
    DWORD asked, written;
  } cases[] = {{fourcc("mjpg"), fourcc("MJPG")},
               {fourcc("IV32"), fourcc("XVID")},
               {fourcc("divx"), fourcc("DIVX")},
               {fourcc("x264"), fourcc("H264")},
               {fourcc("DIB "), 0},
               {0, 0}};
  for (const Case& c : cases) {
    const w32::vfw::Compressor* found = w32::vfw::find_compressor(c.asked);
    ASSERT_TRUE(found) << std::hex << c.asked;
    EXPECT_EQ(found->written, c.written);
  }
  EXPECT_FALSE(w32::vfw::find_compressor(fourcc("ABCD")));
  const w32::vfw::Compressor& mjpg = *w32::vfw::find_compressor(fourcc("MJPG"));
  EXPECT_TRUE(w32::vfw::takes_size(mjpg, 320, 240));
  EXPECT_FALSE(w32::vfw::takes_size(mjpg, 321, 240));
  EXPECT_TRUE(w32::vfw::takes_size(*w32::vfw::find_compressor(0), 321, 241));
}

// Each compressor codes what the camera gave: ffprobe names the codec and counts every frame,
// and each decoded picture is close to the one the video callback saw.
TEST_F(CompressionTest, EachCompressorsCaptureDecodesCloseToTheCamerasPictures) {
  struct Case {
    const char* fourcc;
    DWORD source;  // the capture format's compression
    int bits;
    const char* codec;
    const char* tag;
    // RGB pictures lose their sharpest colour edges to the codecs' 4:2:0 sampling; a picture
    // upside down or shifted scores far below these.
    double min_psnr;
  } cases[] = {
      {"MJPG", BI_RGB, 24, "mjpeg", "MJPG", 26},
      {"XVID", BI_RGB, 24, "mpeg4", "XVID", 26},
      {"FMP4", w32::avicap::kFourccI420, 12, "mpeg4", "FMP4", 30},
      {"H264", BI_RGB, 24, "h264", "H264", 26},
      {"MJPG", BI_RGB, 16, "mjpeg", "MJPG", 26},
      {"H264", w32::avicap::kFourccYV12, 12, "h264", "H264", 32},
  };
  HWND w = make_capture();
  setup(66667, 2);
  capSetCallbackOnVideoStream(w, keep_picture);
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fourcc) + " from " + std::to_string(c.bits) + " bits");
    ASSERT_TRUE(set_format(320, 240, c.source, c.bits));
    const DWORD handler = mmioFOURCC(c.fourcc[0], c.fourcc[1], c.fourcc[2], c.fourcc[3]);
    ASSERT_TRUE(set_format(320, 240, handler, c.bits));
    EXPECT_EQ(format().biCompression, handler);
    {
      std::lock_guard<std::mutex> g(pictures_.mu);
      pictures_.frames.clear();
    }
    std::string file = "C:\\Video\\Coded" + std::to_string(n++) + ".AVI";
    capture(file);
    EXPECT_EQ(probe(file, "stream=codec_name,codec_tag_string,width,height,nb_read_frames"),
              std::string("codec_name=") + c.codec + "\ncodec_tag_string=" + c.tag +
                  "\nwidth=320\nheight=240\nnb_read_frames=30\n");
    // The camera's pictures as 24-bit rows, for comparing.
    std::vector<std::vector<uint8_t>> source;
    {
      std::lock_guard<std::mutex> g(pictures_.mu);
      w32::avicap::VideoFormat f{320, 240, c.source, c.bits};
      for (const auto& p : pictures_.frames) {
        std::vector<uint8_t> dib(320 * 240 * 3);
        w32::avicap::convert_to_dib24(f, p.data(), dib.data());
        source.push_back(std::move(dib));
      }
    }
    auto pictures = decoded(file, 320, 240);
    ASSERT_EQ(pictures.size(), 30u);
    ASSERT_EQ(source.size(), 30u);
    double worst = 99;
    for (size_t i = 0; i < 30; ++i)
      worst = std::min(worst, psnr(source[i].data(), pictures[i].data(), source[i].size()));
    EXPECT_GT(worst, c.min_psnr);
  }
  // A picture format asks for full frames again.
  ASSERT_TRUE(set_format(320, 240, BI_RGB, 24));
  EXPECT_EQ(format().biCompression, static_cast<DWORD>(BI_RGB));
  EXPECT_FALSE(set_format(321, 240, fourcc("MJPG"), 24));
}

TEST_F(CompressionTest, AnMjpegCamerasJpegGoesIntoAnMjpgCaptureAsItCame) {
  fakecam::ScopedDirectory dev;
  auto camera = fakecam::make_camera({{V4L2_PIX_FMT_MJPEG, {{1280, 720}, {640, 480}}}});
  camera->jpeg_without_huffman = true;  // as UVC cameras send it
  dev->plug("/dev/video0", camera);
  w32::machine::set_setting("machine", "capture", "/dev/video0");
  make_capture();
  ASSERT_TRUE(set_format(1280, 720, BI_RGB, 24));
  ASSERT_TRUE(set_format(1280, 720, fourcc("MJPG"), 24));
  setup(33333, 1);
  capture("C:\\Video\\Straight.AVI");
  EXPECT_EQ(probe("C:\\Video\\Straight.AVI",
                  "stream=codec_name,codec_tag_string,width,height,nb_read_frames"),
            "codec_name=mjpeg\ncodec_tag_string=MJPG\nwidth=1280\nheight=720\n"
            "nb_read_frames=31\n");
  std::string avi = machine_.read_file("C:\\Video\\Straight.AVI");
  auto frames = chunks(avi, "00dc");
  ASSERT_EQ(frames.size(), 31u);
  const std::vector<uint8_t>& sent = fakecam::jpeg_picture(1280, 720, false);
  for (const std::string& f : frames) EXPECT_TRUE(f == std::string(sent.begin(), sent.end()));

  // A callback that may change the pictures gets them whole, and the file what it left.
  capSetCallbackOnVideoStream(cap_, keep_picture);
  capture("C:\\Video\\Watched.AVI");
  capSetCallbackOnVideoStream(cap_, nullptr);
  {
    std::lock_guard<std::mutex> g(pictures_.mu);
    ASSERT_EQ(pictures_.frames.size(), 31u);
    EXPECT_EQ(pictures_.frames[0].size(), 1280u * 720 * 3);
  }
  frames = chunks(machine_.read_file("C:\\Video\\Watched.AVI"), "00dc");
  ASSERT_EQ(frames.size(), 31u);
  EXPECT_FALSE(frames[0] == std::string(sent.begin(), sent.end()));

  // At a size the camera does not send, its pictures are scaled and coded here.
  ASSERT_TRUE(set_format(320, 240, BI_RGB, 24));
  ASSERT_TRUE(set_format(320, 240, fourcc("MJPG"), 24));
  capture("C:\\Video\\Scaled.AVI");
  EXPECT_EQ(probe("C:\\Video\\Scaled.AVI", "stream=codec_name,width,nb_read_frames"),
            "codec_name=mjpeg\nwidth=320\nnb_read_frames=31\n");
}

TEST_F(CompressionTest, TheDialogsChoiceIsTheFormatsFourccAndCompressesTheCapture) {
  HWND w = make_capture();
  ASSERT_TRUE(set_format(320, 240, BI_RGB, 24));
  w32test::Responders r;
  std::vector<std::string> listed;
  r.when("#32770", "Video Compression", [&](HWND dlg) {
    HWND list = GetDlgItem(dlg, 201);
    for (int i = 0; i < SendMessageA(list, CB_GETCOUNT, 0, 0); ++i) {
      char text[64] = {};
      SendMessageA(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
      listed.push_back(text);
    }
    SendMessageA(list, CB_SETCURSEL, 2, 0);  // MPEG-4 Part 2 (XVID)
    SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(201, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dlg, 211)));
    SetDlgItemTextA(dlg, 210, "95");
    SetDlgItemTextA(dlg, 211, "5");
    w32test::click_button(dlg, IDOK);
  });
  ASSERT_TRUE(capDlgVideoCompression(w));
  EXPECT_EQ(r.acted(), 1);
  EXPECT_EQ(listed, (std::vector<std::string>{"Full Frames (Uncompressed)", "Motion JPEG (MJPG)",
                                              "MPEG-4 Part 2 (XVID)", "MPEG-4 Part 2 (FMP4)",
                                              "H.264 (H264)"}));
  EXPECT_EQ(format().biCompression, fourcc("XVID"));
  EXPECT_EQ(format().biWidth, 320);
  setup(66667, 2);
  capture("C:\\Video\\Chosen.AVI");
  std::string keys =
      run(std::string(FFPROBE_PATH) +
          " -v error -select_streams v:0 -show_entries frame=key_frame -of csv=p=0 '" +
          machine_.host("C:\\Video\\Chosen.AVI").string() + "'");
  EXPECT_EQ(std::count(keys.begin(), keys.end(), '1'), 6) << keys;  // every fifth of 30
  EXPECT_EQ(probe("C:\\Video\\Chosen.AVI", "stream=codec_tag_string,nb_read_frames"),
            "codec_tag_string=XVID\nnb_read_frames=30\n");

  // The dialog shows the choice again; a key-frame interval is no setting of MJPG; Cancel
  // keeps what was chosen.
  r.when("#32770", "Video Compression", [&](HWND dlg) {
    EXPECT_EQ(SendDlgItemMessageA(dlg, 201, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(GetDlgItemInt(dlg, 210, nullptr, FALSE), 95u);
    SendDlgItemMessageA(dlg, 201, CB_SETCURSEL, 1, 0);
    SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(201, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(GetDlgItem(dlg, 201)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg, 211)));
    w32test::click_button(dlg, IDCANCEL);
  });
  ASSERT_TRUE(capDlgVideoCompression(w));
  EXPECT_EQ(format().biCompression, fourcc("XVID"));
}

std::atomic<int> g_errors{0};
LRESULT CALLBACK count_error(HWND, int id, LPCSTR) {
  if (id) g_errors++;
  return TRUE;
}

// A disk that fills during a compressed capture ends it once, with a file that holds every
// frame the capture counted and decodes without an error.
TEST_F(CompressionTest, AFullDiskEndsACompressedCaptureWithAWholeFile) {
  HWND w = make_capture();
  ASSERT_TRUE(set_format(640, 480, BI_RGB, 24));
  ASSERT_TRUE(set_format(640, 480, fourcc("MJPG"), 24));
  setup(33333, 0);
  CAPTUREPARMS p{};
  capCaptureGetSetup(w, &p, sizeof p);
  p.fLimitEnabled = FALSE;
  ASSERT_TRUE(capCaptureSetSetup(w, &p, sizeof p));
  g_errors = 0;
  capSetCallbackOnError(w, count_error);
  {
    // The process may write files of 3 MB at most: the disk is "full" there.
    w32test::FileSizeLimit full(3 << 20);
    capture("C:\\Video\\Full.AVI");
  }
  EXPECT_EQ(g_errors.load(), 1);
  CAPSTATUS st{};
  capGetStatus(w, &st, sizeof st);
  EXPECT_GT(st.dwCurrentVideoFrame, 10u);
  EXPECT_EQ(probe("C:\\Video\\Full.AVI", "stream=codec_name,nb_read_frames"),
            "codec_name=mjpeg\nnb_read_frames=" + std::to_string(st.dwCurrentVideoFrame) + "\n");
  EXPECT_EQ(run(std::string(FFMPEG_PATH) + " -v error -i '" +
                machine_.host("C:\\Video\\Full.AVI").string() + "' -f null - 2>&1"),
            "");
}

}  // namespace
