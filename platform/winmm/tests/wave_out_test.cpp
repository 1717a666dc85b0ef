/*
 * Wave output on a machine without a sound card: buffers finish in order as the clock passes
 * their length, the position counts what was played, reset hands back what is queued, and
 * the errors programs rely on.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "w32/clock.h"
#include "w32/mmsystem.h"
#include "w32test/fresh_machine.h"

namespace {

// Each test opens an output, queues prepared headers and then moves the virtual clock by hand,
// which alone decides how much has been played. Finished buffers show up shortly afterwards in
// their header flags and, through on_done, in the global g_done, so the tests poll with eventually
// before checking them.
class WaveOutTest : public w32test::MachineTest {
 protected:
  // Waits in real time only and does not move the clock; a buffer whose length has not yet passed
  // would run into the five-second limit.
  static bool eventually(const std::function<bool()>& done) {
    auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
      if (std::chrono::steady_clock::now() > give_up) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  // 22050 blocks of 4 bytes make 88200 bytes a second; the last zero says no extra format data
  // follows.
  WAVEFORMATEX format_{WAVE_FORMAT_PCM, 2, 22050, 88200, 4, 16, 0};
};

std::vector<DWORD_PTR> g_done;
void CALLBACK on_done(HWAVEOUT, UINT msg, DWORD_PTR, DWORD_PTR hdr, DWORD_PTR) {
  // Open and close messages reach this callback too, but carry no header.
  if (msg == WOM_DONE) g_done.push_back(hdr);
}

TEST_F(WaveOutTest, BuffersFinishInOrderAsTheClockPasses) {
  g_done.clear();
  HWAVEOUT out = nullptr;
  ASSERT_EQ(waveOutOpen(&out, WAVE_MAPPER, &format_, reinterpret_cast<DWORD_PTR>(on_done), 0,
                        CALLBACK_FUNCTION),
            MMSYSERR_NOERROR);
  std::string a(8820, 'a'), b(8820, 'b');  // 100 ms each
  WAVEHDR ha{}, hb{};
  ha.lpData = a.data();
  ha.dwBufferLength = static_cast<DWORD>(a.size());
  hb.lpData = b.data();
  hb.dwBufferLength = static_cast<DWORD>(b.size());
  EXPECT_EQ(waveOutWrite(out, &ha, sizeof ha), WAVERR_UNPREPARED);
  ASSERT_EQ(waveOutPrepareHeader(out, &ha, sizeof ha), MMSYSERR_NOERROR);
  ASSERT_EQ(waveOutPrepareHeader(out, &hb, sizeof hb), MMSYSERR_NOERROR);
  ASSERT_EQ(waveOutWrite(out, &ha, sizeof ha), MMSYSERR_NOERROR);
  ASSERT_EQ(waveOutWrite(out, &hb, sizeof hb), MMSYSERR_NOERROR);
  EXPECT_EQ(waveOutClose(out), WAVERR_STILLPLAYING);
  EXPECT_EQ(waveOutUnprepareHeader(out, &ha, sizeof ha), WAVERR_STILLPLAYING);

  // 150 ms is 13230 bytes: past the end of the first buffer at 8820 and halfway through the
  // second.
  w32::clock::advance(150);
  ASSERT_TRUE(eventually([&] { return (ha.dwFlags & WHDR_DONE) != 0; }));
  EXPECT_FALSE(hb.dwFlags & WHDR_DONE);
  MMTIME t{};
  t.wType = TIME_BYTES;
  ASSERT_EQ(waveOutGetPosition(out, &t, sizeof t), MMSYSERR_NOERROR);
  EXPECT_GE(t.u.cb, 8820u);
  EXPECT_LT(t.u.cb, 17640u);
  w32::clock::advance(100);
  ASSERT_TRUE(eventually([&] { return (hb.dwFlags & WHDR_DONE) != 0; }));
  // The callback is waited for separately, so its timing relative to the flag does not matter.
  ASSERT_TRUE(eventually([&] { return g_done.size() == 2; }));
  EXPECT_EQ(g_done[0], reinterpret_cast<DWORD_PTR>(&ha));
  EXPECT_EQ(g_done[1], reinterpret_cast<DWORD_PTR>(&hb));
  t.wType = TIME_MS;
  waveOutGetPosition(out, &t, sizeof t);
  // The clock stands at 250 ms, but only the 17640 bytes written count, which last 200.
  EXPECT_EQ(t.u.ms, 200u);

  EXPECT_EQ(waveOutUnprepareHeader(out, &ha, sizeof ha), MMSYSERR_NOERROR);
  EXPECT_EQ(waveOutUnprepareHeader(out, &hb, sizeof hb), MMSYSERR_NOERROR);
  EXPECT_EQ(waveOutClose(out), MMSYSERR_NOERROR);
  EXPECT_EQ(waveOutClose(out), MMSYSERR_INVALHANDLE);
}

TEST_F(WaveOutTest, ResetHandsBackWhatIsQueued) {
  HWAVEOUT out = nullptr;
  ASSERT_EQ(waveOutOpen(&out, 0, &format_, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
  // One second of sound; the clock never moves in this test, so none of it is played before the
  // reset.
  std::string a(88200, 'a');
  WAVEHDR h{};
  h.lpData = a.data();
  h.dwBufferLength = static_cast<DWORD>(a.size());
  waveOutPrepareHeader(out, &h, sizeof h);
  waveOutWrite(out, &h, sizeof h);
  ASSERT_EQ(waveOutReset(out), MMSYSERR_NOERROR);
  EXPECT_TRUE(h.dwFlags & WHDR_DONE);
  EXPECT_FALSE(h.dwFlags & WHDR_INQUEUE);
  MMTIME t{};
  t.wType = TIME_BYTES;
  waveOutGetPosition(out, &t, sizeof t);
  // The reset also puts the position at zero.
  EXPECT_EQ(t.u.cb, 0u);
  waveOutUnprepareHeader(out, &h, sizeof h);
  EXPECT_EQ(waveOutClose(out), MMSYSERR_NOERROR);
}

TEST_F(WaveOutTest, FormatsAndHandlesAreChecked) {
  EXPECT_EQ(waveOutGetNumDevs(), 1u);
  WAVEFORMATEX bad = format_;
  // Two channels of 16 bits need 4.
  bad.nBlockAlign = 3;
  HWAVEOUT out = nullptr;
  EXPECT_EQ(waveOutOpen(&out, WAVE_MAPPER, &bad, 0, 0, 0), WAVERR_BADFORMAT);
  EXPECT_EQ(waveOutOpen(nullptr, WAVE_MAPPER, &format_, 0, 0, WAVE_FORMAT_QUERY), MMSYSERR_NOERROR);
  EXPECT_EQ(waveOutOpen(&out, 5, &format_, 0, 0, 0), MMSYSERR_BADDEVICEID);
  // An address that was never handed out as a handle must be refused.
  int stray = 0;
  EXPECT_EQ(waveOutReset(reinterpret_cast<HWAVEOUT>(&stray)), MMSYSERR_INVALHANDLE);
}

}  // namespace
