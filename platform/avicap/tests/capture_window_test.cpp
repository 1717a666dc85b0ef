/*
 * The capture window with the test camera: drivers and their descriptions, connecting as the
 * machine's capture setting says, formats, status, audio format, capture parameters, preview
 * painting, BMP snapshots, and messages to a window that is gone.
 */
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "avicap/testcam/test_pattern.h"
#include "avicap/video_format.h"
#include "capture_fixture.h"
#include "gdi/internal.h"
#include "w32/display.h"
#include "w32/kernel.h"
#include "w32/machine.h"

using namespace avicap_test;
using w32::avicap::kFourccI420;

namespace {

TEST_F(CaptureTest, DriverDescriptionFollowsThePlatformVersion) {
  struct Case {
    const char* version;
    const char* name;
  } cases[] = {{"win2000", "Microsoft WDM Image Capture (Win32)"},
               {"win98", "Microsoft WDM Image Capture"},
               {"winme", "Microsoft WDM Image Capture"}};
  // The setting is changed between queries in one process, so the description has to follow its
  // present value.
  for (const Case& c : cases) {
    w32::machine::set_setting("machine", "version", c.version);
    char name[260] = {}, version[260] = {};
    ASSERT_TRUE(capGetDriverDescriptionA(0, name, sizeof name, version, sizeof version));
    EXPECT_STREQ(name, c.name);
    EXPECT_NE(version[0], '\0');
    // Index 0 is the sole driver, and the indexes after it fail rather than repeat it.
    for (UINT i = 1; i <= 10; ++i)
      EXPECT_FALSE(capGetDriverDescriptionA(i, name, 260, version, 260));
  }
  char small[8];
  ASSERT_TRUE(capGetDriverDescriptionA(0, small, sizeof small, nullptr, 0));
  // Eight bytes hold seven characters and the terminator: a long name is cut, not refused. The
  // version may be left out with a null pointer and size 0.
  EXPECT_STREQ(small, "Microso");
}

TEST_F(CaptureTest, ConnectingFollowsTheCaptureSetting) {
  w32::machine::set_setting("machine", "capture", "none");
  HWND w = make_capture(false);
  EXPECT_FALSE(capDriverConnect(w, 0));  // an unplugged camera
  CAPDRIVERCAPS caps{};
  EXPECT_FALSE(capDriverGetCaps(w, &caps, sizeof caps));
  // Plugging the camera in is switching the setting while the program runs.
  w32::machine::set_setting("machine", "capture", "testcam");
  EXPECT_FALSE(capDriverConnect(w, 1));  // no driver at index 1
  ASSERT_TRUE(capDriverConnect(w, 0));
  // 44 is the full size of CAPDRIVERCAPS, as RecordsHaveThePlatformSizes checks.
  ASSERT_TRUE(capDriverGetCaps(w, &caps, 44));
  EXPECT_TRUE(caps.fCaptureInitialized);
  EXPECT_TRUE(caps.fHasDlgVideoSource);
  EXPECT_TRUE(caps.fHasDlgVideoFormat);
  EXPECT_TRUE(caps.fHasDlgVideoDisplay);
  EXPECT_TRUE(caps.fHasOverlay);
  char name[260];
  ASSERT_TRUE(capDriverGetName(w, name, sizeof name));
  EXPECT_STREQ(name, "Microsoft WDM Image Capture (Win32)");
  EXPECT_TRUE(capDriverDisconnect(w));
  // Disconnecting succeeds once. After that the window has no driver, and its capabilities cannot
  // be read either.
  EXPECT_FALSE(capDriverDisconnect(w));
  EXPECT_FALSE(capDriverGetCaps(w, &caps, sizeof caps));
}

TEST_F(CaptureTest, RecordsHaveThePlatformSizes) {
  EXPECT_EQ(sizeof(CAPDRIVERCAPS), 44u);
  EXPECT_EQ(sizeof(CAPSTATUS), 76u);
  EXPECT_EQ(sizeof(CAPTUREPARMS), 96u);
  // The fields add up to 2 + 2 + 4 + 4 + 2 + 2 + 2 = 18 bytes. Without packing, the structure
  // would be padded to 20.
  EXPECT_EQ(sizeof(WAVEFORMATEX), 18u);
}

TEST_F(CaptureTest, VideoFormatIsReadAndSet) {
  HWND w = make_capture();
  EXPECT_EQ(capGetVideoFormatSize(w), sizeof(BITMAPINFOHEADER));
  unsigned char buffer[44];
  // The buffer is four bytes longer than the header and filled with a pattern, so a field that was
  // not written cannot pass for a right value.
  std::memset(buffer, 0xAA, sizeof buffer);
  auto* h = reinterpret_cast<BITMAPINFOHEADER*>(buffer);
  // The answer is the number of bytes the format takes, 40, not the size of the buffer.
  ASSERT_EQ(capGetVideoFormat(w, buffer, sizeof buffer), 40u);
  EXPECT_EQ(h->biWidth, 320);
  EXPECT_EQ(h->biHeight, 240);
  EXPECT_EQ(h->biBitCount, 24);
  EXPECT_EQ(h->biCompression, DWORD(BI_RGB));
  // The refused cases each break one thing: a frame size that is not offered, an unknown
  // compression, and I420 with a depth other than 12 bits.
  struct Case {
    int width, height;
    DWORD compression;
    int bits;
    bool accepted;
  } cases[] = {
      {352, 288, BI_RGB, 24, true},       {640, 480, BI_RGB, 16, true},
      {352, 288, kFourccI420, 12, true},  {800, 600, w32::avicap::kFourccYV12, 12, true},
      {300, 200, BI_RGB, 24, false},      {320, 240, MAKEFOURCC('R', '8', '8', '8'), 24, false},
      {320, 240, kFourccI420, 16, false},
  };
  for (const Case& c : cases) {
    BITMAPINFOHEADER before{};
    capGetVideoFormat(w, &before, sizeof before);
    EXPECT_EQ(set_format(c.width, c.height, c.compression, c.bits), c.accepted) << c.width;
    BITMAPINFOHEADER now{};
    capGetVideoFormat(w, &now, sizeof now);
    if (c.accepted) {
      EXPECT_EQ(now.biWidth, c.width);
      EXPECT_EQ(now.biCompression, c.compression);
      // set_format leaves biSizeImage at 0, so the window has to fill it in. For 352 x 288 in 24
      // bits that is 1056 * 288 = 304128 bytes.
      EXPECT_EQ(now.biSizeImage,
                w32::avicap::image_size({c.width, c.height, c.compression, c.bits}));
    } else {
      // A refused format must leave the current one as it was, byte for byte.
      EXPECT_EQ(std::memcmp(&now, &before, sizeof now), 0);
    }
  }
  BITMAPINFOHEADER small{};
  // 20 bytes are fewer than the 40 of a BITMAPINFOHEADER.
  EXPECT_FALSE(capSetVideoFormat(w, &small, 20));
}

TEST_F(CaptureTest, StatusDescribesTheWindow) {
  HWND w = make_capture();
  ASSERT_TRUE(set_format(176, 144, BI_RGB, 24));
  capPreview(w, TRUE);
  capPreviewScale(w, TRUE);
  CAPSTATUS s{};
  ASSERT_TRUE(capGetStatus(w, &s, sizeof s));
  EXPECT_EQ(s.uiImageWidth, 176u);
  EXPECT_EQ(s.uiImageHeight, 144u);
  EXPECT_TRUE(s.fLiveWindow);
  EXPECT_FALSE(s.fOverlayWindow);
  EXPECT_TRUE(s.fScale);
  EXPECT_TRUE(s.fAudioHardware);
  EXPECT_FALSE(s.fCapturingNow);
  capOverlay(w, TRUE);  // overlay replaces the preview
  capGetStatus(w, &s, sizeof s);
  EXPECT_FALSE(s.fLiveWindow);
  EXPECT_TRUE(s.fOverlayWindow);
  w32::machine::set_setting("machine", "audio", "none");
  // The same connected window is asked again: sound hardware is looked up at each query, not
  // remembered from the connection.
  capGetStatus(w, &s, sizeof s);
  EXPECT_FALSE(s.fAudioHardware);
  EXPECT_FALSE(capGetStatus(w, &s, 0));
}

TEST_F(CaptureTest, AudioFormatIsReadAndSet) {
  HWND w = make_capture();
  EXPECT_EQ(capGetAudioFormatSize(w), 18u);
  WAVEFORMATEX f{};
  ASSERT_EQ(capGetAudioFormat(w, &f, sizeof f), 18u);
  EXPECT_EQ(f.wFormatTag, WAVE_FORMAT_PCM);
  EXPECT_EQ(f.nSamplesPerSec, 11025u);
  WAVEFORMATEX want{WAVE_FORMAT_PCM, 2, 44100, 176400, 4, 16, 0};
  ASSERT_TRUE(capSetAudioFormat(w, &want, sizeof want));
  capGetAudioFormat(w, &f, sizeof f);
  EXPECT_EQ(f.nAvgBytesPerSec, 176400u);
  WAVEFORMATEX bad = want;
  bad.nBlockAlign = 2;  // does not agree with 2 channels of 16 bits
  EXPECT_FALSE(capSetAudioFormat(w, &bad, sizeof bad));
  w32::machine::set_setting("machine", "audio", "none");
  // This format is consistent in itself (2 bytes per sample, 44100 bytes a second), so its refusal
  // comes from the missing sound device.
  WAVEFORMATEX mono{WAVE_FORMAT_PCM, 1, 22050, 44100, 2, 16, 0};
  EXPECT_FALSE(capSetAudioFormat(w, &mono, sizeof mono));
}

TEST_F(CaptureTest, CaptureParametersRoundTrip) {
  HWND w = make_capture();
  CAPTUREPARMS p{};
  ASSERT_TRUE(capCaptureGetSetup(w, &p, sizeof p));
  EXPECT_EQ(p.vKeyAbort, UINT(VK_ESCAPE));
  EXPECT_TRUE(p.fCaptureAudio);
  p.dwRequestMicroSecPerFrame = 142857;
  p.fLimitEnabled = TRUE;
  p.wTimeLimit = 12;
  ASSERT_TRUE(capCaptureSetSetup(w, &p, sizeof p));
  CAPTUREPARMS q{};
  capCaptureGetSetup(w, &q, sizeof q);
  // Compares the whole record, so a field that was dropped or altered on the way is found even if
  // it is not named here.
  EXPECT_EQ(std::memcmp(&p, &q, sizeof p), 0);
  p.dwRequestMicroSecPerFrame = 0;
  // A frame period of zero gives no usable rate and is refused.
  EXPECT_FALSE(capCaptureSetSetup(w, &p, sizeof p));
}

TEST_F(CaptureTest, MessagesToAWindowThatIsGoneDoNothing) {
  HWND w = make_capture();
  // The handle is kept on purpose. TearDown asks IsWindow before destroying cap_, so destroying it
  // here does no harm.
  DestroyWindow(w);
  CAPSTATUS s{};
  CAPTUREPARMS p{};
  EXPECT_EQ(SendMessageA(w, WM_CAP_GET_STATUS, sizeof s, reinterpret_cast<LPARAM>(&s)), 0);
  EXPECT_EQ(SendMessageA(w, WM_CAP_GET_SEQUENCE_SETUP, sizeof p, reinterpret_cast<LPARAM>(&p)), 0);
  for (UINT m : {WM_CAP_DRIVER_CONNECT, WM_CAP_SEQUENCE, WM_CAP_SEQUENCE_NOFILE, WM_CAP_STOP,
                 WM_CAP_SET_PREVIEW, WM_CAP_DLG_VIDEOSOURCE, WM_CAP_GET_VIDEOFORMAT})
    EXPECT_EQ(SendMessageA(w, m, 0, 0), 0) << m;
  EXPECT_FALSE(capFileSaveDIB(w, "C:\\gone.bmp"));
  // The failed save must not leave a file behind either.
  EXPECT_EQ(GetFileAttributesA("C:\\gone.bmp"), INVALID_FILE_ATTRIBUTES);
}

// The test camera's frame 0 in a format, as the window would show it.
std::vector<uint32_t> expected_picture(int width, int height) {
  std::vector<uint8_t> bgr(static_cast<size_t>(width) * height * 3);
  // Rows are packed without padding, width * 3 bytes each, so pixel i starts at byte 3 * i in the
  // loop below.
  w32::avicap::testcam::draw_pattern({}, 0, 0, width, height, bgr.data(), width * 3);
  std::vector<uint32_t> rgb(static_cast<size_t>(width) * height);
  // Turns blue, green, red bytes into 0xRRGGBB, the form in which a composed surface is read.
  for (size_t i = 0; i < rgb.size(); ++i)
    rgb[i] = (uint32_t(bgr[3 * i + 2]) << 16) | (uint32_t(bgr[3 * i + 1]) << 8) | bgr[3 * i];
  return rgb;
}

TEST_F(CaptureTest, PreviewPaintsTheCurrentFrameScaledOrNot) {
  HWND w = make_capture(true, 320, 240);
  ASSERT_TRUE(set_format(160, 120, BI_RGB, 24));
  auto want = expected_picture(160, 120);
  capPreviewRate(w, 33);
  capPreviewScale(w, FALSE);
  ASSERT_TRUE(capPreview(w, TRUE));
  w32::gdi::Surface s;
  // Composed before the clock is advanced, while the picture is still frame 0. Later frames have
  // moved and would not match expected_picture.
  w32::display::compose_window(w, s);
  ASSERT_EQ(s.width, 320);
  // Every seventh pixel both ways is compared. Unscaled, the picture fills just the top left 160 x
  // 120 of the window.
  for (int y = 0; y < 120; y += 7)
    for (int x = 0; x < 160; x += 7) ASSERT_EQ(s.at(x, y), want[y * 160 + x]) << x << "," << y;
  EXPECT_EQ(s.at(200, 50), 0u);  // outside the picture: black
  EXPECT_EQ(s.at(50, 200), 0u);
  capPreviewScale(w, TRUE);
  w32::wm::advance(100);  // the preview timer draws the moving picture, now scaled
  w32::display::compose_window(w, s);
  // Bars scaled by two: the blue bar fills the right seventh of the window.
  EXPECT_EQ(s.at(310, 150), 0x0000BFu);
  // Grey means that red and blue are equal, so the low byte is compared with the high one.
  EXPECT_EQ(s.at(20, 235) & 0xFF, s.at(20, 235) >> 16);  // the grey ramp reaches the bottom
  // An I420 picture is drawn through its conversion.
  ASSERT_TRUE(set_format(160, 120, kFourccI420, 12));
  w32::wm::advance(100);
  w32::display::compose_window(w, s);
  uint32_t blue = s.at(310, 150);
  // The conversion from YUV is not exact, so the bar is checked by bounds around 0x0000BF: hardly
  // any red and a strong blue.
  EXPECT_LT(blue >> 16, 16u);
  EXPECT_GT(blue & 0xFF, 170u);
}

WNDPROC g_capture_proc;
// Passes every message on unchanged, so the only difference it makes is that program code stands
// in the path.
LRESULT CALLBACK subclass_proc(HWND h, UINT m, WPARAM w, LPARAM l) {
  return CallWindowProcA(g_capture_proc, h, m, w, l);
}
int g_frames;
LRESULT CALLBACK count_frame(HWND, LPVIDEOHDR) {
  ++g_frames;
  return 1;
}

TEST_F(CaptureTest, APreviewTickTellsTheLoopItChangedNothingUnlessAProgramRan) {
  HWND w = make_capture();
  capPreviewRate(w, 33);
  ASSERT_TRUE(capPreview(w, TRUE));
  // Moves the clock past the 33 ms preview period, then dispatches a timer message by hand, so
  // that the answer read back belongs to that message and not to another one from the queue.
  auto tick = [&] {
    w32::wm::advance(40);
    MSG m{};
    m.hwnd = w;
    m.message = WM_TIMER;
    m.wParam = 1;
    DispatchMessageA(&m);
    return w32::wm::last_dispatch_changed_nothing();
  };
  EXPECT_TRUE(tick());
  // The frame callback is the program's code.
  g_frames = 0;
  capSetCallbackOnFrame(w, count_frame);
  EXPECT_FALSE(tick());
  // Shows that the callback really ran, so the false answer above has its cause.
  EXPECT_GE(g_frames, 1);
  capSetCallbackOnFrame(w, nullptr);
  EXPECT_TRUE(tick());
  // So is a procedure that subclassed the window.
  g_capture_proc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(subclass_proc)));
  EXPECT_FALSE(tick());
  // Puts the window's own procedure back. The next tick shows that the effect ends with the
  // subclassing.
  SetWindowLongPtrA(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_capture_proc));
  EXPECT_TRUE(tick());
  // Other messages, and a window with no driver, say nothing.
  MSG m{};
  m.hwnd = w;
  m.message = WM_ERASEBKGND;
  DispatchMessageA(&m);
  EXPECT_FALSE(w32::wm::last_dispatch_changed_nothing());
  capDriverDisconnect(w);
  EXPECT_FALSE(tick());
}

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string,
// which the caller's size check catches.
std::string read_host(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(CaptureTest, SaveDibWritesTheTestPattern) {
  HWND w = make_capture();
  struct Case {
    DWORD compression;
    int bits;
    // The depth of the saved file: a DIB in I420 is written as 24-bit RGB.
    int file_bits;
  } cases[] = {{BI_RGB, 24, 24}, {BI_RGB, 16, 16}, {kFourccI420, 12, 24}};
  auto want = expected_picture(176, 144);
  for (const Case& c : cases) {
    ASSERT_TRUE(set_format(176, 144, c.compression, c.bits));
    ASSERT_TRUE(capFileSaveDIB(w, "C:\\SnapShot.bmp"));
    std::string bytes = read_host(machine_.host("C:\\SnapShot.bmp"));
    BITMAPFILEHEADER fh;
    BITMAPINFOHEADER ih;
    // 54 is the 14-byte file header and the 40-byte info header. Both are copied out below without
    // a further check.
    ASSERT_GE(bytes.size(), 54u);
    std::memcpy(&fh, bytes.data(), sizeof fh);
    std::memcpy(&ih, bytes.data() + 14, sizeof ih);
    // Copies: the packed file header's fields are not aligned.
    WORD type = fh.bfType;
    DWORD offset = fh.bfOffBits, file_size = fh.bfSize;
    // The letters BM, read as a little-endian word.
    EXPECT_EQ(type, 0x4D42);
    EXPECT_EQ(offset, 54u);  // no colour table
    EXPECT_EQ(ih.biSize, 40u);
    EXPECT_EQ(ih.biWidth, 176);
    EXPECT_EQ(ih.biHeight, 144);  // bottom-up
    EXPECT_EQ(ih.biBitCount, c.file_bits);
    EXPECT_EQ(ih.biCompression, DWORD(BI_RGB));
    // Rows are padded to four bytes. In 24 bits, 176 pixels take 528 bytes and the file 54 + 528 *
    // 144 = 76086.
    size_t stride = w32::avicap::dib_stride(176, c.file_bits);
    ASSERT_EQ(bytes.size(), 54 + stride * 144);
    ASSERT_EQ(file_size, bytes.size());
    std::vector<uint32_t> got(176 * 144);
    // The file's rows run bottom-up, and the conversion delivers them top-down, in the order of
    // want.
    w32::avicap::convert_to_rgb32({176, 144, BI_RGB, c.file_bits},
                                  reinterpret_cast<const uint8_t*>(bytes.data() + 54), got.data());
    // 16-bit RGB keeps five bits per channel, and the three lost bits are worth at most 7. The
    // 24-bit file must match exactly.
    int tolerance = c.file_bits == 16 ? 7 : (c.compression == BI_RGB ? 0 : 40);
    int bad = 0;
    // Counts channels, not pixels: a picture has 176 * 144 * 3 = 76032 of them, so 1500 is about
    // two percent.
    for (size_t i = 0; i < got.size(); ++i)
      for (int s = 0; s < 24; s += 8)
        bad += std::abs(int((got[i] >> s) & 255) - int((want[i] >> s) & 255)) > tolerance;
    // YUV 4:2:0 blurs colour edges; everything else is the pattern pixel for pixel.
    EXPECT_LE(bad, c.compression == BI_RGB ? 0 : 1500) << c.bits;
    uint32_t blue = got[80 * 176 + 165];  // inside the blue bar
    EXPECT_LT(blue >> 16, 12u) << c.bits;
    // In 16 bits, 191 becomes 184 when its low three bits are dropped, which is still within 8.
    EXPECT_NEAR(int(blue & 0xFF), 0xBF, 8) << c.bits;
  }
  // A path that cannot be written and an empty name both make the save fail.
  EXPECT_FALSE(capFileSaveDIB(w, "Q:\\nowhere\\x.bmp"));
  EXPECT_FALSE(capFileSaveDIB(w, ""));
}

}  // namespace
