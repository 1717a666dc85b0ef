/*
 * The JPEG encoder over libjpeg's IJG 6b interface.
 *
 * libjpeg's standard error exit ends the process, which would lose every other open picture.
 * Its message still goes to the user in a "JPEG Library Error" box, but the exit then jumps back
 * here, abandons this one file and removes what was written of it. The jump crosses only
 * libjpeg's C frames and the two handlers below, none of which own anything to destroy.
 */
#include "jpeg_encode.h"

#include <csetjmp>
#include <cstddef>
#include <cstdio>

// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

#include <w32/kernel.h>
#include <w32/machine.h>

#include "message_box.h"

namespace lumora::image {

namespace {

constexpr char kLibraryErrorCaption[] = "JPEG Library Error";

// One encoding's state, in one place so that nothing the error path needs lives in a local
// variable that the jump could leave stale.
struct Encoding {
  jpeg_error_mgr errors;  // first: libjpeg hands back a pointer to it, cast to the whole
  std::jmp_buf escape;
  jpeg_compress_struct compressor;
  FILE* out = nullptr;
};

void show_library_message(j_common_ptr cinfo) {
  char text[JMSG_LENGTH_MAX];
  (*cinfo->err->format_message)(cinfo, text);
  show_message_box(text, kLibraryErrorCaption, MB_OK | MB_ICONERROR);
}

[[noreturn]] void abandon_encoding(j_common_ptr cinfo) {
  (*cinfo->err->output_message)(cinfo);
  std::longjmp(reinterpret_cast<Encoding*>(cinfo->err)->escape, 1);
}

// Everything that may end in abandon_encoding. Returns false when the output cannot be created.
bool compress(Encoding& e, LPCSTR file_name, const JpegRows& rows, int width, int height,
              int quality) {
  jpeg_compress_struct& c = e.compressor;
  jpeg_create_compress(&c);
  e.out = w32_fopen(file_name, "wb");
  if (!e.out) {
    // Said to the person at the terminal, so in the host's terms: the file as the host names it.
    std::filesystem::path host;
    w32::path::to_host(file_name, host);
    w32::machine::report("can't open " + (host.empty() ? std::string(file_name) : host.string()));
    return false;
  }
  jpeg_stdio_dest(&c, e.out);
  c.image_width = static_cast<JDIMENSION>(width);
  c.image_height = static_cast<JDIMENSION>(height);
  c.input_components = 3;
  // libjpeg-turbo converts blue-first rows as it does red-first ones, into the same YCbCr.
  c.in_color_space = rows.bgr ? JCS_EXT_BGR : JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, quality, TRUE);
  jpeg_start_compress(&c, TRUE);
  while (c.next_scanline < c.image_height) {
    // libjpeg's row type is not const, but compression only reads the rows.
    JSAMPROW row =
        const_cast<BYTE*>(rows.top + static_cast<ptrdiff_t>(c.next_scanline) * rows.stride);
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  return true;
}

}  // namespace

JpegOutcome encode_jpeg_file(LPCSTR file_name, const BYTE* rgb, int width, int height,
                             int quality) {
  return encode_jpeg_file(file_name, JpegRows{rgb, static_cast<ptrdiff_t>(width) * 3, false}, width,
                          height, quality);
}

JpegOutcome encode_jpeg_file(LPCSTR file_name, const JpegRows& rows, int width, int height,
                             int quality) {
  Encoding e{};
  e.compressor.err = jpeg_std_error(&e.errors);
  e.errors.output_message = show_library_message;
  e.errors.error_exit = abandon_encoding;
  Encoding* volatile state = &e;
  if (setjmp(e.escape) != 0) {
    jpeg_destroy_compress(&state->compressor);
    if (state->out) {
      std::fclose(state->out);
      w32_remove(file_name);
    }
    return JpegOutcome::Failed;
  }
  const bool created = compress(e, file_name, rows, width, height, quality);
  const bool closed = !e.out || std::fclose(e.out) == 0;
  jpeg_destroy_compress(&e.compressor);
  if (!created) return JpegOutcome::CannotCreate;
  if (!closed) {
    // The last of the data never reached the file.
    w32_remove(file_name);
    return JpegOutcome::Failed;
  }
  return JpegOutcome::Written;
}

}  // namespace lumora::image

void WriteJpegFile(LPCSTR fileName, const BYTE* rgb, int width, int height, int quality) {
  lumora::image::encode_jpeg_file(fileName, rgb, width, height, quality);
}
