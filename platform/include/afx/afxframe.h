/*
 * Frames, views, documents, the single-document template and the application object.
 * Included by afxwin.h.
 */
#ifndef AFX_AFXFRAME_H
#define AFX_AFXFRAME_H

// What this header declares is the platform's interface: exported from the library.
#pragma GCC visibility push(default)

#include <functional>
#include <string>
#include <vector>

// Standard command and resource ids of the framework, with the platform's values.
#define ID_FILE_NEW 0xE100
#define ID_FILE_OPEN 0xE101
#define ID_FILE_CLOSE 0xE102
#define ID_FILE_SAVE 0xE103
#define ID_FILE_SAVE_AS 0xE104
#define ID_FILE_SEND_MAIL 0xE10C
// The framework's mail prompts.
#define AFX_IDP_FAILED_MAPI_LOAD 0xF190
#define AFX_IDP_INVALID_MAPI_DLL 0xF191
#define AFX_IDP_FAILED_TO_SEND_MAIL 0xF192
#define ID_FILE_MRU_FILE1 0xE110
#define ID_APP_ABOUT 0xE140
#define ID_APP_EXIT 0xE141
#define ID_HELP_INDEX 0xE142
#define ID_HELP_FINDER 0xE143
#define ID_HELP 0xE146
#define ID_EDIT_COPY 0xE122
#define ID_EDIT_CUT 0xE123
#define ID_EDIT_PASTE 0xE125
#define ID_EDIT_UNDO 0xE12B
#define ID_NEXT_PANE 0xE150
#define ID_PREV_PANE 0xE151
#define AFX_IDW_PANE_FIRST 0xE900
#define AFX_IDW_CONTROLBAR_FIRST 0xE800
#define AFX_IDW_TOOLBAR 0xE800
#define AFX_IDW_STATUS_BAR 0xE801
#define AFX_IDW_REBAR 0xE81C
#define AFX_IDS_APP_TITLE 0xE000
#define AFX_IDS_IDLEMESSAGE 0xE001
#define AFX_IDS_UNTITLED 0xF000
#define FWS_ADDTOTITLE 0x00008000L
#define WM_IDLEUPDATECMDUI 0x0363
#define WM_SETMESSAGESTRING 0x0362
#define WM_INITIALUPDATE 0x0364
#define WM_KICKIDLE 0x036A

class CControlBar;

// What a frame's creation needs to make its view and attach its document.
struct CCreateContext {
  const CRuntimeClass* m_pNewViewClass = nullptr;
  CDocument* m_pCurrentDoc = nullptr;
  CDocTemplate* m_pNewDocTemplate = nullptr;
};

class CFrameWnd : public CWnd {
 public:
  CFrameWnd();
  ~CFrameWnd() override;

  virtual BOOL LoadFrame(UINT nIDResource,
                         DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                         CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);
  BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
              CWnd* pParentWnd = nullptr, LPCSTR lpszMenuName = nullptr, DWORD dwExStyle = 0,
              CCreateContext* pContext = nullptr);
  virtual BOOL OnCreateClient(LPCREATESTRUCTA lpcs, CCreateContext* pContext);
  CWnd* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);

  // Lays out the control bars (top bars from the top, bottom bars from the bottom) and gives
  // the view what is left of the client area.
  virtual void RecalcLayout(BOOL bNotify = TRUE);
  void AddControlBar(CControlBar* bar);
  void RemoveControlBar(CControlBar* bar);

  CView* GetActiveView() const { return m_pViewActive; }
  void SetActiveView(CView* pView, BOOL bNotify = TRUE);
  virtual CDocument* GetActiveDocument();
  virtual void ActivateFrame(int nCmdShow = -1);
  virtual void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void PostNcDestroy() override;

  // Idle-time update of the control bars' command states.
  virtual void OnUpdateFrameTitle(BOOL bAddToTitle);
  void OnIdleUpdateCmdUI();
  // The fly-by prompt of a command: the part of its string resource before the line break.
  virtual std::string GetMessageString(UINT nID) const;
  void SetMessageText(LPCSTR lpszText);
  void SetMessageText(UINT nID);
  CWnd* GetMessageBar();

  HACCEL m_hAccelTable = nullptr;
  UINT m_nIDHelp = 0;
  std::string m_strTitle;

  int OnCreate(LPCREATESTRUCTA lpcs);
  void OnDestroy();
  void OnClose();
  void OnSize(UINT nType, int cx, int cy);
  BOOL OnEraseBkgnd(HDC hdc);
  LRESULT OnIdleUpdateCmdUIMsg(WPARAM, LPARAM);
  LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);
  void OnSetFocus(CWnd* pOldWnd);
  // A bar's tool tip: the part of the command's string resource after the line break.
  BOOL OnToolTipText(NMHDR* pNMHDR, LRESULT* pResult);
  // The prompt of the menu item under the mouse, and the idle prompt when the menu goes.
  void OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu);
  void OnEnterMenuLoop(BOOL bIsTrackPopupMenu);
  void OnExitMenuLoop(BOOL bIsTrackPopupMenu);
  // While a menu is open its items own the message bar: the bars' fly-by prompts wait.
  bool m_bInMenuLoop = false;

  DECLARE_MESSAGE_MAP()

 protected:
  CView* m_pViewActive = nullptr;
  std::vector<CControlBar*> m_listControlBars;
  CCreateContext* m_pCreateContext = nullptr;
  bool m_bInRecalcLayout = false;
};

