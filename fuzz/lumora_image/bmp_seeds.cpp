/*
 * Writes the seed corpus of the BMP fuzz targets into the folder named on the command line:
 * small, valid BMP files of every bit count in both header forms, with and without colour
 * tables, odd widths that need row padding, bit-field masks and a top-down picture, so that the
 * fuzzer starts from every path a real file can take.
 */
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bmp_builder.h"

using namespace lumora::image::testing;

namespace {

uint32_t pattern(int x, int y) {
  return static_cast<uint32_t>(x * 0x2F1 + y * 0x10307);
}

void write(const std::filesystem::path& folder, const std::string& name, const std::string& dib) {
  std::ofstream(folder / (name + ".bmp"), std::ios::binary) << bmp_file(dib);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s folder\n", argv[0]);
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);

  for (int bits : {1, 4, 8, 16, 24, 32}) {
    write(folder, "windows_" + std::to_string(bits), simple_dib(5, 3, bits, pattern));
    write(folder, "windows_" + std::to_string(bits) + "_even", simple_dib(8, 2, bits, pattern));
  }

  InfoHeader used;
  used.width = 3;
  used.height = 2;
  used.bits = 8;
  used.colours_used = 20;
  write(folder, "windows_8_used20",
        used.bytes() +
            colour_table(
                [](int i) {
                  return Rgb{uint8_t(i * 12), 0, 0};
                },
                20) +
            pixel_rows(3, 2, 8, [](int x, int y) { return x + y; }));

  InfoHeader fields;
  fields.width = 3;
  fields.height = 2;
  fields.bits = 16;
  fields.compression = 3;  // bit fields, 5-6-5
  std::string masks;
  put32(masks, 0xF800);
  put32(masks, 0x07E0);
  put32(masks, 0x001F);
  write(folder, "windows_16_bitfields", fields.bytes() + masks + pixel_rows(3, 2, 16, pattern));

  InfoHeader top_down;
  top_down.width = 2;
  top_down.height = -2;
  write(folder, "windows_24_top_down", top_down.bytes() + pixel_rows(2, 2, 24, pattern));

  for (int bits : {1, 4, 8, 24}) {
    const int n = bits <= 8 ? 1 << bits : 0;
    write(folder, "core_" + std::to_string(bits),
          core_header(5, 3, static_cast<uint16_t>(bits)) +
              colour_table(
                  [](int i) {
                    return Rgb{0, uint8_t(i), uint8_t(255 - i)};
                  },
                  n, true) +
              pixel_rows(5, 3, bits, pattern));
  }
  return 0;
}
