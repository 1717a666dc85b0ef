/*
 * Fuzz target: a help file as the viewer reads it, its links checked and every embedded
 * picture decoded as the viewer would before drawing it.
 */
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "gdi/surface.h"
#include "user/help/help_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto file =
      w32::help::parse_help(std::string_view(reinterpret_cast<const char*>(data), size), nullptr);
  if (!file) return 0;
  (void)w32::help::broken_links(*file);
  for (const auto& l : file->languages) (void)file->language_for(l.tag);
  for (const auto& [name, bytes] : file->pictures) {
    w32::gdi::Surface s;
    (void)w32::gdi::read_png_bytes(bytes.data(), bytes.size(), s, 4096);
  }
  return 0;
}
