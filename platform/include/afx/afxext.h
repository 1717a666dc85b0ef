/*
 * The framework's control bars and the common controls they wrap: the toolbar, the rebar and
 * the status bar, as bars a frame lays out and keeps up to date when idle, and thin wrappers
 * of the controls themselves (CToolBarCtrl, CReBarCtrl, CStatusBarCtrl) and of image lists.
 * Included by afxwin.h; brings the dialog classes of afxdlgs.h with it.
 */
#ifndef AFX_AFXEXT_H
#define AFX_AFXEXT_H

// What this header declares is the platform's interface: exported from the library.
#pragma GCC visibility push(default)

// Either header may come first; afxwin.h brings the rest in order.
#include "afxwin.h"

#include <string>
#include <vector>

#include "w32/commctrl.h"

// ---- the platform's control-bar styles (CBRS_*) beyond those of afxframe.h ----
#define CBRS_ALIGN_LEFT 0x1000L
#define CBRS_ALIGN_RIGHT 0x4000L
// Mask over the four alignment bits, for testing or clearing a bar's side in one step.
#define CBRS_ALIGN_ANY 0xF000L
#define CBRS_BORDER_LEFT 0x0100L
#define CBRS_BORDER_TOP 0x0200L
#define CBRS_BORDER_RIGHT 0x0400L
#define CBRS_BORDER_BOTTOM 0x0800L
// The four edge bits together: 0x0100 | 0x0200 | 0x0400 | 0x0800 = 0x0F00.
#define CBRS_BORDER_ANY 0x0F00L
#define CBRS_BORDER_3D 0x0080L
#define CBRS_FLOAT_MULTI 0x0040L
#define CBRS_HIDE_INPLACE 0x0008L
#define CBRS_SIZE_DYNAMIC 0x0004L
#define CBRS_FLOATING 0x0001L
#define CBRS_GRIPPER 0x00400000L
#define CBRS_NOALIGN 0x00000000L
// A bar on the left side draws its border on the right, the edge that faces the frame's content;
// CBRS_RIGHT mirrors this.
#define CBRS_LEFT (CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT)
#define CBRS_RIGHT (CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT)
// The whole low word plus the gripper bit 0x00400000, which is the one style here that lies above
// the low word.
#define CBRS_ALL 0x0040FFFFL

// Zero doubles as "no command", so a real button or pane must not use 0 as its id.
#define ID_SEPARATOR 0
#define ID_INDICATOR_EXT 0xE700
#define ID_INDICATOR_CAPS 0xE701
#define ID_INDICATOR_NUM 0xE702
#define ID_INDICATOR_SCRL 0xE703
#define ID_INDICATOR_OVR 0xE704
#define ID_INDICATOR_REC 0xE705

// Toolbar button styles as the framework gives them: the control's style in the low word,
// its state in the high word (with the enabled bit turned round, so 0 is a plain button).
#define TBBS_BUTTON MAKELONG(TBSTYLE_BUTTON, 0)
#define TBBS_SEPARATOR MAKELONG(TBSTYLE_SEP, 0)
#define TBBS_CHECKBOX MAKELONG(TBSTYLE_CHECK, 0)
#define TBBS_GROUP MAKELONG(TBSTYLE_GROUP, 0)
#define TBBS_CHECKGROUP (TBBS_GROUP | TBBS_CHECKBOX)
#define TBBS_DROPDOWN MAKELONG(TBSTYLE_DROPDOWN, 0)
#define TBBS_AUTOSIZE MAKELONG(TBSTYLE_AUTOSIZE, 0)
#define TBBS_NOPREFIX MAKELONG(TBSTYLE_NOPREFIX, 0)
#define TBBS_CHECKED MAKELONG(0, TBSTATE_CHECKED)
#define TBBS_PRESSED MAKELONG(0, TBSTATE_PRESSED)
// Built from TBSTATE_ENABLED because the bit is inverted: with TBSTATE_ENABLED being 4, a style of
// 0x00040000 means disabled, and a high word of 0 means enabled. Code that passes the high word to
// the control has to flip this bit first.
#define TBBS_DISABLED MAKELONG(0, TBSTATE_ENABLED)
#define TBBS_INDETERMINATE MAKELONG(0, TBSTATE_INDETERMINATE)
#define TBBS_HIDDEN MAKELONG(0, TBSTATE_HIDDEN)
#define TBBS_WRAPPED MAKELONG(0, TBSTATE_WRAP)