// A bar docked to the frame: toolbar, status bar, rebar.
class CControlBar : public CWnd {
 public:
  ~CControlBar() override;
  enum Side { Top, Bottom };
  Side m_side = Top;
  DWORD m_dwStyle = 0;  // CBRS_* styles
  // The size the bar wants inside the given width of the frame's client.
  virtual SIZE CalcFixedLayout(BOOL bStretch, BOOL bHorz);
  // The command states of its items, from the frame's handlers.
  virtual void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler);
  DWORD GetBarStyle() const { return m_dwStyle; }
  void SetBarStyle(DWORD dwStyle) { m_dwStyle = dwStyle; }
  CFrameWnd* m_pDockSite = nullptr;
  void PostNcDestroy() override;
};
#define CBRS_ALIGN_TOP 0x2000L
#define CBRS_ALIGN_BOTTOM 0x8000L
#define CBRS_TOOLTIPS 0x0010L
#define CBRS_FLYBY 0x0020L
#define CBRS_SIZE_FIXED 0x0002L
#define CBRS_TOP (CBRS_ALIGN_TOP | 0x0800L /* CBRS_BORDER_BOTTOM */)
#define CBRS_BOTTOM (CBRS_ALIGN_BOTTOM | 0x0200L /* CBRS_BORDER_TOP */)

class CView : public CWnd {
 public:
  CView();
  ~CView() override;
  CDocument* GetDocument() const { return m_pDocument; }
  virtual void OnDraw(CDC* pDC) = 0;
  virtual void OnInitialUpdate();
  virtual void OnUpdate(CView* pSender, LPARAM lHint, void* pHint);
  BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra) override;
  void PostNcDestroy() override;

  int OnCreate(LPCREATESTRUCTA lpcs);
  void OnDestroy();
  void OnPaint();
  LRESULT OnInitialUpdateMsg(WPARAM, LPARAM);

  CDocument* m_pDocument = nullptr;
  DECLARE_MESSAGE_MAP()
};

class CDocument : public CCmdTarget {
 public:
  CDocument();
  ~CDocument() override;
  virtual BOOL OnNewDocument();
  virtual BOOL OnOpenDocument(LPCSTR lpszPathName);
  virtual void OnCloseDocument();
  // Writes the document into a file; the framework's documents hold no data and write an
  // empty one.
  virtual BOOL OnSaveDocument(LPCSTR lpszPathName);
  virtual void DeleteContents();
  // The standard send-mail command (ID_FILE_SEND_MAIL): the document's file, or a temporary
  // copy when it has none or is modified, attached to a new message of the platform's mail
  // system.
  void OnFileSendMail();
  virtual void SetPathName(LPCSTR lpszPathName, BOOL bAddToMRU = TRUE);
  const std::string& GetPathName() const { return m_strPathName; }
  virtual void SetTitle(LPCSTR lpszTitle);
  const std::string& GetTitle() const { return m_strTitle; }
  void AddView(CView* pView);
  void RemoveView(CView* pView);
  const std::vector<CView*>& GetViews() const { return m_viewList; }
  void UpdateAllViews(CView* pSender, LPARAM lHint = 0, void* pHint = nullptr);
  BOOL IsModified() const { return m_bModified; }
  void SetModifiedFlag(BOOL b = TRUE) { m_bModified = b; }
  CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

  CDocTemplate* m_pDocTemplate = nullptr;
  BOOL m_bAutoDelete = TRUE;

 protected:
  std::string m_strPathName;
  std::string m_strTitle;
  BOOL m_bModified = FALSE;
  std::vector<CView*> m_viewList;
  DECLARE_MESSAGE_MAP()
};

class CDocTemplate : public CCmdTarget {
 public:
  CDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass, const CRuntimeClass* pFrameClass,
               const CRuntimeClass* pViewClass);
  // The parts of string resource nIDResource: window title, document name, file new name,
  // filter name, filter extension, registry file type id, registry file type name.
  enum DocStringIndex {
    windowTitle,
    docName,
    fileNewName,
    filterName,
    filterExt,
    regFileTypeId,
    regFileTypeName
  };
  BOOL GetDocString(std::string& rString, DocStringIndex index) const;
  virtual CDocument* OpenDocumentFile(LPCSTR lpszPathName, BOOL bMakeVisible = TRUE) = 0;
  virtual CDocument* CreateNewDocument();
  virtual CFrameWnd* CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther);
  UINT m_nIDResource;
  const CRuntimeClass* m_pDocClass;
  const CRuntimeClass* m_pFrameClass;
  const CRuntimeClass* m_pViewClass;
  std::string m_strDocStrings;
};

