/*
 * Templates of property sheets. A page's template is the program's own, usually written for a
 * pop-up; the sheet copies it and makes the copy a child dialog (DS_CONTROL, no caption or
 * frame), leaving its controls as they are. The copy needs the template's length, which the
 * platform's in-memory form only gives by walking it.
 */
#include <algorithm>
#include <cstring>

#include "comctl/property_sheet.h"
#include "user/internal.h"
#include "w32/kernel.h"
#include "w32/resources.h"

namespace w32::comctl::sheet {

namespace {

struct Reader {
  const uint8_t* base;
  size_t at = 0;
  uint16_t word() {
    uint16_t v;
    std::memcpy(&v, base + at, 2);
    at += 2;
    return v;
  }
  uint32_t dword() {
    uint32_t v;
    std::memcpy(&v, base + at, 4);
    at += 4;
    return v;
  }
  // A name or ordinal: nothing, 0xFFFF and a number, or a zero-terminated UTF-16 text.
  void name() {
    uint16_t first = word();
    if (first == 0) return;
    if (first == 0xFFFF) {
      word();
      return;
    }
    while (word() != 0) {
    }
  }
  void align4() { at = (at + 3) & ~static_cast<size_t>(3); }
};

// The byte length of a DLGTEMPLATE or DLGTEMPLATEEX with its items. The template has been
// read successfully by the dialog manager before, so it is well formed.
size_t template_length(const void* tmpl) {
  Reader r{static_cast<const uint8_t*>(tmpl)};
  uint16_t ver = r.word(), sig = r.word();
  bool ex = ver == 1 && sig == 0xFFFF;
  r.at = 0;
  uint32_t style;
  uint16_t count;
  if (ex) {
    r.at = 8;   // version, signature, help id
    r.dword();  // extended style
    style = r.dword();
    count = r.word();
  } else {
    style = r.dword();
    r.dword();
    count = r.word();
  }
  r.at += 8;  // x, y, cx, cy
  r.name();   // menu
  r.name();   // class
  r.name();   // caption
  if (style & DS_SETFONT) {
    r.word();           // point size
    if (ex) r.at += 4;  // weight, italic, charset
    r.name();
  }
  for (uint16_t i = 0; i < count; ++i) {
    r.align4();
    r.at += ex ? 24 : 18;
    r.name();  // class
    r.name();  // text
    uint16_t extra = r.word();
    // A classic template's creation data counts its own size word; an extended one's does not.
    if (extra) r.at += ex ? extra : extra - 2;
  }
  return r.at;
}

std::string load_string(HINSTANCE inst, LPCSTR id_or_text) {
  if (!id_or_text) return {};
  if (!IS_INTRESOURCE(id_or_text)) return id_or_text;
  char buf[512];
  int n = LoadStringA(inst, static_cast<UINT>(reinterpret_cast<ULONG_PTR>(id_or_text)), buf,
                      sizeof buf);
  return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

}  // namespace

HPROPSHEETPAGE copy_page(LPCPROPSHEETPAGEA psp) {
  if (!psp || psp->dwSize < PROPSHEETPAGEA_V1_SIZE) return nullptr;
  auto* page = new _PSP;
  size_t n = std::max<size_t>(psp->dwSize, sizeof(PROPSHEETPAGEA));
  page->bytes.assign(n, 0);
  std::memcpy(page->bytes.data(), psp, psp->dwSize);
  return page;
}

void release_page(HPROPSHEETPAGE page) {
  if (!page) return;
  PROPSHEETPAGEA* psp = page->psp();
  if ((psp->dwFlags & PSP_USECALLBACK) && psp->pfnCallback)
    psp->pfnCallback(nullptr, PSPCB_RELEASE, psp);
  if ((psp->dwFlags & PSP_USEREFPARENT) && psp->pcRefParent && *psp->pcRefParent > 0)
    --*psp->pcRefParent;
  delete page;
}

bool prepare_page(Page& page) {
  PROPSHEETPAGEA* psp = page.psp();
  const void* tmpl =
      (psp->dwFlags & PSP_DLGINDIRECT)
          ? static_cast<const void*>(psp->pResource)
          : static_cast<const void*>(w32::dlg::find_template(psp->hInstance, psp->pszTemplate));
  w32::dialog::DialogTemplate t;
  if (!tmpl || !w32::dialog::read_template(tmpl, t)) return false;
  page.cx = t.cx;
  page.cy = t.cy;
  page.caption =
      (psp->dwFlags & PSP_USETITLE) ? load_string(psp->hInstance, psp->pszTitle) : t.caption;
  size_t n = template_length(tmpl);
  page.child_template.assign(static_cast<const uint8_t*>(tmpl),
                             static_cast<const uint8_t*>(tmpl) + n);
  // The style fields of the copy: a child dialog that is a control parent.
  const DWORD drop = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX |
                     WS_MAXIMIZEBOX | WS_DISABLED | WS_VISIBLE | DS_MODALFRAME | DS_CENTER |
                     DS_CENTERMOUSE | DS_ABSALIGN | DS_SYSMODAL | DS_CONTEXTHELP;
  size_t style_at = t.extended ? 12 : 0, ex_at = t.extended ? 8 : 4;
  DWORD style, ex;
  std::memcpy(&style, page.child_template.data() + style_at, 4);
  std::memcpy(&ex, page.child_template.data() + ex_at, 4);
  style = (style & ~drop) | WS_CHILD | DS_CONTROL | DS_3DLOOK;
  ex |= WS_EX_CONTROLPARENT;
  std::memcpy(page.child_template.data() + style_at, &style, 4);
  std::memcpy(page.child_template.data() + ex_at, &ex, 4);
  return true;
}

std::vector<uint8_t> sheet_template(const Sheet& s, short page_cx, short page_cy) {
  w32::dlg::Template t;
  t.style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT |
            DS_3DLOOK | DS_CENTER;
  t.ex_style = WS_EX_CONTROLPARENT | WS_EX_DLGMODALFRAME;
  t.caption = s.caption;
  t.cx = static_cast<short>(kMargin + page_cx + kMargin);
  short line_y = static_cast<short>(kMargin + page_cy + kLineGap);
  short button_y = static_cast<short>(line_y + 2 + kMargin);
  t.cy = static_cast<short>(button_y + kButtonCy + kMargin);
  short right = static_cast<short>(kMargin + page_cx);
  bool help = (s.flags & PSH_HASHELP) != 0;
  short cancel_x = static_cast<short>(right - kButtonCx - (help ? kButtonCx + kMargin : 0));
  short next_x = static_cast<short>(cancel_x - kMargin - kButtonCx);
  short back_x = static_cast<short>(next_x - kButtonCx);
  bool has_finish = (s.flags & PSH_WIZARDHASFINISH) != 0;
  if (has_finish) {
    // Back and Next move left to make room for a Finish that is always there.
    next_x = static_cast<short>(next_x - kButtonCx - kMargin);
    back_x = static_cast<short>(next_x - kButtonCx);
  }
  short finish_x = has_finish ? static_cast<short>(cancel_x - kMargin - kButtonCx) : next_x;
  t.items.push_back(
      w32::dlg::control("", 0xFFFF, "Static", SS_ETCHEDHORZ, kMargin, line_y, page_cx, 2));
  t.items.push_back(w32::dlg::push_button(w32::text::tr("< &Back"), ID_WIZBACK, back_x, button_y,
                                          kButtonCx, kButtonCy, WS_TABSTOP));
  t.items.push_back(w32::dlg::def_push_button(w32::text::tr("&Next >"), ID_WIZNEXT, next_x,
                                              button_y, kButtonCx, kButtonCy, WS_TABSTOP));
  t.items.push_back(w32::dlg::push_button(w32::text::tr("Finish"), ID_WIZFINISH, finish_x, button_y,
                                          kButtonCx, kButtonCy, WS_TABSTOP));
  t.items.push_back(w32::dlg::push_button(w32::text::tr("Cancel"), IDCANCEL, cancel_x, button_y,
                                          kButtonCx, kButtonCy, WS_TABSTOP));
  if (help)
    t.items.push_back(w32::dlg::push_button(w32::text::tr("&Help"), IDHELP,
                                            static_cast<short>(right - kButtonCx), button_y,
                                            kButtonCx, kButtonCy, WS_TABSTOP));
  return t.build();
}

}  // namespace w32::comctl::sheet
