/*
 * Reading our streams back with FFmpeg's command-line tools: ffprobe for what a file claims to
 * be, ffmpeg for whether every byte of it decodes. The tests judge our output by these real
 * clients rather than by our own parsers.
 */
#ifndef MEDIAPROBE_MEDIAPROBE_H
#define MEDIAPROBE_MEDIAPROBE_H

#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace mediaprobe {

struct RunResult {
  int status = -1;  // the exit status, -1 when the command could not run
  std::string out;  // standard output (and standard error, when the command merges it)
};

inline RunResult run(const std::string& command) {
  RunResult r;
  FILE* p = popen(command.c_str(), "r");
  if (p == nullptr) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

inline std::string quoted(const std::filesystem::path& p) {
  return "'" + p.string() + "'";
}

// key=value lines of ffprobe for one section, e.g. section "format" or "stream" with
// select "v:0". Empty when ffprobe fails.
inline std::map<std::string, std::string> probe(const std::filesystem::path& file,
                                                const std::string& section,
                                                const std::string& select = "",
                                                const std::string& input_format = "") {
  std::string cmd = std::string(MEDIAPROBE_FFPROBE) + " -v error";
  if (!input_format.empty()) cmd += " -f " + input_format;
  if (!select.empty()) cmd += " -select_streams " + select;
  cmd += " -show_" + section + " -of default=nw=1 " + quoted(file) + " 2>/dev/null";
  RunResult r = run(cmd);
  std::map<std::string, std::string> kv;
  if (r.status != 0) return kv;
  std::istringstream in(r.out);
  std::string line;
  while (std::getline(in, line)) {
    auto eq = line.find('=');
    if (eq != std::string::npos) kv.emplace(line.substr(0, eq), line.substr(eq + 1));
  }
  return kv;
}

// The number of streams ffprobe finds, by codec type ("video", "audio").
inline int count_streams(const std::filesystem::path& file, const std::string& codec_type) {
  RunResult r =
      run(std::string(MEDIAPROBE_FFPROBE) +
          " -v error -show_entries stream=codec_type -of csv=p=0 " + quoted(file) + " 2>/dev/null");
  int n = 0;
  std::istringstream in(r.out);
  std::string line;
  while (std::getline(in, line))
    if (line == codec_type) ++n;
  return n;
}

// Packets of one stream as ffprobe reads them: their pts (seconds) in file order.
inline std::vector<double> packet_times(const std::filesystem::path& file,
                                        const std::string& select,
                                        const std::string& input_format = "") {
  std::string cmd = std::string(MEDIAPROBE_FFPROBE) + " -v error";
  if (!input_format.empty()) cmd += " -f " + input_format;
  cmd += " -select_streams " + select + " -show_entries packet=pts_time -of csv=p=0 " +
         quoted(file) + " 2>/dev/null";
  RunResult r = run(cmd);
  std::vector<double> times;
  std::istringstream in(r.out);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line != "N/A") times.push_back(std::stod(line));
  }
  return times;
}

// The decoded pictures' types in display order, one letter each ("IPPB...").
inline std::string picture_types(const std::filesystem::path& file) {
  RunResult r = run(std::string(MEDIAPROBE_FFPROBE) +
                    " -v error -select_streams v:0 -show_entries frame=pict_type -of csv=p=0 " +
                    quoted(file) + " 2>/dev/null");
  std::string types;
  for (char c : r.out)
    if (c >= 'A' && c <= 'Z') types += c;
  return types;
}

struct Decoded {
  bool ok = false;     // ffmpeg ran to the end and reported no error
  std::string errors;  // what ffmpeg printed at error level
  long video_frames = 0;
  long audio_frames = 0;
};

// Decodes every stream of the file completely, failing on the first damaged byte.
inline Decoded decode(const std::filesystem::path& file, const std::string& input_format = "") {
  Decoded d;
  std::string cmd = std::string(MEDIAPROBE_FFMPEG) + " -nostdin -v error -xerror";
  if (!input_format.empty()) cmd += " -f " + input_format;
  cmd += " -i " + quoted(file) + " -f null - 2>&1";
  RunResult r = run(cmd);
  d.errors = r.out;
  d.ok = r.status == 0 && r.out.empty();
  // Frame counts from a second, quiet pass that reports them.
  RunResult c =
      run(std::string(MEDIAPROBE_FFPROBE) +
          " -v error -count_frames -show_entries stream=codec_type,nb_read_frames"
          " -of csv=p=0 " +
          (input_format.empty() ? "" : "-f " + input_format + " ") + quoted(file) + " 2>/dev/null");
  std::istringstream in(c.out);
  std::string line;
  while (std::getline(in, line)) {
    auto comma = line.find(',');
    if (comma == std::string::npos) continue;
    std::string type = line.substr(0, comma);
    long n = std::atol(line.c_str() + comma + 1);
    if (type == "video") d.video_frames += n;
    if (type == "audio") d.audio_frames += n;
  }
  return d;
}

}  // namespace mediaprobe

#endif