// Status bar pane styles.
#define SBPS_NORMAL 0x0000
#define SBPS_NOBORDERS SBT_NOBORDERS
#define SBPS_POPOUT SBT_POPOUT
#define SBPS_OWNERDRAW SBT_OWNERDRAW
// This and SBPS_STRETCH have no SBT_ counterpart. They sit above the low word, so they cannot
// collide with the SBT_ drawing types used for the styles before them.
#define SBPS_DISABLED 0x04000000
#define SBPS_STRETCH 0x08000000

// ---- image lists ----
class CImageList {
 public:
  // Null while there is no list. A handle still held here at destruction goes to DeleteImageList,
  // so a list that must outlive the object has to be taken out first.
  HIMAGELIST m_hImageList = nullptr;
  CImageList() = default;
  ~CImageList() { DeleteImageList(); }
  // A copy would hold the same handle, and both destructors would then delete one list.
  CImageList(const CImageList&) = delete;
  CImageList& operator=(const CImageList&) = delete;
  operator HIMAGELIST() const { return m_hImageList; }
  HIMAGELIST GetSafeHandle() const { return m_hImageList; }

  BOOL Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow);
  // A strip of images cx wide from a bitmap resource; crMask becomes transparent.
  BOOL Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask);
  BOOL Create(LPCSTR lpszBitmapID, int cx, int nGrow, COLORREF crMask);
  BOOL Attach(HIMAGELIST h);
  HIMAGELIST Detach();
  BOOL DeleteImageList();
  int Add(CBitmap* pbmImage, CBitmap* pbmMask);
  int Add(CBitmap* pbmImage, COLORREF crMask);
  // Index -1 makes ImageList_ReplaceIcon append instead of replace; the result is the new image's
  // index, or -1 on failure.
  int Add(HICON hIcon) { return ImageList_ReplaceIcon(m_hImageList, -1, hIcon); }
  // Images after the removed one move down by one, so indices kept elsewhere go stale. An index of
  // -1 removes every image.
  BOOL Remove(int nImage) { return ImageList_Remove(m_hImageList, nImage); }
  int GetImageCount() const { return ImageList_GetImageCount(m_hImageList); }
  BOOL Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle);
  // Returns the previous colour. CLR_NONE makes the images draw transparently over what is already
  // there.
  COLORREF SetBkColor(COLORREF cr) { return ImageList_SetBkColor(m_hImageList, cr); }
  COLORREF GetBkColor() const { return ImageList_GetBkColor(m_hImageList); }
  // A framework object for a list made elsewhere; it does not own the list.
  static CImageList* FromHandle(HIMAGELIST h);
};

