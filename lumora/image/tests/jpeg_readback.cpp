/*
 * JPEG read-back through libjpeg; see jpeg_readback.h.
 */
#include "jpeg_readback.h"

#include <csetjmp>
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

namespace lumora::image::testing {

namespace {

// Decodes a JPEG file through libjpeg into a DecodedJpeg, and builds the library's own
// quantisation tables to compare with those a file carries. read_jpeg installs an error manager
// and opens the file, then decode takes the header fields, the tables and the pixels in that
// order. A fatal libjpeg error does not return: it stores its message in the Trap and jumps back
// into read_jpeg, which does the cleanup.
struct Trap {
  jpeg_error_mgr mgr;
  std::jmp_buf escape;
  char message[JMSG_LENGTH_MAX] = {};
};

// The cast from the error manager to the Trap holds only while mgr is the Trap's first member. The
// message is formatted before the jump, while cinfo still describes the error, and libjpeg
// requires that this handler does not return.
[[noreturn]] void leave(j_common_ptr cinfo) {
  auto* t = reinterpret_cast<Trap*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, t->message);
  std::longjmp(t->escape, 1);
}

// Replaces libjpeg's printing to stderr. Warnings about recoverable damage are dropped here, so
// they do not make read_jpeg fail.
void quiet(j_common_ptr) {}

struct Reader {
  Trap trap;
  jpeg_decompress_struct d;
  FILE* in = nullptr;
};

void decode(Reader& r, DecodedJpeg& out) {
  jpeg_decompress_struct& d = r.d;
  jpeg_create_decompress(&d);
  jpeg_stdio_src(&d, r.in);
  jpeg_read_header(&d, TRUE);
  out.width = static_cast<int>(d.image_width);
  out.height = static_cast<int>(d.image_height);
  out.components = d.num_components;
  out.jfif = d.saw_JFIF_marker;
  out.density_unit = d.density_unit;
  out.x_density = d.X_density;
  out.y_density = d.Y_density;
  out.progressive = d.progressive_mode;
  out.arithmetic = d.arith_code;
  out.colour_space = d.jpeg_color_space;
  // The sampling arrays hold three entries, so a fourth component, as in a CMYK file, is counted
  // in components but not recorded here.
  for (int c = 0; c < d.num_components && c < 3; ++c) {
    out.h_sampling[c] = d.comp_info[c].h_samp_factor;
    out.v_sampling[c] = d.comp_info[c].v_samp_factor;
  }
  for (JQUANT_TBL* t : d.quant_tbl_ptrs) {
    if (!t) continue;
    std::array<uint16_t, 64> q{};
    for (int i = 0; i < 64; ++i) q[i] = t->quantval[i];
    out.quant_tables.push_back(q);
  }
  // Must stand between reading the header, which chooses a default output space, and starting
  // decompression, which fixes it.
  d.out_color_space = JCS_RGB;
  jpeg_start_decompress(&d);
  out.rgb.assign(static_cast<size_t>(out.width) * out.height * 3, 0);
  while (d.output_scanline < d.output_height) {
    // Three bytes per pixel without row padding: at width 100, scanline 2 starts at byte 2 * 100 *
    // 3 = 600.
    JSAMPROW row = out.rgb.data() + static_cast<size_t>(d.output_scanline) * out.width * 3;
    jpeg_read_scanlines(&d, &row, 1);
  }
  jpeg_finish_decompress(&d);
}

}  // namespace

bool read_jpeg(const std::filesystem::path& file, DecodedJpeg& out, std::string* error) {
  Reader r{};
  // jpeg_std_error fills in the whole manager, so the two replacements have to follow it.
  r.d.err = jpeg_std_error(&r.trap.mgr);
  r.trap.mgr.error_exit = leave;
  r.trap.mgr.output_message = quiet;
  r.in = std::fopen(file.c_str(), "rb");
  if (!r.in) {
    if (error) *error = "cannot open " + file.string();
    return false;
  }
  Reader* volatile state = &r;
  if (setjmp(r.trap.escape) != 0) {
    if (error) *error = state->trap.message;
    jpeg_destroy_decompress(&state->d);
    std::fclose(state->in);
    return false;
  }
  decode(r, out);
  jpeg_destroy_decompress(&r.d);
  std::fclose(r.in);
  return true;
}

std::vector<std::array<uint16_t, 64>> reference_quant_tables(int quality, bool force_baseline) {
  jpeg_compress_struct c{};
  jpeg_error_mgr mgr;
  c.err = jpeg_std_error(&mgr);
  jpeg_create_compress(&c);
  // jpeg_set_defaults derives its settings from the input colour space, so these two fields come
  // first; the quality comes after it because the defaults set one of their own.
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, quality, force_baseline ? TRUE : FALSE);
  std::vector<std::array<uint16_t, 64>> tables;
  for (JQUANT_TBL* t : c.quant_tbl_ptrs) {
    if (!t) continue;
    std::array<uint16_t, 64> q{};
    for (int i = 0; i < 64; ++i) q[i] = t->quantval[i];
    tables.push_back(q);
  }
  jpeg_destroy_compress(&c);
  return tables;
}

}  // namespace lumora::image::testing
