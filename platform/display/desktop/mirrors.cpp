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

#include <strings.h>

#include <algorithm>
#include <cstring>

#include "display/changes.h"
#include "display/compositor.h"
#include "gdi/internal.h"
#include "user/internal.h"
#include "w32/kernel.h"
#include "w32/display.h"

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

// How long the platform has to follow a move of the window manager's.
constexpr Uint64 kMoveWaitMs = 500;
// How long the focus the host asked the real desktop for is awaited as the answer.
constexpr Uint64 kAskMs = 1000;

int width(const RECT& r) {
  return r.right - r.left;
}
int height(const RECT& r) {
  return r.bottom - r.top;
}

// What the real desktop did to a window, handed to the window manager as its input.
void tell(w32::user::HostInput::Kind kind, HWND hwnd, POINT pt = POINT{0, 0}) {
  w32::user::HostInput in;
  in.kind = kind;
  in.hwnd = hwnd;
  in.pt = pt;
  w32::user::host_input(in);
}

}  // namespace

Mirrors::~Mirrors() {
  for (auto& [h, m] : mirrors_) destroy(m);
  destroy(screen_);
}

std::vector<Mirrors::Seen> Mirrors::visible_windows() const {
  std::vector<Seen> out;
  for (w32::user::TopWindow& w : w32::user::shown_top_windows()) {
    Seen s{w.hwnd, w.rect, std::move(w.text), w.owner_top, w.class_icon,
           false,  false,  w.placed,          false};
    s.caption = (w.style & WS_CAPTION) == WS_CAPTION;
    s.popup = (w.style & WS_POPUP) && !s.caption && (w.ex_style & WS_EX_TOOLWINDOW);
    s.tooltip = s.popup && strcasecmp(w.class_name.c_str(), "tooltips_class32") == 0;
    // A window without a title is named for its class, so it can be told apart.
    if (s.text.empty()) s.text = w.class_name;
    out.push_back(std::move(s));
  }
  return out;
}

void Mirrors::sync() {
  std::vector<Seen> seen = visible_windows();
  // A window covering the whole screen of a switched display mode makes that screen the
  // picture of the monitor, as a monitor switched to the mode would show it.
  const Seen* full = nullptr;
  if (mode_switched())
    for (const Seen& s : seen)
      if (!full && !s.popup && s.rect.left <= 0 && s.rect.top <= 0 &&
          s.rect.right >= screen_width() && s.rect.bottom >= screen_height())
        full = &s;
  update_screen_view(full != nullptr, full ? full->text : std::string());
  // Gone or hidden windows first: their owned windows may follow. While the screen view is
  // up, pop-ups (tool tips, menus) are part of its picture, never windows over it.
  for (auto it = mirrors_.begin(); it != mirrors_.end();) {
    bool still = std::any_of(seen.begin(), seen.end(), [&](const Seen& s) {
      return s.hwnd == it->first && !(screen_.window && s.popup);
    });
    if (still) {
      ++it;
      continue;
    }
    if (x_focus_ == it->first) x_focus_ = nullptr;
    if (it->second.had_focus) wanted_ = x_focus_ = nullptr;
    destroy(it->second);
    forget_damage(it->first);
    it = mirrors_.erase(it);
  }
  // The other windows stay as they were under the screen view, and come back so.
  if (screen_.window) return;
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
    restack(order);
    stacking_ = order;
  }
  follow_activation();
}

// Without a window manager the host stacks the windows as the platform does. With one, the
// manager stacks them (owned windows above their owners, the active one raised): raising them
// ourselves would be activating them, one after the other. Pop-ups it leaves to us.
void Mirrors::restack(const std::vector<HWND>& order) {
  const bool managed = x_ && x_->managed();
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    Mirror& m = mirrors_[*it];
    if (!x_)
      sdl_.SDL_RaiseWindow(m.window);
    else if (!managed || m.popup)
      x_->raise(m.xid);
  }
}

