/*
 * Wave input over the machine's audio input: which formats can be recorded, the devices
 * listed, and recording buffers from the tone as the virtual clock moves (full buffers in
 * order, stop and reset handing back what they hold, the tone's samples).
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <cmath>
#include <mutex>
#include <vector>

#include "w32/clock.h"
#include "w32/kernel.h"
#include "w32/machine.h"
#include "w32/mmsystem.h"
#include "w32test/fresh_machine.h"

namespace {

// Recording is driven by the virtual clock, while the waits around it are bounded by real time,
// since buffers fill in the background after the clock moves. The tests build a format with pcm,
// queue prepared headers, start, move the clock and compare what was recorded with the known tone.
// Completion is seen through the on_wave callback and its Done record, an event, or the header
// flags.
class WaveInTest : public w32test::MachineTest {};

// Derives the block and byte rates so that the fields agree: 2 channels of 16 bits at 44100 Hz
// give 4 bytes a block and 176400 bytes a second.
WAVEFORMATEX pcm(WORD channels, DWORD rate, WORD bits) {
  WAVEFORMATEX f{};
  f.wFormatTag = WAVE_FORMAT_PCM;
  f.nChannels = channels;
  f.nSamplesPerSec = rate;
  f.wBitsPerSample = bits;
  f.nBlockAlign = static_cast<WORD>(channels * bits / 8);
  f.nAvgBytesPerSec = rate * f.nBlockAlign;
  return f;
}

// WAVE_FORMAT_QUERY only asks and opens nothing, which is why no handle is passed.
MMRESULT query(const WAVEFORMATEX& f) {
  return waveInOpen(nullptr, WAVE_MAPPER, &f, 0, 0, WAVE_FORMAT_QUERY);
}

// Waits without moving the clock (the recorder's thread catching up with it) until done()
// holds; false if that takes too long.
template <class Pred>
bool wait_for_real(Pred done) {
  auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done()) {
    if (std::chrono::steady_clock::now() > give_up) return false;
    std::this_thread::yield();
  }
  return true;
}

// Whether the recorder reaches the byte position with the clock where it is.
bool recorded_at_least(HWAVEIN in, DWORD bytes) {
  return wait_for_real([&] {
    MMTIME t{};
    t.wType = TIME_BYTES;
    return waveInGetPosition(in, &t, sizeof t) == MMSYSERR_NOERROR && t.u.cb >= bytes;
  });
}

TEST_F(WaveInTest, FormatQueriesAgainstTheTone) {
  struct Case {
    WAVEFORMATEX f;
    MMRESULT want;
  } cases[] = {
      {pcm(2, 44100, 16), MMSYSERR_NOERROR}, {pcm(1, 11025, 8), MMSYSERR_NOERROR},
      {pcm(2, 48000, 8), MMSYSERR_NOERROR},  {pcm(3, 44100, 16), WAVERR_BADFORMAT},
      {pcm(2, 44100, 24), WAVERR_BADFORMAT}, {pcm(2, 4000, 16), WAVERR_BADFORMAT},
  };
  for (const Case& c : cases)
    EXPECT_EQ(query(c.f), c.want) << c.f.nChannels << " " << c.f.wBitsPerSample;
  WAVEFORMATEX wrong = pcm(2, 44100, 16);
  wrong.nAvgBytesPerSec = 44100;  // disagrees with the block alignment
  EXPECT_EQ(query(wrong), WAVERR_BADFORMAT);
  // Starting again from a valid format keeps the tag as the only thing wrong.
  wrong = pcm(2, 44100, 16);
  wrong.wFormatTag = 2;
  EXPECT_EQ(query(wrong), WAVERR_BADFORMAT);
  EXPECT_EQ(waveInOpen(nullptr, 5, &cases[0].f, 0, 0, WAVE_FORMAT_QUERY), MMSYSERR_BADDEVICEID);
  EXPECT_EQ(waveInOpen(nullptr, WAVE_MAPPER, nullptr, 0, 0, WAVE_FORMAT_QUERY),
            MMSYSERR_INVALPARAM);
}

TEST_F(WaveInTest, DevicesFollowTheAudioSetting) {
  EXPECT_EQ(waveInGetNumDevs(), 1u);
  WAVEINCAPSA caps{};
  ASSERT_EQ(waveInGetDevCapsA(0, &caps, sizeof caps), MMSYSERR_NOERROR);
  EXPECT_STREQ(caps.szPname, "Tone Generator");
  EXPECT_TRUE(caps.dwFormats & WAVE_FORMAT_4S16);
  EXPECT_TRUE(caps.dwFormats & WAVE_FORMAT_1M08);
  w32::machine::set_setting("machine", "audio", "none");
  EXPECT_EQ(waveInGetNumDevs(), 0u);
  // The missing input is reported before the device number is looked at, so even device 0 gives
  // MMSYSERR_NODRIVER.
  EXPECT_EQ(waveInGetDevCapsA(0, &caps, sizeof caps), MMSYSERR_NODRIVER);
  WAVEFORMATEX f = pcm(2, 44100, 16);
  EXPECT_NE(query(f), MMSYSERR_NOERROR);
  HWAVEIN h = nullptr;
  EXPECT_NE(waveInOpen(&h, WAVE_MAPPER, &f, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
}

// What the callback saw, shared between it and the test; mu guards the list because buffers can
// come back while the test is polling count.
struct Done {
  std::mutex mu;
  std::vector<WAVEHDR*> order;
  int opens = 0, closes = 0;
  size_t count() {
    std::lock_guard<std::mutex> g(mu);
    return order.size();
  }
};

void CALLBACK on_wave(HWAVEIN, UINT msg, DWORD_PTR instance, DWORD_PTR p1, DWORD_PTR) {
  // The instance value is the address of the Done given to waveInOpen, so that object must outlive
  // the open device.
  auto* d = reinterpret_cast<Done*>(instance);
  std::lock_guard<std::mutex> g(d->mu);
  if (msg == WIM_OPEN) d->opens++;
  if (msg == WIM_CLOSE) d->closes++;
  if (msg == WIM_DATA) d->order.push_back(reinterpret_cast<WAVEHDR*>(p1));
}

TEST_F(WaveInTest, RecordsTheToneIntoBuffersInOrder) {
  WAVEFORMATEX f = pcm(2, 44100, 16);
  Done done;
  HWAVEIN in = nullptr;
  ASSERT_EQ(waveInOpen(&in, WAVE_MAPPER, &f, reinterpret_cast<DWORD_PTR>(on_wave),
                       reinterpret_cast<DWORD_PTR>(&done), CALLBACK_FUNCTION),
            MMSYSERR_NOERROR);
  EXPECT_EQ(done.opens, 1);
  std::vector<std::vector<char>> data(3, std::vector<char>(17640));  // 100 ms each
  std::vector<WAVEHDR> hdr(3);
  WAVEHDR unprepared{};
  unprepared.lpData = data[0].data();
  unprepared.dwBufferLength = 4;
  EXPECT_EQ(waveInAddBuffer(in, &unprepared, sizeof unprepared), WAVERR_UNPREPARED);
  for (int i = 0; i < 3; ++i) {
    hdr[i].lpData = data[i].data();
    hdr[i].dwBufferLength = 17640;
    ASSERT_EQ(waveInPrepareHeader(in, &hdr[i], sizeof(WAVEHDR)), MMSYSERR_NOERROR);
    ASSERT_EQ(waveInAddBuffer(in, &hdr[i], sizeof(WAVEHDR)), MMSYSERR_NOERROR);
  }
  EXPECT_EQ(waveInUnprepareHeader(in, &hdr[0], sizeof(WAVEHDR)), WAVERR_STILLPLAYING);
  EXPECT_EQ(waveInClose(in), WAVERR_STILLPLAYING);
  ASSERT_EQ(waveInStart(in), MMSYSERR_NOERROR);
  // 250 ms pass: two buffers full and the third half filled when the reset comes below.
  w32::clock::advance(250);
  ASSERT_TRUE(recorded_at_least(in, 44100) && wait_for_real([&] { return done.count() >= 2; }));
  EXPECT_EQ(hdr[0].dwBytesRecorded, 17640u);
  EXPECT_EQ(hdr[1].dwBytesRecorded, 17640u);
  ASSERT_GE(done.order.size(), 2u);
  EXPECT_EQ(done.order[0], &hdr[0]);
  EXPECT_EQ(done.order[1], &hdr[1]);
  // The samples go on across buffers: sample 4410 is the first of the second buffer.
  auto sample = [](int n) {
    return static_cast<int16_t>(std::lround(16384 * std::sin(2 * M_PI * 1000 * n / 44100.0)));
  };
  const auto* a = reinterpret_cast<const int16_t*>(hdr[0].lpData);
  const auto* b = reinterpret_cast<const int16_t*>(hdr[1].lpData);
  EXPECT_EQ(a[2 * 7], sample(7));
  EXPECT_EQ(a[2 * 7 + 1], sample(7));
  EXPECT_EQ(b[2 * 3], sample(4410 + 3));
  MMTIME t{};
  t.wType = TIME_BYTES;
  ASSERT_EQ(waveInGetPosition(in, &t, sizeof t), MMSYSERR_NOERROR);
  EXPECT_GE(t.u.cb, 2 * 17640u);
  // A reset hands back the buffer still being filled, with what it holds, after the others.
  ASSERT_FALSE(hdr[2].dwFlags & WHDR_DONE);
  EXPECT_TRUE(hdr[2].dwFlags & WHDR_INQUEUE);
  EXPECT_EQ(done.count(), 2u);
  ASSERT_EQ(waveInReset(in), MMSYSERR_NOERROR);
  EXPECT_TRUE(hdr[2].dwFlags & WHDR_DONE);
  EXPECT_FALSE(hdr[2].dwFlags & WHDR_INQUEUE);
  EXPECT_EQ(hdr[2].dwBytesRecorded, 8820u);
  ASSERT_EQ(done.count(), 3u);
  EXPECT_EQ(done.order[2], &hdr[2]);
  EXPECT_EQ(reinterpret_cast<const int16_t*>(hdr[2].lpData)[2 * 5], sample(2 * 4410 + 5));
  for (auto& h : hdr) EXPECT_EQ(waveInUnprepareHeader(in, &h, sizeof h), MMSYSERR_NOERROR);
  ASSERT_EQ(waveInClose(in), MMSYSERR_NOERROR);
  EXPECT_EQ(done.closes, 1);
  EXPECT_EQ(waveInClose(in), MMSYSERR_INVALHANDLE);
}

TEST_F(WaveInTest, StopReturnsAPartlyFilledBufferAndEventsSignal) {
  WAVEFORMATEX f = pcm(1, 8000, 8);
  // An auto-reset event that starts unsignalled.
  HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  HWAVEIN in = nullptr;
  ASSERT_EQ(waveInOpen(&in, 0, &f, reinterpret_cast<DWORD_PTR>(event), 0, CALLBACK_EVENT),
            MMSYSERR_NOERROR);
  std::vector<char> data(8000);  // one second
  WAVEHDR h{};
  h.lpData = data.data();
  h.dwBufferLength = 8000;
  waveInPrepareHeader(in, &h, sizeof h);
  waveInAddBuffer(in, &h, sizeof h);
  waveInStart(in);
  // 300 ms pass; the recorder catches up with the clock and no further.
  w32::clock::advance(300);
  auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  MMTIME t{};
  // The clock stands still here, so the position can rise to 2400 bytes, 300 ms at 8000 bytes a
  // second, and then stays there.
  do {
    std::this_thread::yield();
    // Set on every round, because the call may change the type to one it supports.
    t.wType = TIME_BYTES;
    waveInGetPosition(in, &t, sizeof t);
  } while (t.u.cb < 2400 && std::chrono::steady_clock::now() < give_up);
  ASSERT_EQ(waveInStop(in), MMSYSERR_NOERROR);
  EXPECT_TRUE(h.dwFlags & WHDR_DONE);
  EXPECT_EQ(h.dwBytesRecorded, 2400u);
  // A zero timeout means the signal must already be there when waveInStop has returned.
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
  // 8-bit samples are unsigned, with silence at 128.
  EXPECT_EQ(static_cast<uint8_t>(data[0]), 128);  // the sine starts at zero
  waveInUnprepareHeader(in, &h, sizeof h);
  EXPECT_EQ(waveInClose(in), MMSYSERR_NOERROR);
  CloseHandle(event);
}

}  // namespace
