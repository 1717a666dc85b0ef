/*
 * The help viewer's windows; see help_viewer.h.
 *
 * The viewer runs on the thread that asked for help, like every window of the program that
 * owns it, so it needs no thread of its own and goes when the program goes. It checks once a
 * second whether the window that asked for it still exists, which closes it with its program
 * even when that program never says HELP_QUIT.
 */
#include "user/help/help_viewer.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <vector>

#include "gdi/internal.h"
#include "user/help/help_layout.h"
#include "user/texts/platform_texts.h"
#include "w32/resources.h"
#include "w32/machine.h"
#include "w32/user.h"
#include "w32/user_controls.h"
#include "w32/user_draw.h"

namespace w32::help {

namespace {

constexpr UINT_PTR kOwnerTimer = 1;
constexpr int kButtonBar = 30;
constexpr int kListWidth = 190;
constexpr uint32_t kMaxPictureSide = 4096;

// The whole state of one viewer window. Both window procedures look it up by handle for each
// message, so nothing is stored in the window itself.
struct Viewer {
  HWND hwnd = nullptr;
  HWND owner = nullptr;
  std::string path;
  std::shared_ptr<const HelpFile> file;
  // Points into *file, so it is valid only while `file` holds that document. It is null for a file
  // without topics, which the functions below test for.
  const Language* language = nullptr;
  std::string topic;
  // Ids of the topics left behind, the latest at the end.
  std::vector<std::string> history;
  Fonts fonts;
  // Boxes are in the coordinates of the unscrolled topic: subtract `scroll` to draw, add it to
  // look up a mouse position.
  TopicLayout layout;
  int scroll = 0;
  std::map<std::string, std::shared_ptr<gdi::Surface>> pictures;  // decoded on first use
};

// The open viewers, owned here: a viewer lives from its window's creation to its WM_DESTROY.
std::vector<std::unique_ptr<Viewer>>& viewers() {
  // Holding each viewer through a pointer keeps a Viewer* valid when the vector grows or another
  // viewer is erased.
  static std::vector<std::unique_ptr<Viewer>> v;
  return v;
}

// Destroys the viewer, so `v` must not be used after this call.
void forget(Viewer* v) {
  std::erase_if(viewers(), [v](const std::unique_ptr<Viewer>& p) { return p.get() == v; });
}

std::string folded(const std::string& s) {
  std::string out = s;
  // The cast matters: std::tolower is undefined for the negative values that a plain char above
  // 127 can have.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Gives null while the window is still being created, because open_viewer stores the handle only
// afterwards, and again once WM_DESTROY has dropped the record.
Viewer* viewer_of(HWND hwnd) {
  for (const auto& v : viewers())
    if (v->hwnd == hwnd) return v.get();
  return nullptr;
}

// Returns a decoded picture that the viewer owns, or null when the name is unknown or the data
// cannot be read.
const gdi::Surface* picture(Viewer* v, const std::string& name) {
  auto it = v->pictures.find(name);
  if (it == v->pictures.end()) {
    std::shared_ptr<gdi::Surface> s;
    auto bytes = v->file->pictures.find(name);
    if (bytes != v->file->pictures.end()) {
      auto decoded = std::make_shared<gdi::Surface>();
      if (gdi::read_png_bytes(bytes->second.data(), bytes->second.size(), *decoded,
                              kMaxPictureSide))
        s = std::move(decoded);
    }
    // A failure is stored as a null entry, so a bad picture is not decoded again at each paint.
    it = v->pictures.emplace(name, std::move(s)).first;
  }
  return it->second.get();
}

HWND pane_of(Viewer* v) {
  return GetDlgItem(v->hwnd, kTopicPane);
}

// Needed whenever the topic or the pane's width changes. It rebuilds the layout, brings the scroll
// position back into range and sets the scroll bar to match; without a topic the layout is empty.
void relayout(Viewer* v) {
  HWND pane = pane_of(v);
  const Topic* t = v->language ? v->language->find(v->topic) : nullptr;
  RECT rc{};
  GetClientRect(pane, &rc);
  if (!t) {
    v->layout = {};
  } else {
    HDC dc = GetDC(pane);
    v->layout = layout_topic(dc, v->fonts, *t, *v->language, rc.right, [v](const std::string& n) {
      const gdi::Surface* s = picture(v, n);
      return s ? SIZE{s->width, s->height} : SIZE{0, 0};
    });
    ReleaseDC(pane, dc);
  }
  const int page = std::max<int>(rc.bottom, 1);
  v->scroll = std::clamp(v->scroll, 0, std::max(0, v->layout.height - page));
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  // nMax is the last pixel row and not the height. For a topic 900 high in a pane of 400, nMax is
  // 899 and the furthest position 899 - 400 + 1 = 500, the same limit as the clamp above.
  si.nMax = std::max(v->layout.height - 1, 0);
  si.nPage = static_cast<UINT>(page);
  si.nPos = v->scroll;
  SetScrollInfo(pane, SB_VERT, &si, TRUE);
  InvalidateRect(pane, nullptr, TRUE);
}

// Row numbers equal topic indexes because open_viewer adds the titles in file order to a list
// without sorting. The Back button follows the history, so go_to changes the history before it
// calls this.
void select_in_list(Viewer* v) {
  if (!v->language) return;
  const auto& topics = v->language->topics;
  for (size_t i = 0; i < topics.size(); ++i)
    if (topics[i].id == v->topic) SendDlgItemMessageA(v->hwnd, kTopicList, LB_SETCURSEL, i, 0);
  EnableWindow(GetDlgItem(v->hwnd, kBackButton), !v->history.empty());
}

// All changes of topic pass through here. An unknown id returns false and leaves the topic,
// history and scroll position as they were.
bool go_to(Viewer* v, const std::string& id, bool remember) {
  const Topic* t = v->language ? v->language->find(id) : nullptr;
  if (!t) return false;
  // Going from a to b records a. The first topic shown and a topic shown again record nothing, so
  // Back does not lead to an empty id or to the same page.
  if (remember && !v->topic.empty() && v->topic != id) v->history.push_back(v->topic);
  v->topic = id;
  v->scroll = 0;
  SetWindowTextA(pane_of(v), t->title.c_str());
  relayout(v);
  select_in_list(v);
  return true;
}

void paint_pane(HWND pane, Viewer* v) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(pane, &ps);
  RECT rc{};
  GetClientRect(pane, &rc);
  FillRect(dc, &rc, GetSysColorBrush(COLOR_WINDOW));
  SetBkMode(dc, TRANSPARENT);
  for (const PlacedRun& r : v->layout.runs) {
    const int top = r.box.top - v->scroll;
    // Runs wholly above or below the pane are skipped.
    if (top > rc.bottom || r.box.bottom - v->scroll < 0) continue;
    SelectObject(dc, v->fonts.of(r.style));
    SetTextColor(dc, r.style == RunStyle::Link ? RGB(0, 0, 192) : RGB(0, 0, 0));
    TextOutA(dc, r.box.left, top, r.text.c_str(), static_cast<int>(r.text.size()));
  }
  for (const PlacedPicture& p : v->layout.pictures) {
    const gdi::Surface* s = picture(v, p.name);
    const int top = p.box.top - v->scroll;
    if (!s || top > rc.bottom || p.box.bottom - v->scroll < 0) continue;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = s->width;
    bi.bmiHeader.biHeight = -s->height;  // top-down rows, as the surface holds them
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    SetStretchBltMode(dc, HALFTONE);
    StretchDIBits(dc, p.box.left, top, p.box.right - p.box.left, p.box.bottom - p.box.top, 0, 0,
                  s->width, s->height, s->pixels.data(), &bi, DIB_RGB_COLORS, SRCCOPY);
  }
  EndPaint(pane, &ps);
}

// Callers may pass any position, as it is limited here: SB_BOTTOM passes the full height, which
// for a topic of 900 in a pane of 400 becomes 500. An unchanged position causes no repaint.
void scroll_to(HWND pane, Viewer* v, int pos) {
  RECT rc{};
  GetClientRect(pane, &rc);
  pos = std::clamp(pos, 0, std::max(0, v->layout.height - static_cast<int>(rc.bottom)));
  if (pos == v->scroll) return;
  v->scroll = pos;
  SetScrollPos(pane, SB_VERT, pos, TRUE);
  InvalidateRect(pane, nullptr, TRUE);
}

LRESULT CALLBACK pane_proc(HWND pane, UINT msg, WPARAM w, LPARAM l) {
  Viewer* v = viewer_of(GetParent(pane));
  if (!v) return DefWindowProcA(pane, msg, w, l);
  switch (msg) {
    case WM_PAINT:
      paint_pane(pane, v);
      return 0;
    case WM_ERASEBKGND:
      // Reports the background as erased, because paint_pane fills the whole client area itself;
      // erasing here as well would make scrolling flicker.
      return 1;
    case WM_VSCROLL: {
      RECT rc{};
      GetClientRect(pane, &rc);
      // A page keeps one line of the old view in sight: a pane 400 high moves by 384. In a very
      // low pane it still moves by 16.
      const int line = 16, page = std::max<int>(rc.bottom - line, line);
      SCROLLINFO si{};
      si.cbSize = sizeof si;
      // The tracking position is read from the scroll bar because the message itself carries only
      // 16 bits, too few for a very long topic.
      si.fMask = SIF_TRACKPOS;
      GetScrollInfo(pane, SB_VERT, &si);
      switch (LOWORD(w)) {
        case SB_LINEUP:
          scroll_to(pane, v, v->scroll - line);
          break;
        case SB_LINEDOWN:
          scroll_to(pane, v, v->scroll + line);
          break;
        case SB_PAGEUP:
          scroll_to(pane, v, v->scroll - page);
          break;
        case SB_PAGEDOWN:
          scroll_to(pane, v, v->scroll + page);
          break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
          scroll_to(pane, v, si.nTrackPos);
          break;
        case SB_TOP:
          scroll_to(pane, v, 0);
          break;
        case SB_BOTTOM:
          scroll_to(pane, v, v->layout.height);
          break;
        default:
          break;
      }
      return 0;
    }
    case WM_MOUSEWHEEL:
      // The high word is signed, hence the cast. One notch up (120) moves 48 pixels up, and -240
      // moves 96 down.
      scroll_to(pane, v, v->scroll - static_cast<short>(HIWORD(w)) / 120 * 48);
      return 0;
    case WM_KEYDOWN:
      if (w == VK_UP || w == VK_DOWN || w == VK_PRIOR || w == VK_NEXT) {
        const WORD code = w == VK_UP      ? SB_LINEUP
                          : w == VK_DOWN  ? SB_LINEDOWN
                          : w == VK_PRIOR ? SB_PAGEUP
                                          : SB_PAGEDOWN;
        // Sent on as a scroll message, so the line and page steps are worked out in one place.
        SendMessageA(pane, WM_VSCROLL, code, 0);
        return 0;
      }
      if (w == VK_BACK) {
        SendMessageA(GetParent(pane), WM_COMMAND, kBackButton, 0);
        return 0;
      }
      break;
    case WM_LBUTTONDOWN: {
      SetFocus(pane);
      // From pane to layout coordinates: a click at y 50 with the topic scrolled by 300 looks up y
      // 350. The link is then held in a string of its own, since go_to replaces the layout it came
      // from.
      POINT p{static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l)) + v->scroll};
      std::string link = v->layout.link_at(p);
      if (!link.empty()) go_to(v, link, true);
      return 0;
    }
    case WM_SETCURSOR: {
      POINT p;
      GetCursorPos(&p);
      ScreenToClient(pane, &p);
      p.y += v->scroll;
      if (!v->layout.link_at(p).empty()) {
        SetCursor(LoadCursorA(nullptr, IDC_HAND));
        // TRUE ends the processing; the default handling would put the class's arrow back.
        return TRUE;
      }
      break;
    }
    default:
      break;
  }
  return DefWindowProcA(pane, msg, w, l);
}

