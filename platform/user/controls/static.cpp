/*
 * The "Static" class: labels (left, centred, right, with or without word wrap), frames and
 * filled rectangles, etched lines, icons and bitmaps.
 *
 * A static is transparent to the mouse unless SS_NOTIFY asks for clicks, so a click on a
 * label reaches the dialog beneath. Frames leave their inside to what lies beneath, so a
 * dialog may paint inside a frame (a progress bar drawn by the dialog itself).
 * Icon and bitmap statics of a template name their picture by resource id; the dialog manager
 * passes such an id as the text "\xFF" followed by the id's two bytes.
 */
#include <string>

#include "user/controls/control_classes.h"
#include "user/controls/control_support.h"
#include "w32/user.h"
#include "w32/user_draw.h"

namespace w32::controls {
namespace {

// Draws labels, frames and pictures from a small state object per window, attached at WM_NCCREATE
// and detached at WM_NCDESTROY. static_proc answers the messages, and paint chooses a painter by
// the type bits of the style, handing an owner-drawn static to its parent. Pictures named at
// creation are loaded in WM_NCCREATE, and the control is sized to them in WM_CREATE and again when
// a message sets another one. Style and text are read from the window at each use, so the state
// holds just the font and the picture.
constexpr UINT kOdtStatic = 5;
constexpr DWORD kRealSizeControl = 0x40;  // SS_REALSIZECONTROL

// The image and its type change together, because measuring and painting treat the handle
// according to image_type. The font is borrowed and not deleted here.
struct StaticState {
  HFONT font = nullptr;
  HANDLE image = nullptr;
  UINT image_type = IMAGE_ICON;
};

DWORD style_of(HWND h) {
  return static_cast<DWORD>(GetWindowLongA(h, GWL_STYLE));
}
// The type is a number in the low bits, not a set of flags, so it must be compared as a whole;
// SS_LEFT is 0 and could not be tested as a bit.
DWORD type_of(HWND h) {
  return style_of(h) & SS_TYPEMASK;
}

std::string text_of(HWND h) {
  int n = GetWindowTextLengthA(h);
  // One character more than the text, for the null that GetWindowTextA writes; the resize below
  // cuts it off again.
  std::string s(static_cast<size_t>(n) + 1, '\0');
  GetWindowTextA(h, s.data(), n + 1);
  s.resize(static_cast<size_t>(n));
  return s;
}

bool is_text_type(DWORD t) {
  return t == SS_LEFT || t == SS_CENTER || t == SS_RIGHT || t == SS_SIMPLE ||
         t == SS_LEFTNOWORDWRAP;
}

// Sizes the control to its picture, as the platform does unless asked not to.
void fit_to_image(HWND h, StaticState* s) {
  DWORD st = style_of(h);
  if (!s->image || (st & (SS_CENTERIMAGE | kRealSizeControl))) return;
  int w = 0, ht = 0;
  if (s->image_type == IMAGE_ICON) {
    // Icons count with the system's icon size, whatever their own, because paint_picture draws
    // them at that size.
    w = GetSystemMetrics(SM_CXICON);
    ht = GetSystemMetrics(SM_CYICON);
  } else {
    BITMAP bm{};
    if (!GetObjectA(s->image, sizeof bm, &bm)) return;
    w = bm.bmWidth;
    ht = bm.bmHeight;
  }
  RECT wr, cr;
  GetWindowRect(h, &wr);
  GetClientRect(h, &cr);
  // Window size minus client size is the border, added so that the picture fills the client area:
  // a window 104 wide with a client width of 100 becomes 36 wide for a 32-pixel icon.
  int extra_w = (wr.right - wr.left) - cr.right, extra_h = (wr.bottom - wr.top) - cr.bottom;
  SetWindowPos(h, nullptr, 0, 0, w + extra_w, ht + extra_h,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Tries the module's own resources first and then, with a null instance, the system's predefined
// ones. If both fail the result is null, and the control paints its background only.
HANDLE load_picture(HINSTANCE inst, LPCSTR name, DWORD type) {
  if (type == SS_BITMAP) {
    HBITMAP b = LoadBitmapA(inst, name);
    return b ? b : LoadBitmapA(nullptr, name);
  }
  HICON i = LoadIconA(inst, name);
  return i ? i : LoadIconA(nullptr, name);
}

void paint_text(HWND h, HDC dc, StaticState* s, const RECT& client, HBRUSH bg) {
  DWORD st = style_of(h);
  DWORD t = st & SS_TYPEMASK;
  FillRect(dc, &client, bg);
  UINT fmt = DT_EXPANDTABS;
  switch (t) {
    case SS_CENTER:
      fmt |= DT_CENTER | DT_WORDBREAK;
      break;
    case SS_RIGHT:
      fmt |= DT_RIGHT | DT_WORDBREAK;
      break;
    case SS_SIMPLE:
      // Assigned rather than added, so a simple label neither expands tabs nor wraps.
      fmt = DT_LEFT | DT_SINGLELINE;
      break;
    case SS_LEFTNOWORDWRAP:
      fmt |= DT_LEFT;
      break;
    default:
      fmt |= DT_LEFT | DT_WORDBREAK;
  }
  if (st & SS_NOPREFIX) fmt |= DT_NOPREFIX;
  // Has to follow the switch, since it takes back the word wrap set there: DT_VCENTER works only
  // together with DT_SINGLELINE.
  if (st & SS_CENTERIMAGE) fmt = (fmt & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
  // The three ellipsis styles share two bits, and SS_WORDELLIPSIS is both of them set, so the pair
  // is compared as one value instead of bit by bit.
  switch (st & SS_WORDELLIPSIS) {
    case SS_ENDELLIPSIS:
      fmt |= DT_END_ELLIPSIS;
      break;
    case SS_PATHELLIPSIS:
      fmt |= DT_PATH_ELLIPSIS;
      break;
    case SS_WORDELLIPSIS:
      fmt |= DT_WORD_ELLIPSIS;
      break;
  }
  FontScope fs(dc, s->font);
  draw_label(dc, text_of(h), client, fmt, IsWindowEnabled(h), GetTextColor(dc));
}

// The solid rectangles cover the whole client area; the hollow shapes call make_see_through before
// drawing their edge. A type not listed draws nothing.
void paint_frame(HWND h, HDC dc, DWORD t, const RECT& client) {
  int sys = COLOR_WINDOWFRAME;
  if (t == SS_GRAYRECT || t == SS_GRAYFRAME) sys = COLOR_3DSHADOW;
  if (t == SS_WHITERECT || t == SS_WHITEFRAME) sys = COLOR_3DHILIGHT;
  RECT r = client;
  switch (t) {
    case SS_BLACKRECT:
    case SS_GRAYRECT:
    case SS_WHITERECT:
      fill_sys(dc, r, sys);
      return;
    case SS_BLACKFRAME:
    case SS_GRAYFRAME:
    case SS_WHITEFRAME:
      make_see_through(h, client);
      FrameRect(dc, &r, GetSysColorBrush(sys));
      return;
    case SS_ETCHEDFRAME:
      make_see_through(h, client);
      DrawEdge(dc, &r, EDGE_ETCHED, BF_RECT);
      return;
    case SS_ETCHEDHORZ:
      make_see_through(h, client);
      DrawEdge(dc, &r, EDGE_ETCHED, BF_TOP);
      return;
    case SS_ETCHEDVERT:
      make_see_through(h, client);
      DrawEdge(dc, &r, EDGE_ETCHED, BF_LEFT);
      return;
  }
}

void paint_picture(HWND h, HDC dc, StaticState* s, const RECT& client, HBRUSH bg) {
  FillRect(dc, &client, bg);
  if (!s->image) return;
  bool centre = (style_of(h) & SS_CENTERIMAGE) != 0;
  if (s->image_type == IMAGE_ICON) {
    int w = GetSystemMetrics(SM_CXICON), ht = GetSystemMetrics(SM_CYICON);
    // A 32-pixel icon in a client width of 100 starts at 34. A picture larger than the control
    // gets a negative offset and is cropped equally on both sides.
    int x = centre ? (client.right - w) / 2 : 0, y = centre ? (client.bottom - ht) / 2 : 0;
    DrawIconEx(dc, x, y, static_cast<HICON>(s->image), w, ht, 0, nullptr, DI_NORMAL);
    return;
  }
  BITMAP bm{};
  if (!GetObjectA(s->image, sizeof bm, &bm)) return;
  HDC mem = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(mem, s->image);
  int x = centre ? (client.right - bm.bmWidth) / 2 : 0,
      y = centre ? (client.bottom - bm.bmHeight) / 2 : 0;
  BitBlt(dc, x, y, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
  // The image has to be out of the memory DC before that is deleted, as a bitmap can be selected
  // into one DC at a time and the next paint selects it again.
  SelectObject(mem, old);
  DeleteDC(mem);
}

void paint(HWND h, StaticState* s) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(h, &ps);
  if (!dc) return;
  RECT client;
  GetClientRect(h, &client);
  DWORD t = type_of(h);
  if (t == SS_OWNERDRAW) {
    DRAWITEMSTRUCT di{};
    di.CtlType = kOdtStatic;
    di.CtlID = static_cast<UINT>(GetDlgCtrlID(h));
    di.itemAction = ODA_DRAWENTIRE;
    di.itemState = IsWindowEnabled(h) ? 0 : ODS_DISABLED;
    di.hwndItem = h;
    di.hDC = dc;
    di.rcItem = client;
    if (HWND parent = GetParent(h))
      SendMessageA(parent, WM_DRAWITEM, di.CtlID, reinterpret_cast<LPARAM>(&di));
  } else if (is_text_type(t)) {
    paint_text(h, dc, s, client, parent_brush(h, dc, WM_CTLCOLORSTATIC));
  } else if (t == SS_ICON || t == SS_BITMAP) {
    paint_picture(h, dc, s, client, parent_brush(h, dc, WM_CTLCOLORSTATIC));
  } else {
    paint_frame(h, dc, t, client);
  }
  EndPaint(h, &ps);
}

LRESULT CALLBACK static_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  auto* s = state_of<StaticState>(h);
  if (!s && msg != WM_NCCREATE) return DefWindowProcA(h, msg, wp, lp);
  switch (msg) {
    case WM_NCCREATE: {
      s = attach_state<StaticState>(h);
      auto* cs = reinterpret_cast<CREATESTRUCTA*>(lp);
      // Taken from the creation data, which holds the style the window is being created with.
      DWORD t = static_cast<DWORD>(cs->style) & SS_TYPEMASK;
      if (t == SS_ICON || t == SS_BITMAP) {
        s->image_type = t == SS_ICON ? IMAGE_ICON : IMAGE_BITMAP;
        LPCSTR name = cs->lpszName;
        // IS_INTRESOURCE is tested before the first byte is read, because a numeric id is not a
        // pointer to text.
        if (name && !IS_INTRESOURCE(name) && static_cast<unsigned char>(name[0]) == 0xFF) {
          // Low byte first: the bytes 0x2C and 0x01 give 0x012C, which is id 300. The unsigned
          // casts keep bytes from 0x80 up from spreading their sign into the high half.
          WORD id = static_cast<WORD>(static_cast<unsigned char>(name[1]) |
                                      (static_cast<unsigned char>(name[2]) << 8));
          s->image = load_picture(cs->hInstance, MAKEINTRESOURCEA(id), t);
        } else if (name && *name) {
          s->image = load_picture(cs->hInstance, name, t);
        }
        // The title is changed in a copy, so the caller's creation data stays as it was.
        CREATESTRUCTA copy = *cs;
        copy.lpszName = "";
        return DefWindowProcA(h, msg, wp, reinterpret_cast<LPARAM>(&copy));
      }
      return DefWindowProcA(h, msg, wp, lp);
    }
    case WM_CREATE:
      // Done before fit_to_image, so that the border measured there already includes the static
      // edge. SWP_FRAMECHANGED makes the system recompute the frame for the new extended style.
      if (style_of(h) & SS_SUNKEN) {
        SetWindowLongA(h, GWL_EXSTYLE, GetWindowLongA(h, GWL_EXSTYLE) | WS_EX_STATICEDGE);
        SetWindowPos(h, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
      }
      fit_to_image(h, s);
      return 0;
    case WM_NCDESTROY:
      detach_state<StaticState>(h);
      return DefWindowProcA(h, msg, wp, lp);
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      paint(h, s);
      return 0;
    case WM_NCHITTEST:
      return (style_of(h) & SS_NOTIFY) ? HTCLIENT : HTTRANSPARENT;
    case WM_LBUTTONDOWN:
      if (style_of(h) & SS_NOTIFY) notify_parent(h, STN_CLICKED);
      return 0;
    case WM_LBUTTONDBLCLK:
      if (style_of(h) & SS_NOTIFY) notify_parent(h, STN_DBLCLK);
      return 0;
    case WM_ENABLE:
      if (style_of(h) & SS_NOTIFY) notify_parent(h, wp ? STN_ENABLE : STN_DISABLE);
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case WM_SETFONT:
      s->font = reinterpret_cast<HFONT>(wp);
      if (LOWORD(lp)) InvalidateRect(h, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(s->font);
    case WM_SETTEXT: {
      // The default procedure stores the text; the repaint has to come after it, as painting reads
      // the text back from the window.
      LRESULT r = DefWindowProcA(h, msg, wp, lp);
      InvalidateRect(h, nullptr, TRUE);
      return r;
    }
    case STM_SETICON: {
      // Fetched before it is overwritten. The previous handle goes back to the sender undestroyed,
      // and only if it was an icon; a bitmap set earlier is answered with null.
      HANDLE old = s->image_type == IMAGE_ICON ? s->image : nullptr;
      s->image = reinterpret_cast<HANDLE>(wp);
      s->image_type = IMAGE_ICON;
      fit_to_image(h, s);
      InvalidateRect(h, nullptr, TRUE);
      return reinterpret_cast<LRESULT>(old);
    }
    case STM_GETICON:
      return s->image_type == IMAGE_ICON ? reinterpret_cast<LRESULT>(s->image) : 0;
    case STM_SETIMAGE: {
      HANDLE old = s->image_type == wp ? s->image : nullptr;
      s->image = reinterpret_cast<HANDLE>(lp);
      // Set before fit_to_image, which measures the handle by this type.
      s->image_type = static_cast<UINT>(wp);
      fit_to_image(h, s);
      InvalidateRect(h, nullptr, TRUE);
      return reinterpret_cast<LRESULT>(old);
    }
    case STM_GETIMAGE:
      return s->image_type == wp ? reinterpret_cast<LRESULT>(s->image) : 0;
  }
  return DefWindowProcA(h, msg, wp, lp);
}

}  // namespace

void register_static_class() {
  // CS_DBLCLKS is needed for WM_LBUTTONDBLCLK to arrive, and with it STN_DBLCLK.
  register_control_class(WC_STATICA, static_proc, CS_DBLCLKS | CS_PARENTDC);
}

}  // namespace w32::controls