class CSingleDocTemplate : public CDocTemplate {
 public:
  using CDocTemplate::CDocTemplate;
  ~CSingleDocTemplate() override;
  CDocument* OpenDocumentFile(LPCSTR lpszPathName, BOOL bMakeVisible = TRUE) override;
  CDocument* m_pOnlyDoc = nullptr;
};

class CCommandLineInfo {
 public:
  enum {
    FileNew,
    FileOpen,
    FilePrint,
    FilePrintTo,
    FileDDE,
    AppUnregister,
    FileNothing = -1
  } m_nShellCommand = FileNew;
  BOOL m_bShowSplash = TRUE;
  std::string m_strFileName;
  virtual ~CCommandLineInfo() = default;
  virtual void ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast);
};

class CWinApp : public CCmdTarget {
 public:
  explicit CWinApp(LPCSTR lpszAppName = nullptr);
  ~CWinApp() override;

  virtual BOOL InitInstance();
  virtual int Run();
  virtual BOOL OnIdle(LONG lCount);
  virtual int ExitInstance();
  virtual BOOL PreTranslateMessage(MSG* pMsg);
  // Runs one message (into m_msgCur): false when WM_QUIT arrived.
  BOOL PumpMessage();
  // Whether the message PumpMessage just ran may have changed what the bars and menus show:
  // Run's idle update follows only such messages.
  virtual BOOL IsIdleMessage(MSG* pMsg);
  MSG m_msgCur{};

  void SetRegistryKey(LPCSTR lpszRegistryKey);
  UINT GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault);
  BOOL WriteProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nValue);
  std::string GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault = nullptr);
  BOOL WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszValue);
  void LoadStdProfileSettings(UINT nMaxMRU = 4);
  virtual void AddToRecentFileList(LPCSTR lpszPathName);
  const std::vector<std::string>& RecentFiles() const { return m_recentFiles; }

  void AddDocTemplate(CDocTemplate* pTemplate);
  virtual CDocument* OpenDocumentFile(LPCSTR lpszFileName);
  void ParseCommandLine(CCommandLineInfo& rCmdInfo);
  BOOL ProcessShellCommand(CCommandLineInfo& rCmdInfo);
  void OnFileNew();
  void OnFileOpen();
  void OnAppExit();

  HCURSOR LoadCursor(UINT nIDResource) const;
  HCURSOR LoadStandardCursor(LPCSTR lpszCursorName) const {
    return ::LoadCursorA(nullptr, lpszCursorName);
  }
  HICON LoadIcon(UINT nIDResource) const;
  void DoWaitCursor(int nCode);  // 1 on, -1 off, 0 restore
  void Enable3dControls() {}
  void EnableContainment() {}

  CWnd* m_pMainWnd = nullptr;
  HINSTANCE m_hInstance = nullptr;
  std::string m_strAppName;  // from the constructor or string AFX_IDS_APP_TITLE
  const char* m_pszAppName = nullptr;
  // The program file's name without folder and extension ("UNINSTAL" for UNINSTAL.EXE).
  std::string m_strExeName;
  const char* m_pszExeName = nullptr;
  std::string m_strRegistryKey;  // empty: the profile is the Windows folder's ini file
  const char* m_pszRegistryKey = nullptr;
  std::string m_strProfileName;  // the ini file when no registry key is set
  const char* m_lpCmdLine = "";
  int m_nCmdShow = SW_SHOWNORMAL;
  int m_nWaitCursorCount = 0;
  HCURSOR m_hcurWaitCursorRestore = nullptr;

  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra) override;
  DECLARE_MESSAGE_MAP()

 protected:
  std::vector<CDocTemplate*> m_templates;
  std::vector<std::string> m_recentFiles;
  UINT m_nMaxMRU = 0;
  std::string m_cmdLine;
  HKEY profile_section_key(LPCSTR lpszSection, bool create);
  void SaveStdProfileSettings();

 private:
  POINT m_ptCursorLast{-1, -1};
  UINT m_nMsgLast = 0;
  bool m_bDispatchChangedNothing = false;  // the platform's word on m_msgCur's dispatch
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
int AfxMessageBox(LPCSTR lpszText, UINT nType = 0, UINT nIDHelp = 0);
int AfxMessageBox(UINT nIDPrompt, UINT nType = 0, UINT nIDHelp = (UINT)-1);
std::string AfxLoadString(UINT nID);
// The program's entry: runs the one application object's InitInstance, Run and ExitInstance.
int AfxWinMain(int argc, char** argv);

#pragma GCC visibility pop

#endif
