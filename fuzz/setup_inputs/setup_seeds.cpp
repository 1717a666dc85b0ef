/*
 * Writes the seed corpora of the installer's input fuzz targets: driver INFs and ini files as
 * the installer meets them, SZDD files (literal-only, with back references, and cut off), and a
 * file carrying a version block.
 */
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <w32/winver.h>

namespace {

void write(const std::filesystem::path& file, const std::string& bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

// An SZDD file: header, then LZSS blocks of a flag byte (1 = literal) and their items.
std::string szdd(const std::string& body, bool with_reference) {
  std::string out("SZDD\x88\xf0\x27\x33", 8);
  out += 'A';
  out += 'E';
  uint32_t length = static_cast<uint32_t>(body.size() + (with_reference ? 8 : 0));
  for (int i = 0; i < 4; ++i) out += static_cast<char>(length >> (8 * i));
  for (size_t i = 0; i < body.size(); i += 8) {
    std::string chunk = body.substr(i, 8);
    out += static_cast<char>((1u << chunk.size()) - 1);
    out += chunk;
  }
  if (with_reference) {
    // One match of 8 bytes at window position 0xFF0 (where the stream's first byte lands).
    out += '\0';
    out += static_cast<char>(0xF0);
    out += static_cast<char>(0xF0 | (8 - 3));
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const std::filesystem::path inf = argv[1], szdd_dir = argv[2];
  write(inf / "oem3.inf",
        "[Version]\r\nSignature=\"$CHICAGO$\"\r\nSoftware=1.0.0\r\n\r\n[Strings]\r\n"
        "TwainDsName=\"Skivra-USB 300\"\r\n511plus=\"OmniVision\\Dual Mode USB Camera Plus\"\r\n");
  write(inf / "kestrane.ini", "[DestPath]\r\nDestPath=C:\\Skivra-USB 300\r\n");
  write(inf / "control.ini",
        "; comment\r\n[don't load]\r\nsticpl.cpl=no\r\nother=1\r\n[x\r\n=\r\n");
  write(szdd_dir / "plain.ex_", szdd("Skivra-USB 300 camera program", false));
  write(szdd_dir / "ref.ex_", szdd("ABCDEFGH", true));
  // A medium cut off in its stream and one cut off in its header.
  const std::string whole = szdd("Skivra-USB 300 camera program, cut off on a damaged disk", false);
  write(szdd_dir / "cut.ex_", whole.substr(0, whole.size() / 2));
  write(szdd_dir / "cut_header.ex_", whole.substr(0, 6));
  w32::version::Description d;
  d.strings = {{"FileDescription", "Skivra-USB 300"}, {"CompanyName", "Corvane Inc."}};
  auto block = w32::version::build_block(d);
  write(szdd_dir / "version.exe",
        "MZ" + std::string(reinterpret_cast<const char*>(block.data()), block.size()));
  return 0;
}