void place_children(HWND hwnd) {
  RECT rc{};
  GetClientRect(hwnd, &rc);
  MoveWindow(GetDlgItem(hwnd, kContentsButton), 6, 4, 90, 22, TRUE);
  MoveWindow(GetDlgItem(hwnd, kBackButton), 102, 4, 90, 22, TRUE);
  // The list keeps its width and the pane takes the rest: a client area of 760 by 560 gives a list
  // of 190 by 530 and a pane 568 wide. The lower limits of 0 keep a tiny window from producing
  // negative sizes.
  const int h = std::max<int>(rc.bottom - kButtonBar, 0);
  MoveWindow(GetDlgItem(hwnd, kTopicList), 0, kButtonBar, kListWidth, h, TRUE);
  MoveWindow(GetDlgItem(hwnd, kTopicPane), kListWidth + 2, kButtonBar,
             std::max<int>(rc.right - kListWidth - 2, 0), h, TRUE);
}

LRESULT CALLBACK viewer_proc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
  Viewer* v = viewer_of(hwnd);
  switch (msg) {
    case WM_SIZE:
      if (v) {
        place_children(hwnd);
        relayout(v);
      }
      return 0;
    case WM_COMMAND:
      if (!v) break;
      if (LOWORD(w) == kContentsButton && v->language && !v->language->topics.empty())
        go_to(v, v->language->topics.front().id, true);
      if (LOWORD(w) == kBackButton && !v->history.empty()) {
        // Copied before pop_back destroys the original. Going back is not remembered: with history
        // [a, b] and c on show, Back shows b and leaves [a].
        std::string back = v->history.back();
        v->history.pop_back();
        go_to(v, back, false);
      }
      if (LOWORD(w) == kTopicList && HIWORD(w) == LBN_SELCHANGE && v->language) {
        auto sel = SendDlgItemMessageA(hwnd, kTopicList, LB_GETCURSEL, 0, 0);
        // With nothing selected LB_GETCURSEL answers a negative value, which must not become an
        // index.
        if (sel >= 0 && static_cast<size_t>(sel) < v->language->topics.size())
          go_to(v, v->language->topics[static_cast<size_t>(sel)].id, true);
      }
      return 0;
    case WM_TIMER:
      // DestroyWindow runs WM_DESTROY before it returns and that frees `v`, so nothing may use `v`
      // after it.
      if (w == kOwnerTimer && v && v->owner && !IsWindow(v->owner)) DestroyWindow(hwnd);
      return 0;
    case WM_GETMINMAXINFO: {
      auto* mm = reinterpret_cast<MINMAXINFO*>(l);
      mm->ptMinTrackSize = {kListWidth + 200, 200};
      return 0;
    }
    case WM_DESTROY:
      if (v) {
        KillTimer(hwnd, kOwnerTimer);
        forget(v);
      }
      return 0;
    default:
      break;
  }
  return DefWindowProcA(hwnd, msg, w, l);
}

