/*
 * Without a sound card, ALSA's own complaints stay unprinted; the platform says once, in one
 * line, that there is no sound input.
 */
#include <gtest/gtest.h>

#include <string>

#include "w32/machine.h"
#include "w32/mmsystem.h"
#include "w32test/fresh_machine.h"

namespace {

using AlsaInputTest = w32test::MachineTest;

size_t count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST_F(AlsaInputTest, WithoutASoundCardThePlatformSaysSoOnceAndAlsaSaysNothing) {
  w32::machine::set_setting("machine", "audio", "auto");
  testing::internal::CaptureStderr();
  const UINT devices = waveInGetNumDevs();
  WAVEFORMATEX f{};
  f.wFormatTag = WAVE_FORMAT_PCM;
  f.nChannels = 2;
  f.nSamplesPerSec = 44100;
  f.wBitsPerSample = 16;
  f.nBlockAlign = 4;
  f.nAvgBytesPerSec = 44100 * 4;
  for (int i = 0; i < 3; ++i) waveInOpen(nullptr, WAVE_MAPPER, &f, 0, 0, WAVE_FORMAT_QUERY);
  const std::string said = testing::internal::GetCapturedStderr();
  if (devices > 0) GTEST_SKIP() << "this machine has a sound input";
  EXPECT_EQ(said.find("ALSA lib"), std::string::npos) << said;
  EXPECT_EQ(count(said, "no sound input"), 1u) << said;
}

}  // namespace