// The program activated a window of its own (SetActiveWindow, a new window shown): the real
// desktop is asked for it, unless it is where the real input focus already is.
void Mirrors::follow_activation() {
  const HWND active = GetActiveWindow();
  if (!active || active == wanted_) return;
  auto it = mirrors_.find(active);
  if (it == mirrors_.end() || it->second.popup) return;  // asked once it is shown
  wanted_ = active;
  if (active != x_focus_) ask_activation(it->second);
}

void Mirrors::ask_activation(Mirror& m) {
  asked_ = m.hwnd;
  asked_at_ = sdl_.SDL_GetTicks64();
  if (!x_) {
    sdl_.SDL_RaiseWindow(m.window);
    return;
  }
  std::vector<unsigned long> ours;
  for (const auto& [h, o] : mirrors_)
    if (o.xid && !o.popup) ours.push_back(o.xid);
  auto focus = mirrors_.find(x_focus_);
  x_->activate(m.xid, focus != mirrors_.end() ? focus->second.xid : 0,
               x_->user_time(ours.data(), ours.size()));
}

void Mirrors::focused(Uint32 id) {
  Mirror* m = by_id(id);
  if (!m || !m->hwnd) return;
  if (m->popup) {
    // SDL gives a pop-up menu the keyboard; when it goes, the focus goes back to the root,
    // not to our window: the active window is asked for again then.
    m->had_focus = true;
    return;
  }
  x_focus_ = m->hwnd;
  // The focus the host asked for is no news to the program: fed back, the platform's
  // activation and the desktop's would chase each other.
  if (asked_ && sdl_.SDL_GetTicks64() - asked_at_ < kAskMs) {
    if (m->hwnd == asked_) asked_ = nullptr;
    return;
  }
  asked_ = nullptr;
  const HWND active = GetActiveWindow();
  if (m->hwnd == active) return;
  if (!IsWindowEnabled(m->hwnd)) {
    // A disabled window (the owner of a modal dialog) is not activated: the window the
    // program keeps active gets the focus back, as a click on the owner activates its dialog.
    if (auto a = mirrors_.find(active); a != mirrors_.end() && !a->second.popup)
      ask_activation(a->second);
    return;
  }
  // The user (or the window manager) activated it: so does the platform, on the window's own
  // thread; the real desktop already agrees.
  wanted_ = m->hwnd;
  tell(w32::user::HostInput::Kind::Activate, m->hwnd);
}

void Mirrors::create(const Seen& s) {
  Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS;
  if (s.popup)
    flags |= (s.tooltip ? SDL_WINDOW_TOOLTIP : SDL_WINDOW_POPUP_MENU) | SDL_WINDOW_SKIP_TASKBAR;
  SDL_Window* win = sdl_.SDL_CreateWindow(
      utf8_of(s.text).c_str(), monitor_.x + s.rect.left * scale_, monitor_.y + s.rect.top * scale_,
      width(s.rect) * scale_, height(s.rect) * scale_, flags);
  if (!win) return;
  Mirror& m = mirrors_[s.hwnd];
  m.hwnd = s.hwnd;
  m.window = win;
  m.id = sdl_.SDL_GetWindowID(win);
  m.xid = x_ ? x_->window_of(win) : 0;
  m.rect = s.rect;
  m.title = s.text;
  m.owner = s.owner;
  m.popup = s.popup;
  if (!s.popup) {
    set_icon(m, s.icon);
    if (auto o = mirrors_.find(s.owner); s.owner && o != mirrors_.end())
      sdl_.SDL_SetWindowModalFor(win, o->second.window);
    // A window the program never placed is the window manager's to place.
    if (x_) x_->set_placed(m.xid, s.placed);
  }
  sdl_.SDL_ShowWindow(win);
  if (!s.popup) keep_on_work_area(m, s);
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
    const bool moved = want.left != m.rect.left || want.top != m.rect.top;
    m.rect = want;
    // Only a move of the program's moves the real window: a window growing keeps the place
    // the window manager may just have given it.
    if (moved)
      sdl_.SDL_SetWindowPosition(m.window, monitor_.x + s.rect.left * scale_,
                                 monitor_.y + s.rect.top * scale_);
    if (resized) {
      sdl_.SDL_SetWindowSize(m.window, width(s.rect) * scale_, height(s.rect) * scale_);
      m.fresh = true;
    }
    if (!m.popup && resized && !catching_up) keep_on_work_area(m, s);
  }
}

