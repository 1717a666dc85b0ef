/*
 * Builds a help file from its sources: the header, each language's topics in the order given,
 * and every picture the topics show, read from a folder of PNG files and embedded in base64.
 * The result is read back with the viewer's own reader and refused (no file written, exit 1)
 * when it does not parse or a link or picture leads nowhere, so a broken guide fails the build.
 *
 *   help_pack OUT.HLP "Title" PICTURE_FOLDER SOURCE...
 */
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

#include "user/help/help_file.h"

namespace {

std::string read_file(const std::filesystem::path& p, bool& ok) {
  std::ifstream in(p, std::ios::binary);
  ok = static_cast<bool>(in);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::cerr << "usage: help_pack OUT.HLP TITLE PICTURE_FOLDER SOURCE...\n";
    return 2;
  }
  const std::filesystem::path out_path = argv[1], pictures = argv[3];
  std::string text = "%help 1\n%title " + std::string(argv[2]) + "\n";
  std::set<std::string> wanted;
  for (int i = 4; i < argc; ++i) {
    bool ok = false;
    std::string source = read_file(argv[i], ok);
    if (!ok) {
      std::cerr << argv[i] << ": cannot be read\n";
      return 1;
    }
    std::istringstream lines(source);
    std::string line;
    while (std::getline(lines, line)) {
      if (line.size() > 3 && line.rfind("![", 0) == 0 && line.back() == ']')
        wanted.insert(line.substr(2, line.size() - 3));
    }
    text += source;
    if (!text.empty() && text.back() != '\n') text += '\n';
  }
  for (const std::string& name : wanted) {
    bool ok = false;
    std::string png = read_file(pictures / (name + ".png"), ok);
    if (!ok) {
      std::cerr << (pictures / (name + ".png")).string() << ": the picture is missing\n";
      return 1;
    }
    text += "%picture " + name + "\n" +
            w32::help::encode_base64(std::vector<uint8_t>(png.begin(), png.end())) + "%end\n";
  }
  w32::help::ParseError error;
  auto parsed = w32::help::parse_help(text, &error);
  if (!parsed) {
    std::cerr << out_path.string() << ":" << error.line << ": " << error.message << "\n";
    return 1;
  }
  const auto broken = w32::help::broken_links(*parsed);
  for (const std::string& b : broken) std::cerr << "broken link: " << b << "\n";
  if (!broken.empty()) return 1;
  std::ofstream out(out_path, std::ios::binary | std::ios::trunc);
  out << text;
  return out ? 0 : 1;
}
