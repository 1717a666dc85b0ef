/*
 * The compositor: every visible top-level window, bottom of the z-order first, each with its
 * children clipped to its client area, onto the desktop background. It reads the scene the
 * window manager hands it, never the window manager's own table.
 */
#include <algorithm>
#include <cstring>

#include "display/compositor.h"

#include "gdi/internal.h"

namespace w32::display {
namespace {

constexpr uint32_t kDesktopColour = 0x00008080;  // the classic scheme's teal

// Controls mark pixels they leave to what lies beneath them (the inside of a group box or a
// frame) with this value in the top byte; child windows are drawn with those pixels skipped.
constexpr uint32_t kSeeThrough = 0x01;

// One row of a child window over what lies beneath: four pixels at a time, without branches,
// since the live picture's windows pass through here at the camera's frame rate.
void see_through_row(const uint32_t* s, uint32_t* d, int n) {
  typedef uint32_t v4 __attribute__((vector_size(16)));
  int x = 0;
  for (; x + 4 <= n; x += 4) {
    v4 src, dst;
    std::memcpy(&src, s + x, sizeof src);
    std::memcpy(&dst, d + x, sizeof dst);
    v4 keep = (src >> 24) == kSeeThrough;  // all ones where the pixel is left to what is below
    v4 out = (dst & keep) | (src & 0x00FFFFFF & ~keep);
    std::memcpy(d + x, &out, sizeof out);
  }
  for (; x < n; ++x)
    if ((s[x] >> 24) != kSeeThrough) d[x] = s[x] & 0x00FFFFFF;
}

PixelTarget target_of(gdi::Surface& s) {
  return PixelTarget{s.pixels.data(), s.width, s.height, static_cast<size_t>(s.width)};
}

void blit(const gdi::Surface& src, const PixelTarget& dst, int dx, int dy, const RECT& clip,
          bool see_through) {
  RECT r{dx, dy, dx + src.width, dy + src.height};
  RECT c;
  if (!IntersectRect(&c, &r, &clip)) return;
  RECT bounds{0, 0, dst.width, dst.height};
  if (!IntersectRect(&c, &c, &bounds)) return;
  int n = c.right - c.left;
  for (int y = c.top; y < c.bottom; ++y) {
    const uint32_t* s = src.row(y - dy) + (c.left - dx);
    uint32_t* d = dst.pixels + static_cast<size_t>(y) * dst.stride + c.left;
    if (!see_through) {
      std::memcpy(d, s, sizeof(uint32_t) * n);
      continue;
    }
    see_through_row(s, d, n);
  }
}

// One window's picture at its place, clipped to what its ancestors show of it. The scene it
// comes from keeps the picture alive.
struct DrawOp {
  const gdi::Surface* surface;
  int x, y;
  RECT clip;
  bool child;
};

// Collects the draw operations of scene[i] and its descendants, bottom first. origin: where
// the window's parent-client (0,0) lies in the output.
void collect(const Scene& scene, size_t i, POINT origin, RECT clip, bool root,
             std::vector<DrawOp>& ops) {
  const w32::user::ShownWindow& w = scene[i];
  const gdi::Surface& s = *w.surface;
  int x = origin.x + w.rect.left, y = origin.y + w.rect.top;
  RECT win{x, y, x + s.width, y + s.height};
  RECT wclip;
  if (!IntersectRect(&wclip, &win, &clip)) return;
  ops.push_back(DrawOp{&s, x, y, wclip, !root && w.child});
  RECT cclip{x + w.client.left, y + w.client.top, x + w.client.right, y + w.client.bottom};
  if (!IntersectRect(&cclip, &cclip, &wclip)) return;
  POINT corigin{x + w.client.left, y + w.client.top};
  const size_t end = i + 1 + w.descendants;
  for (size_t j = i + 1; j < end; j += 1 + scene[j].descendants)
    collect(scene, j, corigin, cclip, false, ops);
}

// The pixels are copied under the GDI's lock only, from a scene the window manager handed over
// beforehand: the GDI takes its lock last, so asking the window manager while holding it could
// deadlock. Whatever lies wholly under an opaque window drawn later is not drawn: the live
// picture's window covers its parents, so a new frame costs one copy instead of one per window.
void draw(const std::vector<DrawOp>& ops, const PixelTarget& out) {
  std::lock_guard<std::recursive_mutex> g(gdi::surface_mutex());
  for (size_t i = 0; i < ops.size(); ++i) {
    const DrawOp& op = ops[i];
    bool hidden = false;
    for (size_t j = i + 1; j < ops.size() && !hidden; ++j) {
      const DrawOp& above = ops[j];
      if (above.child && above.surface->see_through) continue;
      RECT u;
      UnionRect(&u, &above.clip, &op.clip);
      hidden = EqualRect(&u, &above.clip) != FALSE;
    }
    if (!hidden) blit(*op.surface, out, op.x, op.y, op.clip, op.child && op.surface->see_through);
  }
}

}  // namespace

void compose_desktop(gdi::Surface& out) {
  int w = screen_width(), h = screen_height();
  if (out.width != w || out.height != h || out.pixels.size() != size_t(w) * h)
    out.resize(w, h, kDesktopColour);
  else
    std::fill(out.pixels.begin(), out.pixels.end(), kDesktopColour);
  const Scene scene = w32::user::shown_windows(nullptr);
  RECT all{0, 0, w, h};
  std::vector<DrawOp> ops;
  for (size_t i = 0; i < scene.size(); i += 1 + scene[i].descendants)
    collect(scene, i, POINT{0, 0}, all, false, ops);
  draw(ops, target_of(out));
}

void compose_window(const Scene& scene, gdi::Surface& out) {
  if (scene.empty()) {
    out.resize(0, 0);
    return;
  }
  const RECT& rect = scene[0].rect;
  out.resize(rect.right - rect.left, rect.bottom - rect.top, kDesktopColour);
  RECT all{0, 0, out.width, out.height};
  // A hidden window is still pictured on request; its visibility is the caller's business.
  // Drawn as if the window's parent-client origin were at minus its own position.
  std::vector<DrawOp> ops;
  collect(scene, 0, POINT{-rect.left, -rect.top}, all, true, ops);
  draw(ops, target_of(out));
}

void compose_window(HWND hwnd, gdi::Surface& out) {
  compose_window(w32::user::shown_windows(hwnd), out);
}

bool compose_window_areas(const Scene& scene, const PixelTarget& out, const RECT* areas,
                          size_t count) {
  if (scene.empty()) return false;
  const RECT& rect = scene[0].rect;
  if (out.width != rect.right - rect.left || out.height != rect.bottom - rect.top) return false;
  RECT all{0, 0, out.width, out.height};
  std::vector<DrawOp> ops;
  for (size_t i = 0; i < count; ++i) {
    RECT clip;
    if (!IntersectRect(&clip, &areas[i], &all)) continue;
    // The window's own surface covers its whole rectangle, so nothing below needs clearing.
    ops.clear();
    collect(scene, 0, POINT{-rect.left, -rect.top}, clip, true, ops);
    draw(ops, out);
  }
  return true;
}

bool compose_window_areas(const Scene& scene, gdi::Surface& out, const RECT* areas, size_t count) {
  return compose_window_areas(scene, target_of(out), areas, count);
}

}  // namespace w32::display