// ---- the controls ----
// A wrapper of a control window. The bars' GetToolBarCtrl() and friends give one that only
// views the bar's own window.
class CToolBarCtrl : public CWnd {
 public:
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  // The button is named by its command id, not its position. The flag travels in the low word of
  // LPARAM, as it does for the check, press, hide and indeterminate messages that follow.
  BOOL EnableButton(int nID, BOOL bEnable = TRUE) {
    return (BOOL)SendMessage(TB_ENABLEBUTTON, nID, MAKELONG(bEnable, 0));
  }
  BOOL CheckButton(int nID, BOOL bCheck = TRUE) {
    return (BOOL)SendMessage(TB_CHECKBUTTON, nID, MAKELONG(bCheck, 0));
  }
  BOOL PressButton(int nID, BOOL bPress = TRUE) {
    return (BOOL)SendMessage(TB_PRESSBUTTON, nID, MAKELONG(bPress, 0));
  }
  BOOL HideButton(int nID, BOOL bHide = TRUE) {
    return (BOOL)SendMessage(TB_HIDEBUTTON, nID, MAKELONG(bHide, 0));
  }
  BOOL Indeterminate(int nID, BOOL b = TRUE) {
    return (BOOL)SendMessage(TB_INDETERMINATE, nID, MAKELONG(b, 0));
  }
  BOOL IsButtonEnabled(int nID) const { return (BOOL)SendMessage(TB_ISBUTTONENABLED, nID); }
  BOOL IsButtonChecked(int nID) const { return (BOOL)SendMessage(TB_ISBUTTONCHECKED, nID); }
  BOOL IsButtonPressed(int nID) const { return (BOOL)SendMessage(TB_ISBUTTONPRESSED, nID); }
  BOOL IsButtonHidden(int nID) const { return (BOOL)SendMessage(TB_ISBUTTONHIDDEN, nID); }
  // Replaces the button's whole state rather than adding to it: passing TBSTATE_CHECKED alone also
  // disables the button, because TBSTATE_ENABLED is then missing. Combine with GetState to change
  // a single bit.
  BOOL SetState(int nID, UINT nState) {
    return (BOOL)SendMessage(TB_SETSTATE, nID, MAKELONG(nState, 0));
  }
  // The control answers -1 when no button has this id, which would look like all state bits set if
  // tested with a mask.
  int GetState(int nID) const { return (int)SendMessage(TB_GETSTATE, nID); }
  // Takes a zero-based position, unlike the state calls above; CommandToIndex converts an id.
  BOOL GetButton(int nIndex, LPTBBUTTON lpButton) const {
    return (BOOL)SendMessage(TB_GETBUTTON, nIndex, reinterpret_cast<LPARAM>(lpButton));
  }
  int GetButtonCount() const { return (int)SendMessage(TB_BUTTONCOUNT); }
  BOOL GetItemRect(int nIndex, LPRECT lpRect) const {
    return (BOOL)SendMessage(TB_GETITEMRECT, nIndex, reinterpret_cast<LPARAM>(lpRect));
  }
  // The same rectangle as GetItemRect, but looked up by command id instead of position.
  BOOL GetRect(int nID, LPRECT lpRect) const {
    return (BOOL)SendMessage(TB_GETRECT, nID, reinterpret_cast<LPARAM>(lpRect));
  }
  // Tells the control which TBBUTTON layout the caller was built with. It has to be sent before
  // the first buttons or bitmaps are added.
  void SetButtonStructSize(int nSize) { SendMessage(TB_BUTTONSTRUCTSIZE, nSize); }
  // Width goes in the low word and height in the high word: 23 x 22 becomes 0x00160017. Each is
  // cut to 16 bits.
  BOOL SetButtonSize(CSize size) {
    return (BOOL)SendMessage(TB_SETBUTTONSIZE, 0, MAKELONG(size.cx, size.cy));
  }
  // The control expects this before any bitmap is added, since it cuts the added strips into
  // images of this size.
  BOOL SetBitmapSize(CSize size) {
    return (BOOL)SendMessage(TB_SETBITMAPSIZE, 0, MAKELONG(size.cx, size.cy));
  }
  CSize GetButtonSize() const {
    // The reply packs width and height the same way SetButtonSize sends them, so the two words are
    // split again here.
    LRESULT r = SendMessage(TB_GETBUTTONSIZE);
    return CSize(LOWORD(r), HIWORD(r));
  }
  BOOL SetButtonWidth(int cxMin, int cxMax) {
    return (BOOL)SendMessage(TB_SETBUTTONWIDTH, 0, MAKELONG(cxMin, cxMax));
  }
  // A WPARAM mask of 0 makes the control replace all extended styles, so any style left out of
  // dwExStyle is switched off. To add one, combine it with GetExtendedStyle first. Returns the
  // previous styles.
  DWORD SetExtendedStyle(DWORD dwExStyle) {
    return (DWORD)SendMessage(TB_SETEXTENDEDSTYLE, 0, dwExStyle);
  }
  DWORD GetExtendedStyle() const { return (DWORD)SendMessage(TB_GETEXTENDEDSTYLE); }
  CImageList* SetImageList(CImageList* pImageList);
  CImageList* GetImageList() const;
  CImageList* SetHotImageList(CImageList* pImageList);
  CImageList* GetHotImageList() const;
  CImageList* SetDisabledImageList(CImageList* pImageList);
  CImageList* GetDisabledImageList() const;
  CWnd* GetToolTips() const {
    return CWnd::FromHandle(reinterpret_cast<HWND>(SendMessage(TB_GETTOOLTIPS)));
  }
  BOOL AddButtons(int nNumButtons, LPTBBUTTON lpButtons) {
    return (BOOL)SendMessage(TB_ADDBUTTONSA, nNumButtons, reinterpret_cast<LPARAM>(lpButtons));
  }
  BOOL InsertButton(int nIndex, LPTBBUTTON lpButton) {
    return (BOOL)SendMessage(TB_INSERTBUTTONA, nIndex, reinterpret_cast<LPARAM>(lpButton));
  }
  // Buttons to the right move down by one position. When deleting several, go from the highest
  // index to the lowest.
  BOOL DeleteButton(int nIndex) { return (BOOL)SendMessage(TB_DELETEBUTTON, nIndex); }
  // An unknown id gives -1 from the control, which arrives here as 0xFFFFFFFF; compare with
  // (UINT)-1, not with < 0.
  UINT CommandToIndex(UINT nID) const { return (UINT)SendMessage(TB_COMMANDTOINDEX, nID); }
  int AddBitmap(int nNumButtons, UINT nBitmapID);
  int AddBitmap(int nNumButtons, CBitmap* pBitmap);
  // Takes several strings in one buffer, each ended by a null and the last by two. Without the
  // second null the control reads on past the end. Returns the index of the first new string.
  int AddStrings(LPCSTR lpszStrings) {
    return (int)SendMessage(TB_ADDSTRINGA, 0, reinterpret_cast<LPARAM>(lpszStrings));
  }
  void AutoSize() { SendMessage(TB_AUTOSIZE); }
  int GetHotItem() const { return (int)SendMessage(TB_GETHOTITEM); }
  // Returns the previous hot item; -1 as the argument leaves no item hot.
  int SetHotItem(int nHot) { return (int)SendMessage(TB_SETHOTITEM, nHot); }
  // The point is in the toolbar's client coordinates. A negative answer means the point is on a
  // separator or on no button, so check the sign before using the result as an index.
  int HitTest(LPPOINT ppt) const {
    return (int)SendMessage(TB_HITTEST, 0, reinterpret_cast<LPARAM>(ppt));
  }
  BOOL GetMaxSize(LPSIZE pSize) const {
    return (BOOL)SendMessage(TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(pSize));
  }
  // Changes which window receives the toolbar's notifications, not where the toolbar sits in the
  // window tree. A null pWnd sends a null handle.
  void SetOwner(CWnd* pWnd) {
    SendMessage(TB_SETPARENT, reinterpret_cast<WPARAM>(pWnd ? pWnd->m_hWnd : nullptr));
  }
  BOOL GetButtonInfo(int nID, TBBUTTONINFOA* ptbbi) const {
    // The control answers with the button's index or -1, so the test is >= 0; a plain cast would
    // report the first button, index 0, as a failure. The caller sets cbSize and dwMask in the
    // structure beforehand.
    return SendMessage(TB_GETBUTTONINFOA, nID, reinterpret_cast<LPARAM>(ptbbi)) >= 0;
  }
  BOOL SetButtonInfo(int nID, TBBUTTONINFOA* ptbbi) {
    return (BOOL)SendMessage(TB_SETBUTTONINFOA, nID, reinterpret_cast<LPARAM>(ptbbi));
  }
  BOOL SetIndent(int iIndent) { return (BOOL)SendMessage(TB_SETINDENT, iIndent); }

