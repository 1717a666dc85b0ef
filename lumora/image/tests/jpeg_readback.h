/*
 * Reading a JPEG file back with libjpeg, as any viewer of the saved pictures would: the markers
 * and parameters the file carries and its decoded RGB pixels.
 */
#ifndef LUMORA_IMAGE_TESTS_JPEG_READBACK_H
#define LUMORA_IMAGE_TESTS_JPEG_READBACK_H

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace lumora::image::testing {

struct DecodedJpeg {
  int width = 0, height = 0, components = 0;
  bool jfif = false;
  int density_unit = -1, x_density = 0, y_density = 0;
  bool progressive = false, arithmetic = false;
  std::array<int, 3> h_sampling{}, v_sampling{};
  int colour_space = 0;                                // J_COLOR_SPACE of the file
  std::vector<std::array<uint16_t, 64>> quant_tables;  // natural order, as present
  std::vector<uint8_t> rgb;                            // top-down, width x 3 per row

  std::array<int, 3> pixel(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * width + x) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

// False (with libjpeg's message in error) when the file is missing or not a readable JPEG.
bool read_jpeg(const std::filesystem::path& file, DecodedJpeg& out, std::string* error = nullptr);

// The quantisation tables libjpeg builds for a 3-component RGB picture with its defaults and
// jpeg_set_quality(quality, force_baseline).
std::vector<std::array<uint16_t, 64>> reference_quant_tables(int quality, bool force_baseline);

}  // namespace lumora::image::testing

#endif
