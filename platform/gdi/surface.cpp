/*
 * Surfaces and their PNG form: windows' and bitmaps' pixels saved for the headless host and
 * the tests, and read back by the tests.
 */
#include "gdi/surface.h"

#include <csetjmp>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "gdi/png_library.h"

namespace w32::gdi {

void Surface::resize(int w, int h, uint32_t fill) {
  width = std::max(w, 0);
  height = std::max(h, 0);
  pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), fill);
}

namespace {
struct FileCloser {
  void operator()(FILE* f) const {
    if (f) std::fclose(f);
  }
};
using File = std::unique_ptr<FILE, FileCloser>;
}  // namespace

bool write_png(const Surface& s, const std::filesystem::path& file) {
  if (s.width <= 0 || s.height <= 0) return false;
  const png::Library* lib = png::library();
  if (lib == nullptr) return false;
  File f(std::fopen(file.c_str(), "wb"));
  if (!f) return false;
  png_structp png = lib->png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = lib->png_create_info_struct(png);
  if (!info) {
    lib->png_destroy_write_struct(&png, nullptr);
    return false;
  }
  std::vector<uint8_t> row(static_cast<size_t>(s.width) * 3);
  if (setjmp(*lib->png_set_longjmp_fn(png, std::longjmp, sizeof(std::jmp_buf)))) {
    lib->png_destroy_write_struct(&png, &info);
    return false;
  }
  lib->png_init_io(png, f.get());
  lib->png_set_IHDR(png, info, static_cast<png_uint_32>(s.width),
                    static_cast<png_uint_32>(s.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                    PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  lib->png_write_info(png, info);
  for (int y = 0; y < s.height; ++y) {
    const uint32_t* src = s.row(y);
    for (int x = 0; x < s.width; ++x) {
      row[3 * x] = static_cast<uint8_t>(src[x] >> 16);
      row[3 * x + 1] = static_cast<uint8_t>(src[x] >> 8);
      row[3 * x + 2] = static_cast<uint8_t>(src[x]);
    }
    lib->png_write_row(png, row.data());
  }
  lib->png_write_end(png, nullptr);
  lib->png_destroy_write_struct(&png, &info);
  return std::fflush(f.get()) == 0;
}

namespace {

struct MemoryReader {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
};

void read_from_memory(png_structp png, png_bytep out, png_size_t n) {
  const png::Library& lib = *png::library();
  auto* r = static_cast<MemoryReader*>(lib.png_get_io_ptr(png));
  if (n > r->size - r->at) lib.png_error(png, "truncated");
  std::memcpy(out, r->data + r->at, n);
  r->at += n;
}

// Reads a PNG from a file or from memory (exactly one of the two) as 32-bit pixels. Pictures
// wider or taller than `max_side` are refused before anything is allocated for them.
bool decode_png(std::FILE* file, MemoryReader* memory, Surface& out, uint32_t max_side) {
  const png::Library* lib = png::library();
  if (lib == nullptr) return false;
  // A picture that is not a PNG is a failed read, not a line on the program's standard error.
  png_structp png = lib->png_create_read_struct(
      PNG_LIBPNG_VER_STRING, nullptr,
      [](png_structp p, png_const_charp) { png::library()->png_longjmp(p, 1); },
      [](png_structp, png_const_charp) {});
  if (!png) return false;
  png_infop info = lib->png_create_info_struct(png);
  if (!info) {
    lib->png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  // Everything that owns memory lives outside the jump: libpng leaves a failed read with a
  // longjmp, which runs no destructor of what was declared after the setjmp.
  std::vector<uint8_t> data;
  std::vector<png_bytep> rows;
  if (setjmp(*lib->png_set_longjmp_fn(png, std::longjmp, sizeof(std::jmp_buf)))) {
    lib->png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  if (file)
    lib->png_init_io(png, file);
  else
    lib->png_set_read_fn(png, memory, read_from_memory);
  lib->png_read_info(png, info);
  // Whatever the file holds, read it as 8-bit RGBA.
  lib->png_set_expand(png);
  lib->png_set_strip_16(png);
  lib->png_set_gray_to_rgb(png);
  lib->png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  lib->png_set_interlace_handling(png);
  lib->png_read_update_info(png, info);
  png_uint_32 w = lib->png_get_image_width(png, info), h = lib->png_get_image_height(png, info);
  if (w == 0 || h == 0 || w > max_side || h > max_side) {
    lib->png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  data.resize(static_cast<size_t>(w) * h * 4);
  rows.resize(h);
  for (png_uint_32 y = 0; y < h; ++y) rows[y] = data.data() + static_cast<size_t>(y) * w * 4;
  lib->png_read_image(png, rows.data());
  lib->png_read_end(png, nullptr);
  lib->png_destroy_read_struct(&png, &info, nullptr);
  out.resize(static_cast<int>(w), static_cast<int>(h));
  for (size_t i = 0; i < out.pixels.size(); ++i) {
    const uint8_t* p = data.data() + 4 * i;
    out.pixels[i] = (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
  }
  return true;
}

}  // namespace

bool read_png(const std::filesystem::path& file, Surface& out) {
  File f(std::fopen(file.c_str(), "rb"));
  if (!f) return false;
  return decode_png(f.get(), nullptr, out, 1u << 15);
}

bool read_png_bytes(const uint8_t* data, size_t size, Surface& out, uint32_t max_side) {
  MemoryReader reader{data, size};
  return decode_png(nullptr, &reader, out, max_side);
}

}  // namespace w32::gdi
