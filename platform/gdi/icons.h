/*
 * Icons: a colour picture with per-pixel opacity, behind HICON handles of their own (icons
 * belong to the user module on the platform and are not gdi objects).
 */
#ifndef W32_GDI_ICONS_H
#define W32_GDI_ICONS_H

#include <memory>
#include <vector>

#include "gdi/surface.h"

namespace w32::gdi {

struct Icon {
  Surface color;
  std::vector<uint8_t> alpha;  // 0 transparent .. 255 opaque, one per pixel
  bool is_icon = true;
  DWORD hot_x = 0, hot_y = 0;
  bool shared = false;  // LoadIconA's icons live for the process; DestroyIcon leaves them
};

HICON add_icon(std::shared_ptr<Icon> icon);
std::shared_ptr<Icon> find_icon(HICON h);
// An icon from an icon image (packed DIB of twice the icon's height: colour rows, then the
// 1-bit AND mask; 32-bit images may carry alpha instead). Null when malformed.
std::shared_ptr<Icon> icon_from_image(const uint8_t* image, size_t size);

// The icon registered for (module, name) as a resource, shared like the platform's loaded
// icons; null when there is none.
HICON resource_icon(HINSTANCE module, LPCSTR name);

}  // namespace w32::gdi

#endif
