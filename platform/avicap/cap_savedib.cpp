/*
 * WM_CAP_FILE_SAVEDIBA: the current picture as a BMP file.
 *
 * The file is what the platform's readers expect of a snapshot: a file header, the 40-byte
 * information header, no colour table, and bottom-up rows padded to 4 bytes, in 24 bits (16
 * bits 5-5-5 when that is the capture format; YUV pictures are converted to 24 bits).
 */
#include <cstring>
#include <vector>

#include "avicap/capture_window.h"
#include "w32/clock.h"
#include "w32/kernel.h"

namespace w32::avicap {

BOOL save_dib(CaptureWindow& w, const char* path) {
  if (!path || !*path || !w.camera) return FALSE;
  std::shared_ptr<const Frame> f;
  {
    std::lock_guard<std::mutex> g(w.camera->mu);
    f = w.camera->device->frame(w32::clock::now_ms(), 1000);
  }
  if (!f) return FALSE;
  VideoFormat out_format = f->format;
  const std::vector<uint8_t>* pixels = &f->data;
  std::vector<uint8_t> converted;
  PixelKind k = kind_of(f->format);
  if (k != PixelKind::Rgb24 && k != PixelKind::Rgb555) {
    out_format = VideoFormat{f->format.width, f->format.height, BI_RGB, 24};
    converted.resize(image_size(out_format));
    convert_to_dib24(f->format, f->data.data(), converted.data());
    pixels = &converted;
  }
  BITMAPINFOHEADER info = to_header(out_format);
  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;  // "BM"
  file.bfOffBits = sizeof file + sizeof info;
  file.bfSize = file.bfOffBits + static_cast<DWORD>(pixels->size());
  std::vector<uint8_t> bytes(file.bfSize);
  std::memcpy(bytes.data(), &file, sizeof file);
  std::memcpy(bytes.data() + sizeof file, &info, sizeof info);
  std::memcpy(bytes.data() + file.bfOffBits, pixels->data(), pixels->size());

  HANDLE h =
      CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    report_error(w, IDS_CAP_ERRORDIBSAVE, std::string("Error saving '") + path + "'.");
    return FALSE;
  }
  DWORD written = 0;
  BOOL ok = WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
            written == bytes.size();
  CloseHandle(h);
  if (!ok) {
    DeleteFileA(path);
    report_error(w, IDS_CAP_ERRORDIBSAVE, std::string("Error saving '") + path + "'.");
  }
  return ok;
}

}  // namespace w32::avicap
