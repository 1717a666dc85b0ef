/*
 * An ini file held as its lines, so that a rewrite changes only the entry written: comments,
 * blank lines, unknown lines and the order of everything else survive. Shared by machine.ini
 * and the profile-string functions. Section and key names compare case-insensitively, as the
 * platform's profile functions do.
 */
#ifndef W32_KERNEL_INI_DOCUMENT_H
#define W32_KERNEL_INI_DOCUMENT_H

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include "w32/test_seam.h"

namespace w32 {

class IniDocument {
 public:
  static IniDocument parse(std::string_view text);
  // An absent or unreadable file is an empty document.
  static IniDocument load(const std::filesystem::path& file);
  // The same, but a file that cannot be read (out of descriptors, a read error) is nullopt, so
  // a caller holding an earlier reading can keep it instead of taking the file for empty.
  static std::optional<IniDocument> try_load(const std::filesystem::path& file);

  std::optional<std::string> get(std::string_view section, std::string_view key) const;
  std::vector<std::string> sections() const;
  std::vector<std::string> keys(std::string_view section) const;
  bool has_section(std::string_view section) const;

  // Adds the section at the end when it is missing, the key at the end of its section.
  void set(std::string_view section, std::string_view key, std::string_view value);
  void remove_key(std::string_view section, std::string_view key);
  void remove_section(std::string_view section);

  // The platform's own ini files end their lines with CRLF; a host file such as machine.ini
  // with LF. Either reads back the same.
  enum class LineEnd { CrLf, Lf };
  std::string text(LineEnd end = LineEnd::CrLf) const;
  // Writes through a temporary file and a rename, so a reader never sees half a file.
  bool save(const std::filesystem::path& file, LineEnd end = LineEnd::CrLf) const;

 private:
  struct Line {
    std::string raw;
    std::string section;  // the section the line belongs to (for a header, its own name)
    bool is_header = false;
    std::string key;  // empty for headers, comments and other lines
    std::string value;
  };
  std::vector<Line> lines_;
  int find_key(std::string_view section, std::string_view key) const;
};

W32_TEST_SEAM bool iequals(std::string_view a, std::string_view b);
std::string trim(std::string_view s);

}  // namespace w32

#endif