// A machine reopened under a test forgets its windows; the viewers go with them.
void forget_viewers() {
  // Only the records are dropped; DestroyWindow is not called, as the handles no longer name
  // windows.
  viewers().clear();
}

void register_classes() {
  // The static's initialiser runs once, so the listener is added a single time although each
  // open_viewer call comes through here.
  static const bool listening = (w32::machine::add_reopen_listener(forget_viewers), true);
  (void)listening;
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  // Both classes are registered together, so finding the first one is enough.
  if (GetClassInfoExA(nullptr, kViewerClass, &wc)) return;
  wc = {};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = viewer_proc;
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  wc.lpszClassName = kViewerClass;
  RegisterClassExA(&wc);
  // The rest of the structure, such as the arrow cursor, is shared by both classes.
  wc.lpfnWndProc = pane_proc;
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
  wc.lpszClassName = kTopicClass;
  RegisterClassExA(&wc);
}

}  // namespace

// Paths are compared without regard to case, so a help file asked for again in other spelling
// finds its open window.
HWND find_viewer(const std::string& full_path) {
  const std::string key = folded(full_path);
  for (const auto& v : viewers())
    if (folded(v->path) == key && IsWindow(v->hwnd)) return v->hwnd;
  return nullptr;
}

// Opens the window with its list filled but no topic chosen; show_topic or show_contents must
// follow to fill the pane. `file` must not be null.
HWND open_viewer(HWND owner, const std::string& full_path, std::shared_ptr<const HelpFile> file) {
  register_classes();
  viewers().push_back(std::make_unique<Viewer>());
  Viewer* v = viewers().back().get();
  v->owner = owner;
  v->path = full_path;
  v->file = std::move(file);
  v->language = v->file->language_for(w32::res::language_tag(w32::res::machine_language()));
  const std::string caption = v->file->title.empty() ? std::string("Help") : v->file->title;
  // Beside the screen's left edge, as large as the screen comfortably allows.
  const int width = std::min(760, std::max(w32::machine::screen_width() - 40, 400));
  // A screen 600 high gives 540 and a larger one at most 560. On a screen 240 high the lower limit
  // of 300 applies, even though the window is then taller than the screen.
  const int height = std::min(560, std::max(w32::machine::screen_height() - 60, 300));
  HWND hwnd =
      CreateWindowExA(0, kViewerClass, caption.c_str(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 20,
                      30, width, height, nullptr, nullptr, nullptr, nullptr);
  if (!hwnd) {
    // The record was added before the window existed, so no WM_DESTROY will remove it.
    forget(v);
    return nullptr;
  }
  // Must come before the children are made, because their messages look up the viewer by this
  // handle.
  v->hwnd = hwnd;
  HFONT gui = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  auto child = [&](const char* cls, const char* text, DWORD style, DWORD ex, int id) {
    // The size is a placeholder until place_children runs. For a child window the menu argument
    // carries the control id.
    HWND c = CreateWindowExA(ex, cls, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 10, 10, hwnd,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    SendMessageA(c, WM_SETFONT, reinterpret_cast<WPARAM>(gui), 0);
    return c;
  };
  child("BUTTON", w32::text::tr("&Contents"), BS_PUSHBUTTON | WS_TABSTOP, 0, kContentsButton);
  child("BUTTON", w32::text::tr("&Back"), BS_PUSHBUTTON | WS_TABSTOP, 0, kBackButton);
  HWND list =
      child("LISTBOX", "", LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE, kTopicList);
  child(kTopicClass, "", WS_VSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE, kTopicPane);
  if (v->language)
    for (const Topic& t : v->language->topics)
      SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t.title.c_str()));
  place_children(hwnd);
  // A viewer without an owner gets no timer and stays until it is closed.
  if (owner) SetTimer(hwnd, kOwnerTimer, 1000, nullptr);
  ShowWindow(hwnd, SW_SHOWNORMAL);
  return hwnd;
}

