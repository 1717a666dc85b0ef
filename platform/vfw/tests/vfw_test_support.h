/*
 * What the AVI library's tests share: a fresh machine, AVI files made by the test camera or
 * by ffmpeg, and ffprobe/ffmpeg to read back what the library wrote.
 */
#ifndef VFW_TESTS_VFW_TEST_SUPPORT_H
#define VFW_TESTS_VFW_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "w32/kernel.h"
#include "w32/vfw.h"
#include "w32test/command_output.h"
#include "w32test/fresh_machine.h"
#include "w32test/test_capture.h"

namespace vfw_test {

inline std::string run(const std::string& command) {
  return w32test::command_output(command);
}

inline std::string quoted(const std::filesystem::path& p) {
  return "'" + p.string() + "'";
}

// One line per stream: codec_type,codec_name,codec_tag_string,width,height,r_frame_rate.
inline std::string probe_streams(const std::filesystem::path& p) {
  return run(std::string(FFPROBE_PATH) +
             " -v error -show_entries stream=codec_type,codec_name,codec_tag_string,width,"
             "height,r_frame_rate,sample_rate,channels -of csv=p=0 " +
             quoted(p));
}

// The decoded sound of a file as raw bytes of its own sample format.
inline std::string audio_bytes(const std::filesystem::path& p) {
  return run(std::string(FFMPEG_PATH) + " -v error -i " + quoted(p) +
             " -map 0:a:0 -c:a copy -f data -");
}

class VfwTest : public w32test::MachineTest {
 protected:
  void SetUp() override {
    AVIFileInit();
    CreateDirectoryA("C:\\Video", nullptr);
  }
  void TearDown() override { AVIFileExit(); }

  // A test-camera capture at C:\Video\<name>.
  std::string capture(const std::string& name, bool audio = true, int seconds = 2) {
    std::string path = "C:\\Video\\" + name;
    w32test::CaptureRequest rq;
    rq.audio = audio;
    rq.seconds = seconds;
    EXPECT_TRUE(w32test::record_test_capture(path, rq));
    return path;
  }

  // A file made by ffmpeg from its test sources; args choose the codecs.
  std::string ffmpeg_file(const std::string& name, const std::string& codecs) {
    std::string path = "C:\\Video\\" + name;
    run(std::string(FFMPEG_PATH) +
        " -v error -y -f lavfi -i testsrc=size=320x240:rate=10 -f lavfi -i "
        "sine=frequency=440:sample_rate=22050 -t 1 " +
        codecs + " " + quoted(machine_.host(path)));
    return path;
  }
};

}  // namespace vfw_test

#endif
