/*
 * CBitmapBrowser: the small top-level window a snapshot opens in. It shows the picture at its
 * natural size and lets the user decide its fate through its own menu (171): Save as BMP under
 * the snapshot name, Save As any name as BMP or JPEG, delete, or close with a save prompt. A
 * browser of a timed capture asks nothing: four seconds after it opens it stores the picture
 * under its series name.
 *
 * Every way a browser ends posts WM_USER+10 with its slot to the main window exactly once; the
 * main frame then deletes the object. The browser never deletes itself.
 */
#ifndef LUMORA_STILLS_BITMAP_BROWSER_H
#define LUMORA_STILLS_BITMAP_BROWSER_H

#include <string>

#include "afx/afxwin.h"

class CBitmapBrowser : public CWnd {
 public:
  // Creates and shows the window on the picture file; when the file cannot be opened there
  // is no window (m_hWnd stays null).
  CBitmapBrowser(const char* fileName, int slot);
  ~CBitmapBrowser() override;

  char m_szFileName[260] = {};
  int m_nSlot = 0;
  HGLOBAL m_hDib = nullptr;
  CPalette m_palette;
  CMenu m_menu;
  // The store of a timed capture, taken from the main frame when the window opened.
  bool m_bTimed = false;
  std::string m_strTarget;
  int m_nFormat = 0;  // 0 JPEG, 1 BMP

  int OnCreate(LPCREATESTRUCTA lpcs);
  void OnPaint();
  void OnTimer(UINT_PTR nIDEvent);
  void OnClose();
  void OnNcDestroy();
  void OnSave();
  void OnSaveAs();
  void OnDelete();

  DECLARE_MESSAGE_MAP()

 private:
  // Client size of the picture, or the first rectangle's when there is none.
  void FitToPicture();
  // Tells the main frame this browser is done.
  void ReportEnd();
  HPALETTE palette() const { return static_cast<HPALETTE>(m_palette.GetSafeHandle()); }
};

// The name of a picture of the browser: its file with the extension ".BMP".
std::string BrowserBmpName(const CBitmapBrowser& browser);

// Stores a timed picture under its final name, which no file has yet: converted to JPEG
// (format 0), which removes the frame file, or moved there as BMP. A picture the conversion
// could not take becomes the BMP of the same name.
void StoreTimedPicture(const std::string& file, const std::string& target, int format);

#endif