  // Internal: makes this object show the window of a bar without owning it.
  void ViewOf(HWND h) {
    // A plain copy of the handle, with no subclassing, so it has to be set again if the bar's
    // window is recreated. The temporary flag marks this object as a viewer and not the window's
    // owner.
    m_hWnd = h;
    m_bTemporary = true;
  }
};

class CReBarCtrl : public CWnd {
 public:
  // Bands are numbered from 0 to this count minus one, and the other calls here take such an
  // index, except IDToIndex, which takes an id.
  UINT GetBandCount() const { return (UINT)SendMessage(RB_GETBANDCOUNT); }
  // The caller fills in cbSize and fMask first; the control writes just the fields that fMask
  // names.
  BOOL GetBandInfo(UINT uBand, REBARBANDINFOA* prbbi) const {
    return (BOOL)SendMessage(RB_GETBANDINFOA, uBand, reinterpret_cast<LPARAM>(prbbi));
  }
  BOOL SetBandInfo(UINT uBand, REBARBANDINFOA* prbbi) {
    return (BOOL)SendMessage(RB_SETBANDINFOA, uBand, reinterpret_cast<LPARAM>(prbbi));
  }
  // An index of (UINT)-1 appends the band at the end.
  BOOL InsertBand(UINT uIndex, REBARBANDINFOA* prbbi) {
    return (BOOL)SendMessage(RB_INSERTBANDA, uIndex, reinterpret_cast<LPARAM>(prbbi));
  }
  BOOL DeleteBand(UINT uBand) { return (BOOL)SendMessage(RB_DELETEBAND, uBand); }
  UINT GetBarHeight() const { return (UINT)SendMessage(RB_GETBARHEIGHT); }
  UINT GetRowCount() const { return (UINT)SendMessage(RB_GETROWCOUNT); }
  UINT GetRowHeight(UINT uRow) const { return (UINT)SendMessage(RB_GETROWHEIGHT, uRow); }
  BOOL GetRect(UINT uBand, LPRECT prc) const {
    return (BOOL)SendMessage(RB_GETRECT, uBand, reinterpret_cast<LPARAM>(prc));
  }
  // Despite the RECT, the result is the thickness of the border on each side, not a position.
  void GetBandBorders(int nBand, LPRECT prc) const {
    SendMessage(RB_GETBANDBORDERS, nBand, reinterpret_cast<LPARAM>(prc));
  }
  void MaximizeBand(UINT uBand) { SendMessage(RB_MAXIMIZEBAND, uBand); }
  void MinimizeBand(UINT uBand) { SendMessage(RB_MINIMIZEBAND, uBand); }
  BOOL ShowBand(UINT uBand, BOOL fShow = TRUE) {
    return (BOOL)SendMessage(RB_SHOWBAND, uBand, fShow);
  }
  // The user can drag bands into another order, so an index is good for the moment only. Keep the
  // band's id and convert it here just before use; -1 means no band has it.
  int IDToIndex(UINT uBandID) const { return (int)SendMessage(RB_IDTOINDEX, uBandID); }
  // The colour goes in LPARAM with WPARAM 0, and the previous colour comes back; SetTextColor
  // works alike.
  COLORREF SetBkColor(COLORREF clr) { return (COLORREF)SendMessage(RB_SETBKCOLOR, 0, clr); }
  COLORREF GetBkColor() const { return (COLORREF)SendMessage(RB_GETBKCOLOR); }
  COLORREF SetTextColor(COLORREF clr) { return (COLORREF)SendMessage(RB_SETTEXTCOLOR, 0, clr); }
  COLORREF GetTextColor() const { return (COLORREF)SendMessage(RB_GETTEXTCOLOR); }
  void SetOwner(CWnd* pWnd) {
    SendMessage(RB_SETPARENT, reinterpret_cast<WPARAM>(pWnd ? pWnd->m_hWnd : nullptr));
  }
  void ViewOf(HWND h) {
    m_hWnd = h;
    m_bTemporary = true;
  }
};

