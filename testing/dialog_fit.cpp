/*
 * Measuring a dialog's texts against their controls; see dialog_fit.h.
 */
#include "w32test/dialog_fit.h"

#include <cctype>

#include "w32/gdi.h"
#include "w32/user_controls.h"
#include "w32test/ui_input.h"

namespace w32test {

std::string accelerator_key(const std::string& text) {
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    std::string key = text.substr(i + 1, 1);
    if (static_cast<unsigned char>(key[0]) < 0x80)
      key[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(key[0])));
    return key;
  }
  return "";
}

std::vector<std::string> clipped_controls(HWND dialog) {
  std::vector<std::string> out;
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    const std::string cls = class_of(c);
    if (!IsWindowVisible(c) || (cls != "Button" && cls != "Static")) continue;
    const std::string text = text_of(c);
    if (text.empty() || text.find('\n') != std::string::npos) continue;
    const DWORD style = static_cast<DWORD>(GetWindowLongA(c, GWL_STYLE));
    // Labels that wrap have the room of their lines; pictures and frames have no text.
    if (cls == "Static" && (style & SS_TYPEMASK) != SS_LEFTNOWORDWRAP &&
        (style & SS_TYPEMASK) != SS_SIMPLE) {
      if ((style & SS_TYPEMASK) > SS_RIGHT) continue;
      RECT rc{};
      GetClientRect(c, &rc);
      HDC dc = GetDC(c);
      HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(c, WM_GETFONT, 0, 0)));
      TEXTMETRICA tm{};
      GetTextMetricsA(dc, &tm);
      SelectObject(dc, old);
      ReleaseDC(c, dc);
      // More than one line of room: a wrapping label fits by wrapping.
      if (rc.bottom >= 2 * tm.tmHeight) continue;
    }
    std::string shown;
    for (size_t i = 0; i < text.size(); ++i)
      if (text[i] != '&' || (i + 1 < text.size() && text[i + 1] == '&')) shown += text[i];
    HDC dc = GetDC(c);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(c, WM_GETFONT, 0, 0)));
    SIZE ext{};
    GetTextExtentPoint32A(dc, shown.c_str(), static_cast<int>(shown.size()), &ext);
    SelectObject(dc, old);
    ReleaseDC(c, dc);
    RECT rc{};
    GetClientRect(c, &rc);
    const DWORD kind = style & 0x0F;
    int room = rc.right;
    if (cls == "Button" &&
        (kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_RADIOBUTTON ||
         kind == BS_AUTORADIOBUTTON || kind == BS_3STATE || kind == BS_AUTO3STATE))
      room -= 16;  // the box and its gap
    else if (cls == "Button" && kind == BS_GROUPBOX)
      room -= 16;  // the frame's corners on both sides of the title
    else if (cls == "Button")
      room -= 4;  // the raised edges
    if (ext.cx > room)
      out.push_back(text + " (" + std::to_string(ext.cx) + " > " + std::to_string(room) + ")");
  }
  return out;
}

}  // namespace w32test