bool show_topic(HWND viewer, const std::string& id) {
  Viewer* v = viewer_of(viewer);
  return v && go_to(v, id, true);
}

bool show_contents(HWND viewer) {
  Viewer* v = viewer_of(viewer);
  if (!v || !v->language || v->language->topics.empty()) return false;
  return go_to(v, v->language->topics.front().id, true);
}

std::string topic_for_context(HWND viewer, uint32_t context) {
  Viewer* v = viewer_of(viewer);
  const Topic* t = v && v->language ? v->language->find_context(context) : nullptr;
  return t ? t->id : std::string();
}

// Gives the middle of the first run of the link that lies fully inside the pane, in pane
// coordinates. A box from 40 to 100 across and 350 to 366 down, scrolled by 300, gives (70, 58).
std::optional<POINT> link_position(HWND viewer, const std::string& id) {
  Viewer* v = viewer_of(viewer);
  if (!v) return std::nullopt;
  RECT rc{};
  GetClientRect(pane_of(v), &rc);
  for (const PlacedRun& r : v->layout.runs) {
    const int top = r.box.top - v->scroll;
    if (r.link == id && top >= 0 && r.box.bottom - v->scroll <= rc.bottom)
      return POINT{(r.box.left + r.box.right) / 2, (top + r.box.bottom - v->scroll) / 2};
  }
  return std::nullopt;
}

void close_viewers_of(HWND owner) {
  // The handles are collected first because each DestroyWindow erases an entry from viewers(),
  // which would break a loop over it.
  std::vector<HWND> doomed;
  for (const auto& v : viewers())
    if (v->owner == owner) doomed.push_back(v->hwnd);
  for (HWND h : doomed) DestroyWindow(h);
}

}  // namespace w32::help
