/*
 * The property sheet's state and the template work its window needs: a page's template made
 * into a child dialog's, and the sheet's own template with the wizard's buttons around the
 * largest page.
 */
#ifndef W32_COMCTL_PROPERTY_SHEET_H
#define W32_COMCTL_PROPERTY_SHEET_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "w32/commctrl.h"

struct _PSP {
  std::vector<uint8_t> bytes;  // the caller's PROPSHEETPAGEA, in the size it declared
  PROPSHEETPAGEA* psp() { return reinterpret_cast<PROPSHEETPAGEA*>(bytes.data()); }
};

namespace w32::comctl::sheet {

struct Page {
  HPROPSHEETPAGE handle = nullptr;  // owned: released with the sheet
  HWND hwnd = nullptr;
  std::vector<uint8_t> child_template;
  std::string caption;   // of its template
  short cx = 0, cy = 0;  // dialog units
  bool failed = false;
  PROPSHEETPAGEA* psp() const { return handle->psp(); }
};

struct Sheet {
  HWND hwnd = nullptr;
  DWORD flags = 0;
  HINSTANCE instance = nullptr;
  std::string caption;
  PFNPROPSHEETCALLBACK callback = nullptr;
  std::vector<std::unique_ptr<Page>> pages;
  int start = 0;
  int current = -1;
  DWORD buttons = PSWIZB_BACK | PSWIZB_NEXT;
  bool finish_shown = false;
  INT_PTR restart = 0;  // ID_PSRESTARTWINDOWS / ID_PSREBOOTSYSTEM asked by a page
  bool ended = false;
  INT_PTR result = -1;
  RECT area{};  // where pages go, in the sheet's client coordinates
};

// Copies a page descriptor in the size its caller declared (never less than ours).
HPROPSHEETPAGE copy_page(LPCPROPSHEETPAGEA psp);
void release_page(HPROPSHEETPAGE page);

// The page's template, read for its size and caption, and copied as a child dialog's. False
// when the page names no template that exists.
bool prepare_page(Page& page);
// The sheet's dialog template: the caption, the wizard's buttons and the room for its pages.
std::vector<uint8_t> sheet_template(const Sheet& s, short page_cx, short page_cy);

// Dialog-unit geometry of the wizard, shared by the template and the placing of pages.
constexpr short kMargin = 7;
constexpr short kButtonCx = 50, kButtonCy = 14;
constexpr short kLineGap = 4;

DLGPROC sheet_proc();

}  // namespace w32::comctl::sheet

#endif
