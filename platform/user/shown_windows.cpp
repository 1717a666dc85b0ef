/*
 * What the display's hosts show of the windows, copied out of the window manager in one visit
 * under its lock (see user/internal.h). The copy holds references to the windows' pictures, so
 * a window destroyed or resized while a host composes leaves the host a picture that stays
 * whole until it is done with it.
 */
#include "user/internal.h"
#include "user/paint_internal.h"
#include "user/window_manager.h"

namespace w32::user {
namespace {

bool shown(const Window& w) {
  return (w.style & WS_VISIBLE) && !w.minimized;
}

// The live window of a handle, or null. Caller holds the lock, which keeps it alive.
Window* live(State& st, HWND h) {
  auto it = st.windows.find(h);
  return it == st.windows.end() ? nullptr : it->second.get();
}

// Appends w and its shown descendants, children bottom of the z-order first. Caller holds the
// lock.
void append(State& st, Window& w, std::vector<ShownWindow>& out) {
  const size_t at = out.size();
  out.push_back(ShownWindow{w.hwnd, w.rect, w.client, window_surface(w), w.parent != nullptr, 0});
  for (auto it = w.children.rbegin(); it != w.children.rend(); ++it) {
    Window* child = live(st, *it);
    if (child && shown(*child)) append(st, *child, out);
  }
  out[at].descendants = static_cast<uint32_t>(out.size() - at - 1);
}

}  // namespace

std::vector<ShownWindow> shown_windows(HWND root) {
  std::vector<ShownWindow> out;
  State& st = state();
  std::lock_guard<std::recursive_mutex> g(st.mu);
  if (root) {
    if (Window* w = live(st, root)) append(st, *w, out);
    return out;
  }
  for (auto it = st.top_level.rbegin(); it != st.top_level.rend(); ++it) {
    Window* w = live(st, *it);
    if (w && shown(*w)) append(st, *w, out);
  }
  return out;
}

std::vector<TopWindow> shown_top_windows() {
  std::vector<TopWindow> out;
  State& st = state();
  std::lock_guard<std::recursive_mutex> g(st.mu);
  for (HWND h : st.top_level) {
    const Window* w = live(st, h);
    if (!w || w->destroying || !shown(*w)) continue;
    if (w->rect.right <= w->rect.left || w->rect.bottom <= w->rect.top) continue;
    TopWindow t;
    t.hwnd = h;
    t.rect = w->rect;
    t.text = w->text;
    if (w->cls) {
      t.class_name = w->cls->name;
      t.class_icon = w->cls->icon;
    }
    t.owner_top = w->owner ? top_level_of(w->owner) : nullptr;
    t.style = w->style;
    t.ex_style = w->ex_style;
    t.placed = w->placed;
    out.push_back(std::move(t));
  }
  return out;
}

}  // namespace w32::user
