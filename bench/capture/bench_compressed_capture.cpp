/*
 * What a compressed capture costs, side by side with FFmpeg doing the same work, on the real
 * clock, in CPU milliseconds per second of capture and the frames the capture dropped:
 *
 *  - 1280 x 720 at 30 fps from an MJPEG camera (the scripted fake camera of the test tree,
 *    behind the V4L2 camera) written as MJPG without decoding, against ffmpeg copying the same
 *    camera JPEGs (as an MJPEG file read at real-time pace, ffmpeg not reaching an in-process
 *    fake) into an AVI with -c:v copy;
 *  - 640 x 480 at 30 fps from the test camera's raw frames compressed as MJPG and as MPEG-4
 *    (XVID) at the default quality (fixed quantiser 9, a key frame a second), against
 *    ffmpeg -re encoding the same frames (a full-frames capture of the same camera) with the
 *    same settings. The capture's figure includes its source (the test camera drawing its
 *    picture), which ffmpeg reads ready-made; that share is printed beside it.
 *
 *   bench_compressed_capture [seconds (60)] [work folder] [camera | raw (both)]
 */
#include <linux/videodev2.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "../common/cpu_time.h"
#include "timed_capture.h"
#include "fakecam/fake_camera.h"
#include "w32/avicap.h"
#include "w32/machine.h"
#include "w32/wm.h"

namespace {

namespace fs = std::filesystem;
using bench::children_cpu_ms;
using bench::cpu_ms;

using Result = bench::CaptureResult;

constexpr DWORD kFullFrames = 0;

// ffmpeg's CPU per second of the capture's length for a command line.
double ffmpeg_cpu_per_s(const std::string& args, int seconds) {
  const double before = children_cpu_ms();
  int status = std::system(("ffmpeg -v error -y " + args).c_str());
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    std::printf("ffmpeg failed: %s\n", args.c_str());
  return (children_cpu_ms() - before) / seconds;
}

std::string q(const fs::path& p) {
  return "'" + p.string() + "'";
}

void line(const char* what, const Result& r) {
  std::printf("  %-34s %7.1f CPU ms per s, %lu frames, %lu dropped\n", what, r.cpu_per_s,
              static_cast<unsigned long>(r.frames), static_cast<unsigned long>(r.dropped));
}

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
  const fs::path work =
      argc > 2 ? fs::path(argv[2]) : fs::temp_directory_path() / "bench_compressed_capture";
  fs::remove_all(work);
  fs::create_directories(work);
  w32::machine::reopen(work / "machine");
  w32::machine::set_setting("machine", "audio", "none");
  const fs::path drive = work / "machine" / "drive_c";
  const std::string only = argc > 3 ? argv[3] : "";

  HWND host = bench::make_capture_host();

  // ---- 1280 x 720 from an MJPEG camera ----
  if (only.empty() || only == "camera") {
    fakecam::ScopedDirectory dev;
    auto camera = fakecam::make_camera({{V4L2_PIX_FMT_MJPEG, {{1280, 720}, {640, 480}}}});
    camera->jpeg_without_huffman = true;
    dev->plug("/dev/video0", camera);
    w32::machine::set_setting("machine", "capture", "/dev/video0");
    std::printf("1280 x 720 at 30 fps from an MJPEG camera, written as MJPG, %d s\n", seconds);
    const Result ours = bench::timed_capture(
        host, {seconds, 1280, 720, mmioFOURCC('M', 'J', 'P', 'G'), false, "C:\\camera.avi"});
    // The camera's JPEGs as a file, read by ffmpeg at the camera's pace.
    const auto& jpeg = fakecam::jpeg_picture(1280, 720, false);
    {
      std::ofstream out(work / "camera.mjpeg", std::ios::binary);
      for (int i = 0; i < seconds * 30; ++i)
        out.write(reinterpret_cast<const char*>(jpeg.data()),
                  static_cast<std::streamsize>(jpeg.size()));
    }
    const double theirs =
        ffmpeg_cpu_per_s("-re -f mjpeg -framerate 30 -i " + q(work / "camera.mjpeg") +
                             " -c:v copy " + q(work / "ffmpeg_copy.avi"),
                         seconds);
    line("lumora MJPG straight from camera", ours);
    std::printf("  %-34s %7.1f CPU ms per s\n", "ffmpeg -re -c:v copy", theirs);
    std::printf("  ratio lumora / ffmpeg              %7.2f\n", ours.cpu_per_s / theirs);
  }

  // ---- 640 x 480 from raw frames ----
  if (!only.empty() && only != "raw") {
    DestroyWindow(host);
    fs::remove_all(work);
    return 0;
  }
  w32::machine::set_setting("machine", "capture", "testcam");
  std::printf("640 x 480 at 30 fps from raw frames of the test camera, %d s\n", seconds);
  const Result source =
      bench::timed_capture(host, {seconds, 640, 480, kFullFrames, false, nullptr});
  const Result raw =
      bench::timed_capture(host, {seconds, 640, 480, kFullFrames, false, "C:\\raw.avi"});
  const Result mjpg = bench::timed_capture(
      host, {seconds, 640, 480, mmioFOURCC('M', 'J', 'P', 'G'), false, "C:\\mjpg.avi"});
  const Result xvid = bench::timed_capture(
      host, {seconds, 640, 480, mmioFOURCC('X', 'V', 'I', 'D'), false, "C:\\xvid.avi"});
  const std::string in = "-re -i " + q(drive / "raw.avi") + " ";
  const double ff_mjpg = ffmpeg_cpu_per_s(
      in + "-c:v mjpeg -pix_fmt yuvj420p -q:v 9 " + q(work / "ffmpeg_mjpg.avi"), seconds);
  const double ff_xvid = ffmpeg_cpu_per_s(
      in + "-c:v mpeg4 -q:v 9 -g 30 -bf 0 -vtag XVID " + q(work / "ffmpeg_xvid.avi"), seconds);
  line("test camera alone (no file)", source);
  line("lumora full frames", raw);
  line("lumora MJPG", mjpg);
  line("lumora XVID", xvid);
  std::printf("  %-34s %7.1f CPU ms per s\n", "ffmpeg -re mjpeg -q:v 9", ff_mjpg);
  std::printf("  %-34s %7.1f CPU ms per s\n", "ffmpeg -re mpeg4 -q:v 9 -g 30", ff_xvid);
  std::printf("  ratio MJPG lumora / ffmpeg         %7.2f (without the source: %.2f)\n",
              mjpg.cpu_per_s / ff_mjpg, (mjpg.cpu_per_s - source.cpu_per_s) / ff_mjpg);
  std::printf("  ratio XVID lumora / ffmpeg         %7.2f (without the source: %.2f)\n",
              xvid.cpu_per_s / ff_xvid, (xvid.cpu_per_s - source.cpu_per_s) / ff_xvid);
  DestroyWindow(host);
  fs::remove_all(work);
  return 0;
}