// A window growing past the work area the window manager leaves (a frame made larger on a
// small screen) moves back onto it, as the platform keeps top-level windows on the screen.
void Mirrors::keep_on_work_area(const Mirror& m, const Seen& s) {
  if (!s.caption || mode_switched()) return;
  RECT area = x_ ? x_->work_area() : RECT{0, 0, 0, 0};
  if (IsRectEmpty(&area)) area = RECT{0, 0, monitor_.w, monitor_.h};
  OffsetRect(&area, -monitor_.x, -monitor_.y);
  area = RECT{area.left / scale_, area.top / scale_, area.right / scale_, area.bottom / scale_};
  // A window the program put past the top or left edge (a frame placed so that its picture
  // fills the screen) stays where it was put.
  if (m.rect.left < area.left || m.rect.top < area.top) return;
  POINT to{m.rect.left, m.rect.top};
  if (m.rect.right > area.right) to.x -= m.rect.right - area.right;
  if (m.rect.bottom > area.bottom) to.y -= m.rect.bottom - area.bottom;
  to.x = std::max(to.x, area.left);
  to.y = std::max(to.y, area.top);
  if (to.x == m.rect.left && to.y == m.rect.top) return;
  tell(w32::user::HostInput::Kind::Move, m.hwnd, to);
}

// The view of a switched mode's screen: a real window of its own over the whole monitor,
// marked full screen for the window manager that is there.
void Mirrors::update_screen_view(bool wanted, const std::string& title) {
  if (wanted == (screen_.window != nullptr)) return;
  if (!wanted) {
    destroy(screen_);
    screen_ = Mirror{};
    // The windows were left as they were; their pictures are shown again in full.
    for (auto& [h, m] : mirrors_) m.fresh = true;
    stacking_.clear();
    wanted_ = nullptr;
    return;
  }
  SDL_Window* win =
      sdl_.SDL_CreateWindow(utf8_of(title).c_str(), monitor_.x, monitor_.y, monitor_.w, monitor_.h,
                            SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS);
  if (!win) return;
  screen_.window = win;
  screen_.id = sdl_.SDL_GetWindowID(win);
  screen_.xid = x_ ? x_->window_of(win) : 0;
  screen_.full_screen = true;
  screen_.fresh = true;
  screen_.rect = RECT{0, 0, screen_width(), screen_height()};
  if (x_) x_->set_placed(screen_.xid, true);
  sdl_.SDL_ShowWindow(win);
  sdl_.SDL_SetWindowFullscreen(win, SDL_WINDOW_FULLSCREEN_DESKTOP);
  if (x_) {
    x_->activate(screen_.xid, 0, 0);
  } else {
    sdl_.SDL_RaiseWindow(win);
  }
}

void Mirrors::set_icon(Mirror& m, HICON icon) {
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
  if (screen_.window) {
    // The windows' damage is the screen view's: it is composed whole from the desktop.
    for (auto& [h, m] : mirrors_) take_damage(h);
    return present_screen_view();
  }
  bool any = false;
  for (auto& [h, m] : mirrors_) any = present(m) || any;
  return any;
}