class CStatusBarCtrl : public CWnd {
 public:
  // Despite the name, the control reads pWidths as the right edge of each part in client
  // coordinates. {100, 150, -1} gives parts of 100 and 50 pixels and a last one that reaches the
  // window's right edge.
  BOOL SetParts(int nParts, int* pWidths) {
    return (BOOL)SendMessage(SB_SETPARTS, nParts, reinterpret_cast<LPARAM>(pWidths));
  }
  int GetParts(int nParts, int* pParts) const {
    return (int)SendMessage(SB_GETPARTS, nParts, reinterpret_cast<LPARAM>(pParts));
  }
  BOOL SetText(LPCSTR lpszText, int nPane, int nType) {
    // Part and drawing type share one WPARAM, the part in the low byte: part 2 with SBT_NOBORDERS
    // (0x0100) is 0x0102. A part above 255 would spill into the type bits.
    return (BOOL)SendMessage(SB_SETTEXTA, nPane | nType, reinterpret_cast<LPARAM>(lpszText));
  }
  std::string GetText(int nPane, int* pType = nullptr) const;
  int GetTextLength(int nPane, int* pType = nullptr) const;
  BOOL GetRect(int nPane, LPRECT lpRect) const {
    return (BOOL)SendMessage(SB_GETRECT, nPane, reinterpret_cast<LPARAM>(lpRect));
  }
  // Simple mode shows one text across the whole bar; the parts and their texts are kept and return
  // when it is switched off.
  void SetSimple(BOOL bSimple = TRUE) { SendMessage(SB_SIMPLE, bSimple); }
  BOOL IsSimple() const { return (BOOL)SendMessage(SB_ISSIMPLE); }
  // The new minimum takes effect once the control handles its next WM_SIZE.
  void SetMinHeight(int nMin) { SendMessage(SB_SETMINHEIGHT, nMin); }
  // pBorders must have room for three integers: the horizontal border, the vertical border and the
  // gap between parts.
  BOOL GetBorders(int* pBorders) const {
    return (BOOL)SendMessage(SB_GETBORDERS, 0, reinterpret_cast<LPARAM>(pBorders));
  }
  void ViewOf(HWND h) {
    m_hWnd = h;
    m_bTemporary = true;
  }
};

