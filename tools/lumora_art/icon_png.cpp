/*
 * lumora_icons: the program's icon for the desktop's icon theme, drawn at build time from the
 * same picture as the icon resource, at each size the hicolor theme lists, as PNG files with
 * the drawing's transparent colour made transparent.
 *
 *   lumora_icons THEME_FOLDER NAME    writes THEME_FOLDER/NxN/apps/NAME.png
 */
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "toolbar_images.h"

namespace {

// Writes the canvas as 8-bit RGBA, one row at a time; false when the file cannot be opened,
// written or closed.
bool write_png(const std::filesystem::path& file, const lumora_art::Canvas& c) {
  FILE* f = std::fopen(file.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // With no error handler given, libpng reports a failure by jumping back to this setjmp, which
  // then returns nonzero. The test of info comes first, because png_jmpbuf needs a valid png.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, static_cast<png_uint_32>(c.width()), static_cast<png_uint_32>(c.height()),
               8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // Four bytes a pixel; the one buffer is refilled for every row.
  std::vector<png_byte> row(static_cast<size_t>(c.width()) * 4);
  for (int y = 0; y < c.height(); ++y) {
    for (int x = 0; x < c.width(); ++x) {
      const uint8_t index = c.at(x, y);
      const uint32_t rgb = lumora_art::kPalette[index];
      png_byte* p = &row[static_cast<size_t>(x) * 4];
      // Transparent pixels are written as 0, 0, 0, 0, so no magenta is left in their colour bytes.
      const bool clear = index == lumora_art::kMagenta;
      // The palette holds 0x00RRGGBB, and the casts keep the low byte: 0x00123456 gives 0x12,
      // 0x34, 0x56.
      p[0] = clear ? 0 : static_cast<png_byte>(rgb >> 16);
      p[1] = clear ? 0 : static_cast<png_byte>(rgb >> 8);
      p[2] = clear ? 0 : static_cast<png_byte>(rgb);
      p[3] = clear ? 0 : 255;
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Closing flushes what is still buffered, so a full disk may show only here.
  return std::fclose(f) == 0;
}

}  // namespace

// Exits with 2 for wrong arguments and 1 at the first file that fails; sizes written before it
// stay in place.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: lumora_icons THEME_FOLDER NAME\n");
    return 2;
  }
  for (int size : {16, 24, 32, 48, 64, 128, 256}) {
    const std::string side = std::to_string(size);
    const std::filesystem::path folder =
        std::filesystem::path(argv[1]) / (side + "x" + side) / "apps";
    std::error_code ec;
    // The error is not looked at, since a missing folder makes write_png fail to open its file.
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path file = folder / (std::string(argv[2]) + ".png");
    if (!write_png(file, lumora_art::draw_program_icon(size))) {
      std::fprintf(stderr, "lumora_icons: cannot write %s\n", file.c_str());
      return 1;
    }
  }
  return 0;
}
