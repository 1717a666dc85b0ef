/*
 * grabwin over the capture service with the test camera: what each function sends and what it
 * returns, the guarded operations, and every function on an empty or destroyed window.
 *
 * The capture window is subclassed to record the messages grabwin sends it, so a test can see
 * both the request (a frame time, an image size, a block alignment) and that nothing was sent.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <mutex>
#include <vector>

#include "avicap/driver.h"
#include "grabwin/grabwin.h"
#include "w32/machine.h"
#include "w32/wm.h"
#include "w32test/fresh_machine.h"

namespace {

// Runs the grabwin functions against a capture window whose procedure has been replaced, and
// checks both their results and the messages they sent. The fixture makes a parent window and
// points g_sent at its own list; connected() then creates the capture window and puts
// recording_proc in front of the original procedure. Each capture message is noted in a Sent and
// passed on, so the service still answers it. Tests clear the list between steps to look at one
// call alone, and swap the camera or the machine settings to bring about refusals.
struct Sent {
  UINT msg;
  WPARAM wp;
  std::vector<uint8_t> data;  // the record passed, as it was sent
};

// Points at the running fixture's sent_ between SetUp and TearDown; recording_proc records nothing
// while it is null.
std::vector<Sent>* g_sent = nullptr;
// The procedure that connected() replaced. recording_proc hands every message on to it, so it has
// to belong to the window being tested.
WNDPROC g_original = nullptr;

// Only these three messages bring a record in from the caller with its size in wParam. For others
// 0 is returned, so recording_proc does not read through lParam, which may be a buffer still to be
// filled or a callback address.
size_t record_size(UINT msg, WPARAM wp) {
  switch (msg) {
    case WM_CAP_SET_VIDEOFORMAT:
    case WM_CAP_SET_SEQUENCE_SETUP:
    case WM_CAP_SET_AUDIOFORMAT:
      return wp;
  }
  return 0;
}

LRESULT CALLBACK recording_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (g_sent && msg >= WM_CAP_START && msg <= WM_CAP_END) {
    Sent s{msg, wp, {}};
    // The bytes are copied now because the caller's record does not last: VFW_SetVideoFormat reads
    // the driver's format back into the same buffer and fills it again for the second attempt.
    if (size_t n = record_size(msg, wp); n && lp) {
      auto* p = reinterpret_cast<const uint8_t*>(lp);
      s.data.assign(p, p + n);
    }
    g_sent->push_back(std::move(s));
  }
  return CallWindowProcA(g_original, h, msg, wp, lp);
}

LRESULT CALLBACK parent_proc(HWND h, UINT m, WPARAM w, LPARAM l) {
  return DefWindowProcA(h, m, w, l);
}

LRESULT CALLBACK on_frame(HWND, LPVIDEOHDR) {
  return TRUE;
}
LRESULT CALLBACK on_sound(HWND, LPWAVEHDR) {
  return TRUE;
}

// A camera that refuses one compression code (or two), so the second attempt shows.
class Refusing final : public w32::avicap::Device {
 public:
  // Wraps the ordinary test camera, so everything except the refused codes behaves as it does
  // there.
  Refusing(std::vector<DWORD> refused)
      : inner_(w32::avicap::open_test_camera()), refused_(refused) {}
  std::string name() const override { return inner_->name(); }
  std::vector<w32::avicap::FrameSize> sizes() const override { return inner_->sizes(); }
  bool supports(const w32::avicap::VideoFormat& f) const override {
    for (DWORD r : refused_)
      if (f.compression == r) return false;
    return inner_->supports(f);
  }
  w32::avicap::VideoFormat format() const override { return inner_->format(); }
  // Asks this class's supports() first; passing the format straight to the inner camera would let
  // a refused code through.
  bool set_format(const w32::avicap::VideoFormat& f) override {
    return supports(f) && inner_->set_format(f);
  }
  std::shared_ptr<const w32::avicap::Frame> frame(uint64_t t, uint32_t wait) override {
    return inner_->frame(t, wait);
  }
  std::vector<w32::avicap::Control> controls() override { return inner_->controls(); }
  bool set_control(uint32_t id, int32_t v) override { return inner_->set_control(id, v); }

 private:
  std::unique_ptr<w32::avicap::Device> inner_;
  std::vector<DWORD> refused_;
};

// Owns the parent window, the current capture window and the recorded messages. The globals used
// by recording_proc are set from here, since a window procedure has no access to the fixture
// object.
class GrabwinTest : public w32test::MachineTest {
 protected:
  void SetUp() override {
    WNDCLASSA wc{};
    wc.lpfnWndProc = parent_proc;
    wc.lpszClassName = "GrabwinTestParent";
    RegisterClassA(&wc);
    parent_ = CreateWindowExA(0, "GrabwinTestParent", "Record", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0,
                              0, 400, 300, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(parent_);
    g_sent = &sent_;
  }
  void TearDown() override {
    // Drops a factory that a test installed, so its camera is not used after that test.
    w32::avicap::set_device_factory(nullptr);
    // Some tests destroy the capture window themselves, so it is checked before it is destroyed
    // here.
    if (IsWindow(capture_)) DestroyWindow(capture_);
    DestroyWindow(parent_);
    g_sent = nullptr;
  }

  // A connected capture window, as the record window makes it, with its messages recorded.
  HWND connected() {
    // The window is replaced on each call, and capture_ then names only the newest one; a test
    // that calls this in a loop must destroy the earlier windows itself.
    EXPECT_EQ(VFW_InitializeCaptureWindow(parent_, 1, 0, 0, 320, 240, &capture_, 0, 30.0), 1);
    g_original = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(capture_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(recording_proc)));
    // The procedure is swapped after the connect, and the list is emptied here, so a test sees
    // only messages from its own calls.
    sent_.clear();
    return capture_;
  }

  // The pointers lead into sent_, so they hold only until the next capture message is recorded or
  // the list is cleared.
  std::vector<const Sent*> sent(UINT msg) const {
    std::vector<const Sent*> out;
    for (const Sent& s : sent_)
      if (s.msg == msg) out.push_back(&s);
    return out;
  }

  // Asks the service directly instead of going through grabwin. The request itself is also
  // recorded in sent_, without data.
  CAPTUREPARMS parms() const {
    CAPTUREPARMS p{};
    SendMessageA(capture_, WM_CAP_GET_SEQUENCE_SETUP, sizeof p, reinterpret_cast<LPARAM>(&p));
    return p;
  }

  HWND parent_ = nullptr;
  HWND capture_ = nullptr;
  std::vector<Sent> sent_;
};

TEST_F(GrabwinTest, InitializeCreatesConnectsAndSetsCaptureParameters) {
  HWND w = connected();
  ASSERT_TRUE(IsWindow(w));
  char name[64] = {};
  GetWindowTextA(w, name, sizeof name);
  EXPECT_STREQ(name, "320x240 capture window");
  EXPECT_TRUE(GetWindowLongA(w, GWL_STYLE) & WS_CHILD);
  EXPECT_TRUE(IsWindowVisible(w));
  EXPECT_EQ(GetParent(w), parent_);
  CAPTUREPARMS p = parms();
  // 1000000 / 30 is 33333.33, truncated toward zero.
  EXPECT_EQ(p.dwRequestMicroSecPerFrame, 33333u);
  EXPECT_TRUE(p.fCaptureAudio);
  EXPECT_TRUE(p.fYield);
  EXPECT_EQ(p.wPercentDropForError, 0u);
  EXPECT_EQ(p.vKeyAbort, 0u);
  EXPECT_FALSE(p.fAbortLeftMouse);
  EXPECT_FALSE(p.fAbortRightMouse);
  EXPECT_FALSE(p.fLimitEnabled);
  // AVSTREAMMASTER_AUDIO has the value 0.
  EXPECT_EQ(p.AVStreamMaster, 0u);
}

TEST_F(GrabwinTest, InitializeWithoutACameraFailsButReportsTheWindow) {
  w32::machine::set_setting("machine", "capture", "none");
  HWND w = nullptr;
  // The window goes into a local handle here, not into capture_, so TearDown does not know it and
  // the test destroys it after each attempt.
  EXPECT_EQ(VFW_InitializeCaptureWindow(parent_, 0, 0, 0, 320, 240, &w, 0, 30.0), 0);
  EXPECT_TRUE(IsWindow(w));
  DestroyWindow(w);
  // A driver index with no driver fails the same way.
  EXPECT_EQ(VFW_InitializeCaptureWindow(parent_, 0, 0, 0, 320, 240, &w, 3, 30.0), 0);
  DestroyWindow(w);
}

TEST_F(GrabwinTest, CaptureParamFrameTimesAndKeptFields) {
  HWND w = connected();
  struct Case {
    // The fractions are cut, not rounded: 1000000 / 15 is 66666.67 and gives 66666, while 1000000
    // / 29.97 is 33366.7 and gives 33366.
    double fps;
    DWORD us;
  } cases[] = {{30.0, 33333}, {29.97, 33366}, {15.0, 66666}, {7.0, 142857}};
  CAPTUREPARMS before = parms();
  for (const Case& c : cases) {
    // connected() switched sound on, so passing 0 shows that the call really changes the field.
    EXPECT_EQ(VFW_SetCaptureParam(w, 0, c.fps), 1);
    CAPTUREPARMS p = parms();
    EXPECT_EQ(p.dwRequestMicroSecPerFrame, c.us) << c.fps;
    EXPECT_FALSE(p.fCaptureAudio);
    // Fields grabwin does not name keep the service's values.
    EXPECT_EQ(p.dwIndexSize, before.dwIndexSize);
    EXPECT_EQ(p.wNumVideoRequested, before.wNumVideoRequested);
    EXPECT_EQ(p.wTimeLimit, before.wTimeLimit);
  }
}

TEST_F(GrabwinTest, PreviewIntervalAndOrderOfSteps) {
  HWND w = connected();
  EXPECT_EQ(VFW_SetPreview(w, 15.0), 1);
  std::vector<UINT> order;
  for (const Sent& s : sent_) order.push_back(s.msg);
  // The whole list is compared, so an added, dropped or reordered message fails the test.
  EXPECT_EQ(order, (std::vector<UINT>{WM_CAP_SET_OVERLAY, WM_CAP_SET_PREVIEW,
                                      WM_CAP_SET_PREVIEWRATE, WM_CAP_SET_SCALE}));
  // 1000 / 15 = 66.67 milliseconds, truncated.
  EXPECT_EQ(sent_[2].wp, 66u);
  // The wParam values show overlay going off, preview on and scaling off.
  EXPECT_EQ(sent_[0].wp, 0u);
  EXPECT_EQ(sent_[1].wp, 1u);
  EXPECT_EQ(sent_[3].wp, 0u);
  sent_.clear();
  EXPECT_EQ(VFW_SetOverlay(w), 1);
  ASSERT_EQ(sent_.size(), 2u);
  EXPECT_EQ(sent_[0].msg, UINT(WM_CAP_SET_PREVIEW));
  EXPECT_EQ(sent_[1].msg, UINT(WM_CAP_SET_OVERLAY));
  EXPECT_EQ(sent_[1].wp, 1u);
}

TEST_F(GrabwinTest, VideoFormatRequestAndSecondAttempt) {
  struct Case {
    std::vector<DWORD> refused;
    int result;
    size_t attempts;
    // The code expected on success at the first attempt. It is not compared when there were two
    // attempts, as the last request must then carry YV12 whether or not it was accepted.
    DWORD taken;
  } cases[] = {
      {{}, 1, 1, MAKEFOURCC('I', '4', '2', '0')},
      {{MAKEFOURCC('I', '4', '2', '0')}, 1, 2, MAKEFOURCC('Y', 'V', '1', '2')},
      {{MAKEFOURCC('I', '4', '2', '0'), MAKEFOURCC('Y', 'V', '1', '2')}, -1, 2, 0},
  };
  for (const Case& c : cases) {
    // The lambda keeps its own copy, because the last factory stays installed until TearDown,
    // after the table has gone.
    auto refused = c.refused;
    // Installed before connected(), so that the window connects to the refusing camera.
    w32::avicap::set_device_factory([refused] { return std::make_unique<Refusing>(refused); });
    HWND w = connected();
    EXPECT_EQ(VFW_SetVideoFormat(w, 352, 288), c.result);
    auto sets = sent(WM_CAP_SET_VIDEOFORMAT);
    ASSERT_EQ(sets.size(), c.attempts);
    for (const Sent* s : sets) {
      EXPECT_EQ(s->wp, 44u);
      BITMAPINFOHEADER h;
      std::memcpy(&h, s->data.data(), sizeof h);
      EXPECT_EQ(h.biSize, 40u);
      EXPECT_EQ(h.biWidth, 352);
      EXPECT_EQ(h.biHeight, 288);
      EXPECT_EQ(h.biPlanes, 1);
      EXPECT_EQ(h.biBitCount, 12);
      // 352 x 288 x 12 / 8 = 152064. A request built from the read-back of the first attempt would
      // carry the driver's size instead.
      EXPECT_EQ(h.biSizeImage, 152064u);  // restored for the second attempt too
      EXPECT_EQ(h.biXPelsPerMeter, 0);
      EXPECT_EQ(h.biClrUsed, 0u);
    }
    BITMAPINFOHEADER last;
    std::memcpy(&last, sets.back()->data.data(), sizeof last);
    EXPECT_EQ(last.biCompression, c.attempts == 1 ? c.taken : MAKEFOURCC('Y', 'V', '1', '2'));
    if (c.result == 1) {
      EXPECT_EQ(VFW_CheckVideoFormat(w, 352, 288, 12), 1);
    } else {
      EXPECT_EQ(VFW_CheckVideoFormat(w, 352, 288, 12), 0);
    }
    int width = -1, height = -1;
    VFW_GetVideoFormat(w, &width, &height);
    // When both codes are refused the driver keeps its own 320 x 240 format, and that is what is
    // read back.
    EXPECT_EQ(width, c.result == 1 ? 352 : 320);
    EXPECT_EQ(height, c.result == 1 ? 288 : 240);
    // The next connected() overwrites capture_, so this window has to go now.
    DestroyWindow(w);
  }
}

TEST_F(GrabwinTest, VideoFormatSizesBeyondTheHeaderAreRefusedUnsent) {
  HWND w = connected();
  struct Case {
    int width, height;
    int result;
    // 0 marks a size that must be turned down before any message is sent.
    DWORD image_size;  // of the request, when one is sent
  } cases[] = {
      {100000, 100000, -1, 0},  // 15 000 000 000 bytes: width x height alone overflows an int
      {65536, 65536, -1, 0},           {-352, 288, -1, 0},
      {46341, 46341, -1, 3221232421u},  // width x height just past an int, the size fits
      {40000, 40000, -1, 2400000000u},  // fits: sent, and the driver refuses it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    sent_.clear();
    EXPECT_EQ(VFW_SetVideoFormat(w, c.width, c.height), c.result);
    auto sets = sent(WM_CAP_SET_VIDEOFORMAT);
    if (!c.image_size) {
      EXPECT_TRUE(sets.empty());
      continue;
    }
    ASSERT_FALSE(sets.empty());
    BITMAPINFOHEADER h;
    // Only the first request is examined; a refused one is followed by the second attempt with the
    // same size.
    std::memcpy(&h, sets[0]->data.data(), sizeof h);
    EXPECT_EQ(h.biSizeImage, c.image_size);
  }
  DestroyWindow(w);
}

TEST_F(GrabwinTest, CheckVideoFormatComparesWidthHeightAndBits) {
  HWND w = connected();
  ASSERT_EQ(VFW_SetVideoFormat(w, 320, 240), 1);
  EXPECT_EQ(VFW_CheckVideoFormat(w, 320, 240, 12), 1);
  // Each of these calls differs from the set format in one value, so each comparison is tested by
  // itself.
  EXPECT_EQ(VFW_CheckVideoFormat(w, 320, 240, 24), 0);
  EXPECT_EQ(VFW_CheckVideoFormat(w, 352, 240, 12), 0);
  EXPECT_EQ(VFW_CheckVideoFormat(w, 320, 288, 12), 0);
}

TEST_F(GrabwinTest, AudioFormatRecordAndRefusals) {
  HWND w = connected();
  EXPECT_EQ(VFW_SetAudioFormat(w, 2, 44100, 16), 1);
  auto sets = sent(WM_CAP_SET_AUDIOFORMAT);
  ASSERT_EQ(sets.size(), 1u);
  // 18 is the size of a WAVEFORMATEX, sent as wParam.
  EXPECT_EQ(sets[0]->wp, 18u);
  WAVEFORMATEX f;
  std::memcpy(&f, sets[0]->data.data(), sizeof f);
  EXPECT_EQ(f.wFormatTag, 1);
  EXPECT_EQ(f.nChannels, 2);
  EXPECT_EQ(f.nSamplesPerSec, 44100u);
  EXPECT_EQ(f.wBitsPerSample, 16);
  // 16 bits x 2 channels / 8 = 4 bytes a block, and 44100 x 4 = 176400 bytes a second.
  EXPECT_EQ(f.nBlockAlign, 4);
  EXPECT_EQ(f.nAvgBytesPerSec, 176400u);
  EXPECT_EQ(f.cbSize, 0);
  WAVEFORMATEX now{};
  SendMessageA(w, WM_CAP_GET_AUDIOFORMAT, sizeof now, reinterpret_cast<LPARAM>(&now));
  EXPECT_EQ(now.nAvgBytesPerSec, 176400u);

  // A format the wave input cannot record is not sent.
  sent_.clear();
  // Three channels fail the WAVE_FORMAT_QUERY call, which comes before the message.
  EXPECT_EQ(VFW_SetAudioFormat(w, 3, 44100, 16), 0);
  EXPECT_TRUE(sent(WM_CAP_SET_AUDIOFORMAT).empty());
  // Nor is anything without audio hardware.
  w32::machine::set_setting("machine", "audio", "none");
  // The same format was accepted above, so the refusal comes from the status no longer reporting
  // audio hardware.
  EXPECT_EQ(VFW_SetAudioFormat(w, 2, 44100, 16), 0);
  EXPECT_TRUE(sent(WM_CAP_SET_AUDIOFORMAT).empty());
}

TEST_F(GrabwinTest, StopAndSequenceAreGuardedByTheCaptureStatus) {
  HWND w = connected();
  EXPECT_EQ(VFW_SetCallbackOnVideoStream(w, on_frame), 1);
  EXPECT_EQ(VFW_SetCallbackOnWaveStream(w, on_sound), 1);
  EXPECT_EQ(VFW_CaptureStop(w), 0);
  EXPECT_TRUE(sent(WM_CAP_STOP).empty());
  // VFW_InitializeCaptureWindow set fYield, so the capture runs in the background and this call
  // returns while it is still going; the repeated start below depends on that.
  EXPECT_EQ(VFW_CaptureSequenceNoFile(w), 1);
  EXPECT_EQ(sent(WM_CAP_SEQUENCE_NOFILE).size(), 1u);
  EXPECT_EQ(VFW_CaptureSequenceNoFile(w), 0);  // already capturing
  EXPECT_EQ(sent(WM_CAP_SEQUENCE_NOFILE).size(), 1u);
  EXPECT_EQ(VFW_CaptureStop(w), 1);
  EXPECT_EQ(sent(WM_CAP_STOP).size(), 1u);
  // The first stop has ended the capture, so the status guard turns this one away and the message
  // count stays at 1.
  EXPECT_EQ(VFW_CaptureStop(w), 0);
  EXPECT_EQ(sent(WM_CAP_STOP).size(), 1u);
  // A null callback is passed on like any other and takes the registration away.
  EXPECT_EQ(VFW_SetCallbackOnVideoStream(w, nullptr), 1);
  EXPECT_EQ(VFW_SetCallbackOnWaveStream(w, nullptr), 1);
}

TEST_F(GrabwinTest, GuardedOperationsNeedAConnectedDriver) {
  HWND w = connected();
  // The first disconnect still finds a driver and is sent; it sets up the state for the calls
  // below.
  EXPECT_EQ(VFW_DisconnectDriver(w), 1);
  EXPECT_EQ(sent(WM_CAP_DRIVER_DISCONNECT).size(), 1u);
  sent_.clear();
  // Without a driver the capabilities read fails and nothing more is sent.
  EXPECT_EQ(VFW_DisconnectDriver(w), 0);
  EXPECT_EQ(VFW_CaptureSequenceNoFile(w), 0);
  EXPECT_EQ(VFW_CaptureStop(w), 0);
  EXPECT_EQ(VFW_DlgVideoSource(w), 0);
  EXPECT_EQ(VFW_DlgVideoFormat(w), 0);
  EXPECT_EQ(VFW_DlgVideoDisplay(w), 0);
  // Each call may ask for the capabilities, but must not go on to its own message.
  for (const Sent& s : sent_) EXPECT_EQ(s.msg, UINT(WM_CAP_DRIVER_GET_CAPS));
}

TEST_F(GrabwinTest, EveryFunctionOnAnEmptyOrDestroyedWindow) {
  HWND destroyed = connected();
  DestroyWindow(destroyed);
  for (HWND w : {static_cast<HWND>(nullptr), destroyed}) {
    EXPECT_EQ(VFW_CaptureSequenceNoFile(w), 0);
    EXPECT_EQ(VFW_CaptureStop(w), 0);
    // Zeros are passed on purpose: an unfilled format buffer is all zeros and would match them, so
    // the result 0 has to come from the window test.
    EXPECT_EQ(VFW_CheckVideoFormat(w, 0, 0, 0), 0);
    EXPECT_EQ(VFW_DisconnectDriver(w), 0);
    EXPECT_EQ(VFW_DlgVideoDisplay(w), 0);
    EXPECT_EQ(VFW_DlgVideoFormat(w), 0);
    EXPECT_EQ(VFW_DlgVideoSource(w), 0);
    // Starting from 7 shows that the zeros are really written.
    int width = 7, height = 7;
    VFW_GetVideoFormat(w, &width, &height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    EXPECT_EQ(VFW_SetAudioFormat(w, 2, 44100, 16), 0);
    EXPECT_EQ(VFW_SetCallbackOnVideoStream(w, on_frame), 0);
    EXPECT_EQ(VFW_SetCallbackOnWaveStream(w, on_sound), 0);
    EXPECT_EQ(VFW_SetCaptureParam(w, 1, 30.0), 0);
    EXPECT_EQ(VFW_SetOverlay(w), 0);
    EXPECT_EQ(VFW_SetPreview(w, 30.0), 0);
    EXPECT_EQ(VFW_SetVideoFormat(w, 320, 240), 0);
  }
  // A window that cannot be created (its parent is gone) reports an empty handle.
  HWND gone = parent_;
  // parent_ gets a new window before the old one is destroyed, so TearDown still has a live one to
  // destroy.
  parent_ = CreateWindowExA(0, "GrabwinTestParent", "Other", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10,
                            nullptr, nullptr, nullptr, nullptr);
  DestroyWindow(gone);
  // A non-null start value shows that the failed creation overwrites the handle.
  HWND w = reinterpret_cast<HWND>(1);
  EXPECT_EQ(VFW_InitializeCaptureWindow(gone, 1, 0, 0, 320, 240, &w, 0, 30.0), 0);
  EXPECT_EQ(w, nullptr);
  EXPECT_TRUE(sent_.empty());
}

}  // namespace
