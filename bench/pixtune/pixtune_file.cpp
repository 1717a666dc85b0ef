/*
 * ProcessBMP as a program of its own: reads a binary PPM, enhances it in full processing and
 * writes it back as PPM, so it can be timed process against process beside an image tool.
 *
 *   pixtune_file IN.ppm OUT.ppm
 */
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "pixtune/pixtune.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: pixtune_file IN.ppm OUT.ppm\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::string magic;
  int width = 0, height = 0, maxval = 0;
  in >> magic >> width >> height >> maxval;
  in.get();
  if (!in || magic != "P6" || width <= 0 || height <= 0 || maxval != 255) {
    std::fprintf(stderr, "pixtune_file: %s is not an 8-bit binary PPM\n", argv[1]);
    return 1;
  }
  const std::size_t stride = static_cast<std::size_t>(width) * 3;
  std::vector<std::uint8_t> rgb(stride * static_cast<std::size_t>(height));
  in.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
  if (!in) {
    std::fprintf(stderr, "pixtune_file: %s is cut short\n", argv[1]);
    return 1;
  }
  // The library takes a BMP's rows: bottom row first, blue-green-red.
  std::vector<std::uint8_t> bgr(rgb.size());
  for (int r = 0; r < height; ++r) {
    const std::uint8_t* from = rgb.data() + static_cast<std::size_t>(height - 1 - r) * stride;
    std::uint8_t* to = bgr.data() + static_cast<std::size_t>(r) * stride;
    for (int x = 0; x < width; ++x) {
      to[3 * x] = from[3 * x + 2];
      to[3 * x + 1] = from[3 * x + 1];
      to[3 * x + 2] = from[3 * x];
    }
  }
  if (ProcessBMP(bgr.data(), width, height, 0) != 1) {
    std::fprintf(stderr, "pixtune_file: no working memory for %d x %d\n", width, height);
    return 1;
  }
  for (int r = 0; r < height; ++r) {
    const std::uint8_t* from = bgr.data() + static_cast<std::size_t>(r) * stride;
    std::uint8_t* to = rgb.data() + static_cast<std::size_t>(height - 1 - r) * stride;
    for (int x = 0; x < width; ++x) {
      to[3 * x] = from[3 * x + 2];
      to[3 * x + 1] = from[3 * x + 1];
      to[3 * x + 2] = from[3 * x];
    }
  }
  std::ofstream out(argv[2], std::ios::binary);
  out << "P6\n" << width << ' ' << height << "\n255\n";
  out.write(reinterpret_cast<const char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
  out.close();
  if (!out) {
    std::fprintf(stderr, "pixtune_file: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
