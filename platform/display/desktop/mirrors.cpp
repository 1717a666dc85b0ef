/*
 * The desktop host's real windows; see mirrors.h.
 *
 * Each real window is borderless: the frame, caption and close box are the platform's own,
 * drawn in the window's picture, so the program looks and behaves as it does on the virtual
 * desktop. Menus, drop-down lists and tool tips become pop-up windows the window manager
 * leaves alone; owned windows (dialogs, message boxes) are marked as belonging to their owner.
 * A window's picture is uploaded only where it changed, from the damage the painting left.
 */
#include "display/desktop/mirrors.h"

#include <algorithm>

#include "gdi/fonts.h"
#include "gdi/icons.h"
#include "user/window_manager.h"
#include "w32/display.h"

namespace w32::user {
UINT move_request_message();
}

namespace w32::display::desktop {
namespace {

std::string utf8_of(const std::string& ansi) {
  std::string out;
  for (char32_t c : gdi::decode_text(ansi.data(), ansi.size())) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// How long the platform has to follow a move of the window manager's, and how long a real
// window's own moves after it switched to or from full screen are not taken as the user's.
constexpr Uint64 kMoveWaitMs = 500, kSettleMs = 300;

int width(const RECT& r) {
  return r.right - r.left;
}
int height(const RECT& r) {
  return r.bottom - r.top;
}

}  // namespace

Mirrors::~Mirrors() {
  for (auto& [h, m] : mirrors_) destroy(m);
}

std::vector<Mirrors::Seen> Mirrors::visible_windows() const {
  std::vector<Seen> out;
  std::lock_guard<std::recursive_mutex> g(w32::user::state().mu);
  for (HWND h : w32::user::state().top_level) {
    auto w = w32::user::find(h);
    if (!w || w->destroying || w->minimized || !(w->style & WS_VISIBLE)) continue;
    if (width(w->rect) <= 0 || height(w->rect) <= 0) continue;
    Seen s{h, w->rect, w->text, w->owner, false, false};
    const bool caption = (w->style & WS_CAPTION) == WS_CAPTION;
    s.popup = (w->style & WS_POPUP) && !caption && (w->ex_style & WS_EX_TOOLWINDOW);
    s.tooltip = s.popup && w->cls && w32::user::fold(w->cls->name) == "tooltips_class32";
    // A window without a title is named for its class, so it can be told apart.
    if (s.text.empty() && w->cls) s.text = w->cls->name;
    out.push_back(std::move(s));
  }
  return out;
}

void Mirrors::sync() {
  std::vector<Seen> seen = visible_windows();
  // Gone or hidden windows first: their owned windows may follow.
  for (auto it = mirrors_.begin(); it != mirrors_.end();) {
    bool still =
        std::any_of(seen.begin(), seen.end(), [&](const Seen& s) { return s.hwnd == it->first; });
    if (still) {
      ++it;
      continue;
    }
    destroy(it->second);
    forget_damage(it->first);
    it = mirrors_.erase(it);
  }
  // Owners before the windows they own, so a dialog can be marked as belonging to its frame.
  for (auto it = seen.rbegin(); it != seen.rend(); ++it) {
    auto m = mirrors_.find(it->hwnd);
    if (m == mirrors_.end())
      create(*it);
    else
      place(m->second, *it);
  }
  std::vector<HWND> order;
  for (const Seen& s : seen)
    if (mirrors_.count(s.hwnd)) order.push_back(s.hwnd);
  if (order != stacking_) {
    for (auto it = order.rbegin(); it != order.rend(); ++it)
      sdl_.SDL_RaiseWindow(mirrors_[*it].window);
    stacking_ = order;
  }
}

void Mirrors::create(const Seen& s) {
  Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS;
  if (s.popup)
    flags |= (s.tooltip ? SDL_WINDOW_TOOLTIP : SDL_WINDOW_POPUP_MENU) | SDL_WINDOW_SKIP_TASKBAR;
  SDL_Window* win =
      sdl_.SDL_CreateWindow(utf8_of(s.text).c_str(), monitor_.x + s.rect.left,
                            monitor_.y + s.rect.top, width(s.rect), height(s.rect), flags);
  if (!win) return;
  Mirror& m = mirrors_[s.hwnd];
  m.hwnd = s.hwnd;
  m.window = win;
  m.id = sdl_.SDL_GetWindowID(win);
  m.rect = s.rect;
  m.title = s.text;
  m.owner = s.owner;
  m.popup = s.popup;
  if (!s.popup) {
    set_icon(m);
    HWND owner = s.owner ? w32::user::top_level_of(s.owner) : nullptr;
    if (auto o = mirrors_.find(owner); owner && o != mirrors_.end())
      sdl_.SDL_SetWindowModalFor(win, o->second.window);
  }
  sdl_.SDL_ShowWindow(win);
  update_full_screen(m);
}

void Mirrors::destroy(Mirror& m) {
  if (m.window) sdl_.SDL_DestroyWindow(m.window);
  m.window = nullptr;
}

void Mirrors::place(Mirror& m, const Seen& s) {
  if (s.text != m.title) {
    m.title = s.text;
    sdl_.SDL_SetWindowTitle(m.window, utf8_of(s.text).c_str());
  }
  // Until the platform window has followed a move of the window manager's, the real window's
  // place stands (the pointer's meaning depends on it).
  const bool catching_up = m.moving && sdl_.SDL_GetTicks64() - m.moved_at < kMoveWaitMs &&
                           (s.rect.left != m.moved_to.x || s.rect.top != m.moved_to.y);
  if (!catching_up) m.moving = false;
  RECT want = s.rect;
  if (catching_up) OffsetRect(&want, m.rect.left - s.rect.left, m.rect.top - s.rect.top);
  if (!EqualRect(&want, &m.rect)) {
    const bool resized = width(want) != width(m.rect) || height(want) != height(m.rect);
    m.rect = want;
    if (!m.full_screen) {
      sdl_.SDL_SetWindowPosition(m.window, monitor_.x + s.rect.left, monitor_.y + s.rect.top);
      if (resized) sdl_.SDL_SetWindowSize(m.window, width(s.rect), height(s.rect));
    }
    if (resized) m.fresh = true;
  }
  update_full_screen(m);
}

// A window covering the whole screen of a switched display mode is that mode's picture: it is
// shown on the whole monitor, scaled, as a monitor switched to the mode would show it.
void Mirrors::update_full_screen(Mirror& m) {
  const bool want = !m.popup && mode_switched() && m.rect.left <= 0 && m.rect.top <= 0 &&
                    m.rect.right >= screen_width() && m.rect.bottom >= screen_height();
  if (want == m.full_screen) return;
  m.full_screen = want;
  m.fresh = true;
  m.settled_at = sdl_.SDL_GetTicks64() + kSettleMs;
  if (want) {
    // Placed over the monitor ourselves (no window manager does it for us), and marked full
    // screen for the window manager that is there.
    sdl_.SDL_SetWindowPosition(m.window, monitor_.x, monitor_.y);
    sdl_.SDL_SetWindowSize(m.window, monitor_.w, monitor_.h);
    sdl_.SDL_RaiseWindow(m.window);
  }
  sdl_.SDL_SetWindowFullscreen(m.window, want ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  if (!want) {
    sdl_.SDL_SetWindowSize(m.window, width(m.rect), height(m.rect));
    sdl_.SDL_SetWindowPosition(m.window, monitor_.x + m.rect.left, monitor_.y + m.rect.top);
  }
}

void Mirrors::set_icon(Mirror& m) {
  HICON icon = nullptr;
  {
    std::lock_guard<std::recursive_mutex> g(w32::user::state().mu);
    if (auto w = w32::user::find(m.hwnd); w && w->cls) icon = w->cls->icon;
  }
  // The program's own icon stands for its windows that have none of their own.
  if (!icon) icon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(128));
  auto picture = icon ? gdi::find_icon(icon) : nullptr;
  if (!picture || picture->color.width <= 0) return;
  const gdi::Surface& c = picture->color;
  SDL_Surface* s =
      sdl_.SDL_CreateRGBSurfaceWithFormat(0, c.width, c.height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return;
  for (int y = 0; y < c.height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < c.width; ++x) {
      size_t i = static_cast<size_t>(y) * c.width + x;
      uint32_t a = i < picture->alpha.size() ? picture->alpha[i] : 255;
      row[x] = (a << 24) | (c.at(x, y) & 0x00FFFFFF);
    }
  }
  sdl_.SDL_SetWindowIcon(m.window, s);
  sdl_.SDL_FreeSurface(s);
}

bool Mirrors::present() {
  bool any = false;
  for (auto& [h, m] : mirrors_) any = present(m) || any;
  return any;
}

bool Mirrors::present(Mirror& m) {
  Damage d = take_damage(m.hwnd);
  bool all = m.fresh || d.all;
  if (!all && d.rects.empty()) return false;
  SDL_Surface* target = sdl_.SDL_GetWindowSurface(m.window);
  if (!target) return false;
  if (!m.full_screen && present_in_place(m, target, all, d.rects)) return true;
  all = all || m.picture.width != width(m.rect) || m.picture.height != height(m.rect);
  if (!all)
    for (const RECT& r : d.rects) all = all || !compose_window_area(m.hwnd, m.picture, r);
  if (all) compose_window(m.hwnd, m.picture);
  if (m.picture.width <= 0 || m.picture.height <= 0) return false;
  SDL_Surface* source = sdl_.SDL_CreateRGBSurfaceWithFormatFrom(
      m.picture.pixels.data(), m.picture.width, m.picture.height, 32, m.picture.width * 4,
      SDL_PIXELFORMAT_RGB888);
  if (!source) return false;
  if (m.full_screen) {
    // The mode's picture as large as the monitor allows, its proportions kept.
    const double scale =
        std::min(double(target->w) / m.picture.width, double(target->h) / m.picture.height);
    m.shown.w = std::max(1, int(m.picture.width * scale));
    m.shown.h = std::max(1, int(m.picture.height * scale));
    m.shown.x = (target->w - m.shown.w) / 2;
    m.shown.y = (target->h - m.shown.h) / 2;
    SDL_Rect dst = m.shown;
    sdl_.SDL_UpperBlitScaled(source, nullptr, target, &dst);
    sdl_.SDL_UpdateWindowSurface(m.window);
  } else if (all) {
    sdl_.SDL_UpperBlit(source, nullptr, target, nullptr);
    sdl_.SDL_UpdateWindowSurface(m.window);
  } else {
    std::vector<SDL_Rect> rects;
    for (const RECT& r : d.rects) {
      SDL_Rect from{r.left, r.top, width(r), height(r)};
      SDL_Rect to = from;
      sdl_.SDL_UpperBlit(source, &from, target, &to);
      rects.push_back(from);
    }
    sdl_.SDL_UpdateWindowSurfaceRects(m.window, rects.data(), static_cast<int>(rects.size()));
  }
  sdl_.SDL_FreeSurface(source);
  m.fresh = false;
  return true;
}

// The usual case: the real window's surface has our pixel layout, so the windows are composed
// straight into it and only the changed rectangles go to the display.
bool Mirrors::present_in_place(Mirror& m, SDL_Surface* target, bool all,
                               const std::vector<RECT>& rects) {
  const SDL_PixelFormat* f = target->format;
  if (f->BytesPerPixel != 4 || f->Rmask != 0x00FF0000 || f->Gmask != 0x0000FF00 ||
      f->Bmask != 0x000000FF || target->w != width(m.rect) || target->h != height(m.rect))
    return false;
  PixelTarget out{static_cast<uint32_t*>(target->pixels), target->w, target->h,
                  static_cast<size_t>(target->pitch) / 4};
  if (all) {
    if (!compose_window_area(m.hwnd, out, RECT{0, 0, target->w, target->h})) return false;
    sdl_.SDL_UpdateWindowSurface(m.window);
  } else {
    std::vector<SDL_Rect> changed;
    for (const RECT& r : rects) {
      if (!compose_window_area(m.hwnd, out, r)) return false;
      changed.push_back(SDL_Rect{r.left, r.top, width(r), height(r)});
    }
    sdl_.SDL_UpdateWindowSurfaceRects(m.window, changed.data(), static_cast<int>(changed.size()));
  }
  m.fresh = false;
  return true;
}

void Mirrors::moved(Uint32 id, int x, int y) {
  Mirror* m = by_id(id);
  if (!m || m->full_screen || m->popup || sdl_.SDL_GetTicks64() < m->settled_at) return;
  const POINT to{x - monitor_.x, y - monitor_.y};
  if (to.x == m->rect.left && to.y == m->rect.top) return;  // where we put it
  m->moving = true;
  m->moved_to = to;
  m->moved_at = sdl_.SDL_GetTicks64();
  OffsetRect(&m->rect, to.x - m->rect.left, to.y - m->rect.top);
  PostMessageA(m->hwnd, w32::user::move_request_message(), 0, MAKELPARAM(to.x, to.y));
}

void Mirrors::expose(Uint32 id) {
  if (Mirror* m = by_id(id)) m->fresh = true;
}

bool Mirrors::settling() const {
  for (const auto& [h, m] : mirrors_)
    if (m.moving) return true;
  return false;
}

Mirror* Mirrors::by_id(Uint32 id) {
  for (auto& [h, m] : mirrors_)
    if (m.id == id) return &m;
  return nullptr;
}

POINT Mirrors::to_virtual(const Mirror& m, int x, int y) const {
  if (m.full_screen && m.shown.w > 0 && m.shown.h > 0)
    return POINT{m.rect.left + (x - m.shown.x) * width(m.rect) / m.shown.w,
                 m.rect.top + (y - m.shown.y) * height(m.rect) / m.shown.h};
  return POINT{m.rect.left + x, m.rect.top + y};
}

}  // namespace w32::display::desktop
