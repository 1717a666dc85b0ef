/*
 * What every standard control shares: its state record in the window's extra bytes, the
 * notifications to its parent, the colours the parent chooses (WM_CTLCOLOR*), the font, and
 * the pieces of the classic 3-D look (button faces, arrows, check marks, radio dots, embossed
 * disabled text, mnemonic underlines).
 */
#ifndef W32_USER_CONTROLS_CONTROL_SUPPORT_H
#define W32_USER_CONTROLS_CONTROL_SUPPORT_H

#include <string>
#include <string_view>
#include <unordered_map>

#include "w32/gdi.h"
#include "w32/user.h"

namespace w32::controls {

// Controls keep a pointer to their state in the first extra slot of the window.
constexpr int kStateBytes = sizeof(void*);

template <class T>
T* state_of(HWND h) {
  return reinterpret_cast<T*>(GetWindowLongPtrA(h, 0));
}
template <class T>
T* attach_state(HWND h) {
  T* s = new T;
  SetWindowLongPtrA(h, 0, reinterpret_cast<LONG_PTR>(s));
  return s;
}
template <class T>
void detach_state(HWND h) {
  delete state_of<T>(h);
  SetWindowLongPtrA(h, 0, 0);
}

// WM_COMMAND(id, code, control) to the control's parent.
void notify_parent(HWND control, WORD code);
// Sends the WM_CTLCOLOR* message to the parent and returns the brush to fill with; when the
// parent leaves it to the default, sets the default colours for `msg` on the DC.
HBRUSH parent_brush(HWND control, HDC dc, UINT msg);
// The font a control draws with when none was set: the system font, as on the platform.
HFONT default_font();

// Selects a font for the lifetime of the object.
class FontScope {
 public:
  FontScope(HDC dc, HFONT font);
  ~FontScope();
  FontScope(const FontScope&) = delete;
  FontScope& operator=(const FontScope&) = delete;

 private:
  HDC dc_;
  HGDIOBJ old_;
};

// Pixel widths of text in one font, character by character (the platform's fonts do not
// kern, so a run is as wide as its characters), cached for the edit and list boxes.
class TextWidths {
 public:
  explicit TextWidths(HFONT font);
  ~TextWidths();
  TextWidths(const TextWidths&) = delete;
  TextWidths& operator=(const TextWidths&) = delete;
  int width(std::string_view text);
  int height() const { return height_; }
  int ascent() const { return ascent_; }
  // Byte length of the character starting at `pos` (UTF-8 sequences count as one).
  static size_t char_length(std::string_view text, size_t pos);
  static size_t prev_char(std::string_view text, size_t pos);

 private:
  int char_width(std::string_view ch);
  HFONT font_;
  HDC dc_ = nullptr;
  int height_ = 0, ascent_ = 0;
  std::unordered_map<std::string, int> cache_;
};

// True when the whole text is valid UTF-8 (how the platform's text functions read it).
bool is_utf8(std::string_view text);

void fill_sys(HDC dc, const RECT& r, int sys_color);
void fill_color(HDC dc, const RECT& r, COLORREF c);
// The classic raised button face (two-pixel edges) or its pushed form; `default_frame` adds
// the black outline of the default push button. Returns the area inside the edges.
RECT draw_button_face(HDC dc, RECT r, bool pushed, bool default_frame);
enum class Arrow { Up, Down, Left, Right };
void draw_arrow(HDC dc, const RECT& r, Arrow dir, bool enabled);
// The 13-pixel check box and the 12-pixel radio button of the classic look.
void draw_check_box(HDC dc, int x, int y, UINT state, bool pushed, bool enabled);
void draw_radio_button(HDC dc, int x, int y, bool checked, bool pushed, bool enabled);
void draw_focus(HDC dc, const RECT& r);

// A label: "&" marks the mnemonic (drawn underlined, "&&" is a literal "&") unless
// DT_NOPREFIX; disabled labels are drawn embossed. Returns the height drawn.
int draw_label(HDC dc, std::string_view text, RECT r, UINT dt_format, bool enabled, COLORREF color);
// The text without its mnemonic markers, and the mnemonic character (0 when none).
std::string strip_mnemonic(std::string_view text, char* mnemonic = nullptr);

// Makes a rectangle of the control's own surface show what lies beneath it (for group box
// and frame interiors). The compositor treats such pixels as see-through; until it does, they
// show the dialog face colour.
void make_see_through(HWND control, const RECT& client_rect);

// Every control reports focus here so that a dialog can move its default button.
void control_got_focus(HWND control);

// Registration helper: a system class with the state slot, the arrow cursor and no brush.
void register_control_class(const char* name, WNDPROC proc, UINT style, int extra = kStateBytes,
                            LPCSTR cursor = IDC_ARROW);

}  // namespace w32::controls

#endif
