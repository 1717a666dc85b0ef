/*
 * Outside programs as the tests' readers of what the platform wrote (ffprobe, ffmpeg, a MIME
 * parser, sha256sum): a command line run through the shell and what it printed.
 */
#ifndef W32TEST_COMMAND_OUTPUT_H
#define W32TEST_COMMAND_OUTPUT_H

#include <filesystem>
#include <string>

namespace w32test {

// The standard output of a shell command line (empty when it could not be started).
std::string command_output(const std::string& command);
// The SHA-256 of a host file, in hex, as sha256sum prints it.
std::string sha256_of(const std::filesystem::path& file);

}  // namespace w32test

#endif