bool Mirrors::present_screen_view() {
  Mirror& m = screen_;
  const uint64_t now = generation();
  if (!m.fresh && now == screen_generation_) return false;
  SDL_Surface* target = sdl_.SDL_GetWindowSurface(m.window);
  if (!target) return false;
  screen_generation_ = now;
  compose_desktop(m.picture);
  m.rect = RECT{0, 0, m.picture.width, m.picture.height};
  if (m.picture.width <= 0 || m.picture.height <= 0) return false;
  SDL_Surface* source = sdl_.SDL_CreateRGBSurfaceWithFormatFrom(
      m.picture.pixels.data(), m.picture.width, m.picture.height, 32, m.picture.width * 4,
      SDL_PIXELFORMAT_RGB888);
  if (!source) return false;
  // The mode's picture as large as the monitor allows, its proportions kept, black around.
  const double scale =
      std::min(double(target->w) / m.picture.width, double(target->h) / m.picture.height);
  m.shown.w = std::max(1, int(m.picture.width * scale));
  m.shown.h = std::max(1, int(m.picture.height * scale));
  m.shown.x = (target->w - m.shown.w) / 2;
  m.shown.y = (target->h - m.shown.h) / 2;
  if (m.fresh) {
    for (int y = 0; y < target->h; ++y)
      std::memset(static_cast<uint8_t*>(target->pixels) + y * target->pitch, 0,
                  static_cast<size_t>(target->w) * target->format->BytesPerPixel);
  }
  SDL_Rect dst = m.shown;
  sdl_.SDL_UpperBlitScaled(source, nullptr, target, &dst);
  sdl_.SDL_UpdateWindowSurface(m.window);
  sdl_.SDL_FreeSurface(source);
  m.fresh = false;
  return true;
}

bool Mirrors::present(Mirror& m) {
  Damage d = take_damage(m.hwnd);
  bool all = m.fresh || d.all;
  if (!all && d.rects.empty()) return false;
  SDL_Surface* target = sdl_.SDL_GetWindowSurface(m.window);
  if (!target) return false;
  // One look at the window manager's windows for all of this window's changes.
  const Scene scene = w32::user::shown_windows(m.hwnd);
  if (scale_ == 1 && present_in_place(m, scene, target, all, d.rects)) return true;
  all = all || m.picture.width != width(m.rect) || m.picture.height != height(m.rect);
  if (!all) all = !compose_window_areas(scene, m.picture, d.rects.data(), d.rects.size());
  if (all) compose_window(scene, m.picture);
  if (m.picture.width <= 0 || m.picture.height <= 0) return false;
  if (scale_ != 1) {
    present_scaled(m, target, all, d.rects);
    m.fresh = false;
    return true;
  }
  SDL_Surface* source = sdl_.SDL_CreateRGBSurfaceWithFormatFrom(
      m.picture.pixels.data(), m.picture.width, m.picture.height, 32, m.picture.width * 4,
      SDL_PIXELFORMAT_RGB888);
  if (!source) return false;
  if (all) {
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

// A high-dpi desktop: every pixel of the platform's picture becomes a square of the scale's
// side, so the picture is as sharp as the platform drew it.
void Mirrors::present_scaled(Mirror& m, SDL_Surface* target, bool all,
                             const std::vector<RECT>& rects) {
  const int k = scale_;
  const bool ours = target->format->BytesPerPixel == 4 && target->format->Rmask == 0x00FF0000 &&
                    target->format->Gmask == 0x0000FF00 && target->format->Bmask == 0x000000FF;
  std::vector<RECT> areas =
      all ? std::vector<RECT>{RECT{0, 0, m.picture.width, m.picture.height}} : rects;
  std::vector<SDL_Rect> changed;
  for (RECT r : areas) {
    r.left = std::max<LONG>(0, r.left);
    r.top = std::max<LONG>(0, r.top);
    r.right = std::min<LONG>({r.right, m.picture.width, target->w / k});
    r.bottom = std::min<LONG>({r.bottom, m.picture.height, target->h / k});
    if (r.left >= r.right || r.top >= r.bottom) continue;
    if (ours) {
      for (int y = r.top; y < r.bottom; ++y) {
        const uint32_t* from = &m.picture.pixels[static_cast<size_t>(y) * m.picture.width];
        auto* first = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target->pixels) +
                                                  static_cast<size_t>(y) * k * target->pitch);
        if (k == 2) {
          // The usual high-dpi desktop: two pixels written as one, which the compiler widens.
          for (int x = r.left; x < r.right; ++x) {
            const uint64_t c = from[x] & 0x00FFFFFF, pair = c | (c << 32);
            std::memcpy(first + 2 * x, &pair, sizeof pair);
          }
        } else {
          for (int x = r.left; x < r.right; ++x)
            for (int i = 0; i < k; ++i) first[x * k + i] = from[x] & 0x00FFFFFF;
        }
        for (int i = 1; i < k; ++i)
          std::memcpy(reinterpret_cast<uint8_t*>(first) + i * target->pitch + r.left * k * 4,
                      first + r.left * k, static_cast<size_t>(r.right - r.left) * k * 4);
      }
    } else {
      SDL_Surface* source = sdl_.SDL_CreateRGBSurfaceWithFormatFrom(
          m.picture.pixels.data(), m.picture.width, m.picture.height, 32, m.picture.width * 4,
          SDL_PIXELFORMAT_RGB888);
      if (!source) continue;
      SDL_Rect from{r.left, r.top, width(r), height(r)};
      SDL_Rect to{r.left * k, r.top * k, width(r) * k, height(r) * k};
      sdl_.SDL_UpperBlitScaled(source, &from, target, &to);
      sdl_.SDL_FreeSurface(source);
    }
    changed.push_back(SDL_Rect{r.left * k, r.top * k, width(r) * k, height(r) * k});
  }
  if (all)
    sdl_.SDL_UpdateWindowSurface(m.window);
  else if (!changed.empty())
    sdl_.SDL_UpdateWindowSurfaceRects(m.window, changed.data(), static_cast<int>(changed.size()));
}

