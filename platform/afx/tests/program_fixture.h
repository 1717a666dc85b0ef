/*
 * A test program on the framework, shaped like the camera application's shell: a frame with
 * a nine-button flat toolbar in a rebar band, a three-pane status bar, two pop-up menus and an
 * accelerator table; a settings dialog with data exchange; and a three-page wizard with the
 * setup program's habits (button sets per page, relabelled buttons, a cancel that asks).
 * Not shipped: only the tests use it.
 */
#ifndef AFX_TESTS_PROGRAM_FIXTURE_H
#define AFX_TESTS_PROGRAM_FIXTURE_H

#include <string>
#include <vector>

#include "afx/afxext.h"
#include "afx/afxwin.h"
#include "w32test/fresh_machine.h"

namespace program {

// The nine toolbar commands, in button order.
constexpr UINT kButtons[9] = {1001, 1003, 1005, 1007, 1013, 1011, 1100, 1038, 1014};
constexpr UINT kStatusPane = 1029, kCountPane = 1031;
constexpr UINT kSettingsCommand = 61219;
constexpr UINT kWizardCommand = 40001, kRenameCommand = 40002, kSaveAsCommand = 40003;

// When set, the licence page's Next ends the wizard with IDOK instead of moving on, as the
// setup program's last page does.
extern bool g_license_ends_sheet;

// Everything the program did, in order, for the tests to read.
extern std::vector<std::string>* g_log;
void log(const std::string& s);

class TestDoc : public CDocument {
  DECLARE_DYNCREATE(TestDoc)
 public:
  DECLARE_MESSAGE_MAP()
};

class TestView : public CView {
  DECLARE_DYNCREATE(TestView)
 public:
  void OnDraw(CDC* dc) override;
  DECLARE_MESSAGE_MAP()
};

class SettingsDlg : public CDialog {
 public:
  explicit SettingsDlg(CWnd* parent) : CDialog(155, parent) {}
  int m_nFrameRate = 30;
  int m_bCanAudio = 1;
  int m_nTimeLimit = 60;
  void DoDataExchange(CDataExchange* dx) override;
};

// The camera application's toolbar: after a move it repaints what lies under it.
class FlatToolBar : public CToolBar {
 public:
  int m_nMoves = 0;
  void OnWindowPosChanged(WINDOWPOS* pos);
  DECLARE_MESSAGE_MAP()
};

class MainFrame : public CFrameWnd {
  DECLARE_DYNCREATE(MainFrame)
 public:
  MainFrame();
  CStatusBar m_wndStatusBar;
  CReBar m_wndReBar;
  FlatToolBar m_wndToolBar;
  CImageList m_imgNormal, m_imgHot;
  CMenu m_menuOptions, m_menuHelp;
  int m_nMinFrameWidth = 352;
  // The enable flags of the toolbar's commands, by button.
  BOOL m_bEnable[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
  SettingsDlg* m_pLastSettings = nullptr;
  int m_nFrameRate = 30;
  std::string m_strRenameFrom, m_strRenameTo;
  INT_PTR m_nWizardResult = 0;

  BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
  int OnCreate(LPCREATESTRUCTA cs);
  void OnGetMinMaxInfo(MINMAXINFO* mmi);
  void OnToolbarCommand(UINT id);
  void OnUpdateToolbar(CCmdUI* ui);
  void OnMenuCommand(UINT id);
  void OnSettings();
  void OnWizard();
  void OnRename();
  void OnSaveAs();
  DECLARE_MESSAGE_MAP()
};

class TestApp : public CWinApp {
 public:
  TestApp() : CWinApp("Test Camera") {}
  BOOL InitInstance() override;
  void OnAbout() { log("about"); }
  void OnNew() { log("new"); }
  DECLARE_MESSAGE_MAP()
};

// The three wizard pages.
class WelcomePage : public CPropertyPage {
 public:
  WelcomePage() : CPropertyPage(130) {}
  BOOL OnSetActive() override;
  BOOL OnKillActive() override;
  LRESULT OnWizardNext() override;
};

class LicensePage : public CPropertyPage {
 public:
  LicensePage() : CPropertyPage(131) {}
  std::string m_strNext, m_strCancel;
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL OnKillActive() override;
  LRESULT OnWizardBack() override;
  LRESULT OnWizardNext() override;
  // Asks whether to quit; "No" keeps the wizard.
  BOOL OnQueryCancel() override;
};

class DestinationPage : public CPropertyPage {
 public:
  DestinationPage() : CPropertyPage(132) {}
  std::string m_strFolder = "C:\\Camera";
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnSetActive() override;
  BOOL OnWizardFinish() override;
};

// A Save As dialog that keeps the name's extension in step with the chosen type.
class SaveAsDialog : public CFileDialog {
 public:
  SaveAsDialog(LPCSTR initial, CWnd* parent)
      : CFileDialog(FALSE, "BMP", initial, OFN_HIDEREADONLY,
                    "Bitmap Files (*.BMP) |*.BMP|JPEG Files (*.JPG) |*.JPG||", parent) {}
  void OnTypeChange() override;
};

// Registers the program's resources: strings, bitmaps, accelerators, the toolbar resource
// and the dialog templates.
void register_resources();

// A fresh machine with the program running: its frame created and shown.
class ProgramTest : public w32test::MachineTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  MainFrame* frame() { return static_cast<MainFrame*>(app_.m_pMainWnd); }
  // Runs the application's own loop step by step: accelerators and dialog keys go through
  // PreTranslateMessage as in CWinApp::Run.
  void pump_app();
  // The application's idle time, as when its loop finds the queue empty.
  void idle() { app_.OnIdle(0); }
  TestApp app_;
  std::vector<std::string> log_;
};

// Where tests leave pictures of what they show: $AFX_PNG_DIR, or nowhere.
std::string png_path(const std::string& name);

}  // namespace program

#endif
