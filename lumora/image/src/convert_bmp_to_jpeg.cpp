/*
 * The BMP to JPEG conversion behind Save As and the timed captures: read and check the BMP,
 * encode it at quality 80, and only once the JPEG file is complete delete the BMP, so that a
 * refused or failed conversion loses no picture. A 24-bit picture (every snapshot) is encoded
 * from its own rows, last row first; a 16-bit one is widened into a top-down RGB copy first.
 */
#include <cstddef>
#include <memory>
#include <new>

#include <w32/kernel.h>

#include "bmp_source.h"
#include "bmp_to_rgb.h"
#include "jpeg_encode.h"
#include "lumora/image/jpeg_writer.h"
#include "lumora/product.h"
#include "message_box.h"

namespace {

constexpr int kQuality = 80;

void refuse(const char* text) {
  lumora::image::show_message_box(text, lumora::kApplicationTitle, MB_OK);
}

}  // namespace

void ConvertBmpToJpeg(LPCSTR jpegName, LPCSTR bmpName) {
  using lumora::image::BmpSourceStatus;
  lumora::image::BmpSource source;
  switch (lumora::image::read_bmp_source(bmpName, source)) {
    case BmpSourceStatus::Ready:
      break;
    case BmpSourceStatus::CannotOpen:
      refuse("file open error!");
      return;
    case BmpSourceStatus::ShortHeader:
      refuse("Header Size not correct!");
      return;
    case BmpSourceStatus::Refused:
      refuse("something error");
      return;
  }
  lumora::image::JpegRows rows;
  std::unique_ptr<BYTE[]> rgb;
  if (source.bits == 24) {
    rows.top = source.rows +
               static_cast<ptrdiff_t>(source.height - 1) * static_cast<ptrdiff_t>(source.stride);
    rows.stride = -static_cast<ptrdiff_t>(source.stride);
    rows.bgr = true;
  } else {
    // The source checks bound the picture by the file's real size, so this cannot overflow.
    const size_t rgb_size = static_cast<size_t>(source.width) * source.height * 3;
    rgb.reset(new (std::nothrow) BYTE[rgb_size]);
    if (!rgb || !lumora::image::bmp_rows_to_rgb(source.rows, source.stride, source.width,
                                                source.height, source.bits, rgb.get())) {
      refuse("something error");
      return;
    }
    rows.top = rgb.get();
    rows.stride = static_cast<ptrdiff_t>(source.width) * 3;
  }
  if (lumora::image::encode_jpeg_file(jpegName, rows, source.width, source.height, kQuality) ==
      lumora::image::JpegOutcome::Written)
    DeleteFileA(bmpName);
}