// The usual case: the real window's surface has our pixel layout, so the windows are composed
// straight into it and only the changed rectangles go to the display.
bool Mirrors::present_in_place(Mirror& m, const Scene& scene, SDL_Surface* target, bool all,
                               const std::vector<RECT>& rects) {
  const SDL_PixelFormat* f = target->format;
  if (f->BytesPerPixel != 4 || f->Rmask != 0x00FF0000 || f->Gmask != 0x0000FF00 ||
      f->Bmask != 0x000000FF || target->w != width(m.rect) || target->h != height(m.rect))
    return false;
  PixelTarget out{static_cast<uint32_t*>(target->pixels), target->w, target->h,
                  static_cast<size_t>(target->pitch) / 4};
  if (all) {
    const RECT whole{0, 0, target->w, target->h};
    if (!compose_window_areas(scene, out, &whole, 1)) return false;
    sdl_.SDL_UpdateWindowSurface(m.window);
  } else {
    if (!compose_window_areas(scene, out, rects.data(), rects.size())) return false;
    std::vector<SDL_Rect> changed;
    for (const RECT& r : rects) changed.push_back(SDL_Rect{r.left, r.top, width(r), height(r)});
    sdl_.SDL_UpdateWindowSurfaceRects(m.window, changed.data(), static_cast<int>(changed.size()));
  }
  m.fresh = false;
  return true;
}

void Mirrors::moved(Uint32 id, int x, int y) {
  Mirror* m = by_id(id);
  if (!m || m->full_screen || m->popup) return;
  const POINT to{(x - monitor_.x) / scale_, (y - monitor_.y) / scale_};
  if (to.x == m->rect.left && to.y == m->rect.top) return;  // where we put it
  m->moving = true;
  m->moved_to = to;
  m->moved_at = sdl_.SDL_GetTicks64();
  OffsetRect(&m->rect, to.x - m->rect.left, to.y - m->rect.top);
  tell(w32::user::HostInput::Kind::Move, m->hwnd, to);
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
  if (screen_.window && screen_.id == id) return &screen_;
  for (auto& [h, m] : mirrors_)
    if (m.id == id) return &m;
  return nullptr;
}

POINT Mirrors::to_virtual(const Mirror& m, int x, int y) const {
  if (m.full_screen && m.shown.w > 0 && m.shown.h > 0)
    return POINT{m.rect.left + (x - m.shown.x) * width(m.rect) / m.shown.w,
                 m.rect.top + (y - m.shown.y) * height(m.rect) / m.shown.h};
  return POINT{m.rect.left + x / scale_, m.rect.top + y / scale_};
}

}  // namespace w32::display::desktop
