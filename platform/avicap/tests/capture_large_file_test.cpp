/*
 * A capture past the 1 GiB that a plain AVI file holds: the file goes on as an OpenDML (AVI
 * 2.0) file with further RIFF parts and their indexes, and ffprobe reads every frame to the
 * end. The source is a camera of the test's own that hands out one 1280 x 720 picture in 24-bit
 * RGB at no cost, under the virtual clock: the capture runs as fast as the disk takes it.
 */
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

#include "avicap/driver.h"
#include "capture_fixture.h"
#include "w32/kernel.h"

using namespace avicap_test;

namespace {

std::atomic<bool> g_ended{false};
LRESULT CALLBACK on_status(HWND, int id, LPCSTR) {
  if (id == IDS_CAP_END) g_ended = true;
  return TRUE;
}

class StillCamera final : public w32::avicap::Device {
 public:
  StillCamera() {
    auto f = std::make_shared<w32::avicap::Frame>();
    f->format = format_;
    f->data.resize(w32::avicap::image_size(format_));
    for (size_t i = 0; i < f->data.size(); ++i) f->data[i] = static_cast<uint8_t>(i / 7);
    picture_ = f;
  }
  std::string name() const override { return "Still"; }
  std::vector<w32::avicap::FrameSize> sizes() const override { return {{1280, 720}}; }
  bool supports(const w32::avicap::VideoFormat& f) const override { return f == format_; }
  w32::avicap::VideoFormat format() const override { return format_; }
  bool set_format(const w32::avicap::VideoFormat& f) override { return f == format_; }
  std::shared_ptr<const w32::avicap::Frame> frame(uint64_t, uint32_t) override { return picture_; }
  std::vector<w32::avicap::Control> controls() override { return {}; }
  bool set_control(uint32_t, int32_t) override { return false; }

 private:
  w32::avicap::VideoFormat format_{1280, 720, BI_RGB, 24};
  std::shared_ptr<const w32::avicap::Frame> picture_;
};

// How often a four-byte tag appears in the file (read in blocks, the file being large).
size_t count_tag(const std::filesystem::path& p, const std::string& tag) {
  std::ifstream in(p, std::ios::binary);
  std::string block(1 << 20, '\0'), carry;
  size_t n = 0;
  while (in) {
    in.read(block.data(), static_cast<std::streamsize>(block.size()));
    std::string s = carry + block.substr(0, static_cast<size_t>(in.gcount()));
    for (size_t at = s.find(tag); at != std::string::npos; at = s.find(tag, at + 1))
      if (at + tag.size() > carry.size()) ++n;
    carry = s.size() >= 3 ? s.substr(s.size() - 3) : s;
  }
  return n;
}

TEST_F(CaptureTest, ACapturePastOneGibibyteStaysOneFileReadToItsEnd) {
  w32::avicap::set_device_factory([] { return std::make_unique<StillCamera>(); });
  struct Restore {
    ~Restore() { w32::avicap::set_device_factory(nullptr); }
  } restore;
  HWND w = make_capture();
  ASSERT_TRUE(set_format(1280, 720, BI_RGB, 24));
  CAPTUREPARMS p{};
  capCaptureGetSetup(w, &p, sizeof p);
  p.dwRequestMicroSecPerFrame = 33333;
  p.fCaptureAudio = FALSE;
  p.fLimitEnabled = TRUE;
  p.wTimeLimit = 14;  // 421 frames of 2.76 MB: 1.16 GB
  p.fYield = TRUE;
  ASSERT_TRUE(capCaptureSetSetup(w, &p, sizeof p));
  ASSERT_TRUE(capFileSetCaptureFile(w, "C:\\Long.AVI"));
  g_ended = false;
  capSetCallbackOnStatus(w, on_status);
  ASSERT_TRUE(capCaptureSequence(w));
  ASSERT_TRUE(run_until([] { return g_ended.load(); }, 40));
  CAPSTATUS st{};
  capGetStatus(w, &st, sizeof st);
  EXPECT_EQ(st.dwCurrentVideoFrame, 421u);

  const auto file = machine_.host("C:\\Long.AVI");
  EXPECT_GT(std::filesystem::file_size(file), uint64_t(1) << 30);
  // A second RIFF part and the OpenDML indexes that reach into it.
  EXPECT_EQ(count_tag(file, "AVIX"), 1u);
  EXPECT_GE(count_tag(file, "indx"), 1u);
  EXPECT_GE(count_tag(file, "odml"), 1u);
  std::string probe = run(std::string(FFPROBE_PATH) +
                          " -v error -count_packets -show_entries stream=nb_read_packets,width "
                          "-show_entries format=duration -of default=noprint_wrappers=1 '" +
                          file.string() + "'");
  EXPECT_NE(probe.find("width=1280\nnb_read_packets=421\n"), std::string::npos) << probe;
  // The last frame decodes: seeking to it reads the index of the second part.
  std::string last = run(std::string(FFMPEG_PATH) + " -v error -ss 13.9 -i '" + file.string() +
                         "' -frames:v 1 -f rawvideo -pix_fmt bgr24 - | wc -c");
  EXPECT_EQ(std::stoul(last), 1280u * 720 * 3);
}

}  // namespace