// ---- the bars ----
class CToolBar : public CControlBar {
 public:
  CToolBar();
  ~CToolBar() override;
  BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP,
              UINT nID = AFX_IDW_TOOLBAR);
  BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = TBSTYLE_FLAT,
                DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP,
                CRect rcBorders = CRect(0, 0, 0, 0), UINT nID = AFX_IDW_TOOLBAR);

  void SetSizes(SIZE sizeButton, SIZE sizeImage);
  void SetHeight(int cyHeight);
  // The buttons of a toolbar resource (RT_TOOLBAR) and the bitmap of the same id.
  BOOL LoadToolBar(UINT nIDResource);
  BOOL LoadToolBar(LPCSTR lpszResourceName);
  BOOL LoadBitmap(UINT nIDResource);
  BOOL SetBitmap(HBITMAP hbmImageWell);
  // Buttons for the ids in order (ID_SEPARATOR for a separator); without ids, nIDCount
  // separators for SetButtonInfo to fill in.
  BOOL SetButtons(const UINT* lpIDArray, int nIDCount);

  int CommandToIndex(UINT nIDFind) const;
  UINT GetItemID(int nIndex) const;
  void GetItemRect(int nIndex, LPRECT lpRect) const;
  UINT GetButtonStyle(int nIndex) const;
  void SetButtonStyle(int nIndex, UINT nStyle);
  // Results come back through the three references. nStyle is in the TBBS_ form, state in the high
  // word, not the control's raw style.
  void GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const;
  void SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage);
  BOOL SetButtonText(int nIndex, LPCSTR lpszText);
  std::string GetButtonText(int nIndex) const;
  int GetCount() const;
  CToolBarCtrl& GetToolBarCtrl() const;

  SIZE CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
  void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // The defaults leave 7 pixels around the image in each direction: 23 - 16 and 22 - 15.
  CSize m_sizeButton{23, 22};
  CSize m_sizeImage{16, 15};

 protected:
  // Mutable because GetToolBarCtrl is const yet returns a non-const reference to this member. Its
  // lifetime is the bar's, so callers must not keep the reference longer.
  mutable CToolBarCtrl m_ctrl;
  HBITMAP m_hbmImageWell = nullptr;
  // Starts at -1, a value no button index can have.
  int m_nFlyByItem = -1;
  void UpdateFlyBy();
};

