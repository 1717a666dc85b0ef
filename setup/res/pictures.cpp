/*
 * setup's pictures, drawn when the resources are registered: the program icon (a camera lens
 * on blue) and the picture on the left of each wizard page (a dark blue to teal gradient with
 * the same lens). Packed DIBs, bottom-up, 24-bit (the icon 32-bit with its mask).
 */
#include "res/pictures.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "res/resource_ids.h"
#include "w32/gdi.h"
#include "w32/user_draw.h"

namespace setup::res {
namespace {

struct Pixel {
  uint8_t b, g, r, a;
};

// The lens: rings around (cx, cy) of radius rad.
Pixel Lens(double x, double y, double cx, double cy, double rad, Pixel background) {
  double d = std::hypot(x - cx, y - cy) / rad;
  if (d > 1.0) return background;
  if (d > 0.85) return {40, 40, 40, 255};
  if (d > 0.55) return {90, 70, 60, 255};
  if (d > 0.25) return {160, 90, 30, 255};
  return {250, 230, 200, 255};
}

std::vector<uint8_t> Dib(int w, int h, int bits, bool icon, Pixel (*paint)(int, int, int, int)) {
  BITMAPINFOHEADER bih{};
  bih.biSize = sizeof bih;
  bih.biWidth = w;
  bih.biHeight = icon ? 2 * h : h;
  bih.biPlanes = 1;
  bih.biBitCount = static_cast<WORD>(bits);
  bih.biCompression = BI_RGB;
  const int stride = ((w * bits / 8) + 3) & ~3;
  const int mask_stride = ((w + 31) / 32) * 4;
  std::vector<uint8_t> out(sizeof bih + static_cast<size_t>(stride) * h +
                           (icon ? static_cast<size_t>(mask_stride) * h : 0));
  std::memcpy(out.data(), &bih, sizeof bih);
  uint8_t* rows = out.data() + sizeof bih;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Pixel p = paint(x, h - 1 - y, w, h);
      uint8_t* at = rows + static_cast<size_t>(y) * stride + x * (bits / 8);
      at[0] = p.b;
      at[1] = p.g;
      at[2] = p.r;
      if (bits == 32) at[3] = p.a;
    }
  return out;  // the icon's AND mask stays zero: the alpha decides
}

Pixel PagePicture(int x, int y, int w, int h) {
  double t = static_cast<double>(y) / h;
  Pixel bg{static_cast<uint8_t>(96 + 80 * t), static_cast<uint8_t>(20 + 100 * t),
           static_cast<uint8_t>(10 * t), 255};
  return Lens(x, y, w / 2.0, h * 0.4, w * 0.3, bg);
}

Pixel IconPicture(int x, int y, int w, int h) {
  Pixel bg{0, 0, 0, 0};
  if (x >= 2 && x < w - 2 && y >= 8 && y < h - 4) bg = {128, 40, 0, 255};
  return Lens(x, y, w / 2.0, h / 2.0 + 2, w * 0.32, bg);
}

}  // namespace

void RegisterPictures() {
  static const std::vector<uint8_t> page = Dib(118, 258, 24, false, PagePicture);
  static const std::vector<uint8_t> icon = Dib(32, 32, 32, true, IconPicture);
  w32::gdi::register_resource_bitmap(nullptr, IDB_SETUP, page.data(), page.size());
  w32::gdi::register_resource_icon(nullptr, IDR_MAINFRAME, icon.data(), icon.size());
}

}  // namespace setup::res