class CStatusBar : public CControlBar {
 public:
  CStatusBar();
  ~CStatusBar() override;
  BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
              UINT nID = AFX_IDW_STATUS_BAR);
  BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = 0,
                DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, UINT nID = AFX_IDW_STATUS_BAR);

  // One pane per id: ID_SEPARATOR for an empty one, any other id starts with its string
  // resource as text and is as wide as that text. Pane 0 stretches.
  BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);
  int CommandToIndex(UINT nIDFind) const;
  UINT GetItemID(int nIndex) const;
  void GetItemRect(int nIndex, LPRECT lpRect) const;
  void GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const;
  void SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth);
  UINT GetPaneStyle(int nIndex) const;
  void SetPaneStyle(int nIndex, UINT nStyle);
  std::string GetPaneText(int nIndex) const;
  BOOL SetPaneText(int nIndex, LPCSTR lpszNewText, BOOL bUpdate = TRUE);
  // The same by the pane's id; FALSE when no pane has it.
  BOOL SetPaneTextByID(UINT nID, LPCSTR lpszNewText, BOOL bUpdate = TRUE);
  // Counts the bar's own pane records and not the control's parts, so it sends no message and
  // works without a window.
  int GetCount() const { return static_cast<int>(m_panes.size()); }
  CStatusBarCtrl& GetStatusBarCtrl() const;

  SIZE CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
  void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  // The bar's own record of one pane, indexed as the nIndex of the pane methods. A default one has
  // id 0, the same value as ID_SEPARATOR, with normal style, no width and no text.
  struct Pane {
    UINT id = 0;
    UINT style = 0;
    int cx = 0;
    std::string text;
  };
  std::vector<Pane> m_panes;
  // A viewer object like the toolbar's, mutable so that the const GetStatusBarCtrl can return it
  // for changing.
  mutable CStatusBarCtrl m_ctrl;
  // Hands the panes' edges and texts to the control.
  void UpdateAllPanes(BOOL bUpdateRects, BOOL bUpdateText);
  int TextWidth(const std::string& s) const;
  // Lets that class reach the protected panes and update methods directly.
  friend class CStatusCmdUI;
};

class CReBar : public CControlBar {
 public:
  CReBar();
  ~CReBar() override;
  // The default WS_CLIPCHILDREN keeps the rebar from painting over the bars it holds.
  BOOL Create(CWnd* pParentWnd, DWORD dwCtrlStyle = RBS_BANDBORDERS,
              DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_TOP,
              UINT nID = AFX_IDW_REBAR);
  // A band holding the bar (or any window) at its own size, with a title and a background.
  BOOL AddBar(CWnd* pBar, LPCSTR pszText = nullptr, CBitmap* pbmp = nullptr,
              DWORD dwStyle = RBBS_GRIPPERALWAYS | RBBS_FIXEDBMP);
  // This form gives the band plain colours instead of a bitmap, so its default style leaves out
  // RBBS_FIXEDBMP.
  BOOL AddBar(CWnd* pBar, COLORREF clrFore, COLORREF clrBack, LPCSTR pszText = nullptr,
              DWORD dwStyle = RBBS_GRIPPERALWAYS);
  CReBarCtrl& GetReBarCtrl() const;

  SIZE CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
  void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  mutable CReBarCtrl m_ctrl;
  // Starts at -1, which no real height equals, so a first comparison with a measured height finds
  // a difference.
  int m_nLastHeight = -1;
  BOOL AddBand(CWnd* pBar, REBARBANDINFOA& band);
};

#include "afxdlgs.h"

#pragma GCC visibility pop

#endif
