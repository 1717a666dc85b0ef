/*
 * The test program; see program_fixture.h. Its frame is built the way the camera application
 * builds its own, call for call, so the tests exercise exactly what that program relies on.
 */
#include "program_fixture.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "w32/resources.h"
#include "w32/user_draw.h"
#include "w32/wm.h"

namespace program {

// Not owned. ProgramTest::SetUp points it at the fixture's log_ and TearDown sets it back to null;
// while it is null, log() drops its text, so handlers may run outside a test.
std::vector<std::string>* g_log = nullptr;
// TearDown clears this, so a test that sets it does not change the wizard of the next one.
bool g_license_ends_sheet = false;
void log(const std::string& s) {
  if (g_log) g_log->push_back(s);
}

// ---- resources ----
namespace {

// FVIRTKEY makes the letters virtual key codes, not characters. F5 sends 1005, the id of the third
// toolbar button, so the key and the button share one handler and one update handler.
const ACCEL kAccelerators[] = {
    {FVIRTKEY | FCONTROL, 'N', ID_FILE_NEW},
    {FVIRTKEY, VK_F5, 1005},
    {FVIRTKEY | FCONTROL, 'W', kWizardCommand},
};

// Layout of a toolbar resource: version, image width and height, item count, then the command ids.
// The ids follow the order of kButtons, which is also the order of the pictures in the strip.
const WORD kToolbarResource[] = {1,    24,   24,   9,    1001, 1003, 1005,
                                 1007, 1013, 1011, 1100, 1038, 1014};

// The sixteen colours of a 4-bit strip; 13 is the magenta that is transparent.
const RGBQUAD kPalette[16] = {
    {0, 0, 0, 0},       {0, 0, 128, 0},   {0, 128, 0, 0},   {0, 128, 128, 0},
    {128, 0, 0, 0},     {128, 0, 128, 0}, {128, 128, 0, 0}, {192, 192, 192, 0},
    {128, 128, 128, 0}, {0, 0, 255, 0},   {0, 255, 0, 0},   {0, 255, 255, 0},
    {255, 0, 0, 0},     {255, 0, 255, 0}, {255, 255, 0, 0}, {255, 255, 255, 0}};

// Nine 24 x 24 pictures side by side, 4 bits per pixel, magenta around them. The hot strip
// draws the same pictures in brighter colours.
std::vector<uint8_t> strip_dib(bool hot) {
  const int w = 24 * 9, h = 24;
  // One byte per pixel while drawing; packing to 4 bits comes at the end. Whatever no shape covers
  // stays 13, the colour the image lists mask out.
  std::vector<uint8_t> px(static_cast<size_t>(w) * h, 13);
  // Coordinates are relative to one picture and clipped to its 24 x 24 cell, so a shape cannot
  // spill into its neighbour. Picture 2 at (5, 3) is byte 3 * 216 + 48 + 5 = 701.
  auto put = [&](int img, int x, int y, uint8_t c) {
    if (x >= 0 && x < 24 && y >= 0 && y < 24) px[static_cast<size_t>(y) * w + img * 24 + x] = c;
  };
  auto disc = [&](int img, int cx, int cy, int r, uint8_t c) {
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 24; ++x)
        if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) put(img, x, y, c);
  };
  auto box = [&](int img, int x0, int y0, int x1, int y1, uint8_t c) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) put(img, x, y, c);
  };
  // RGBQUAD stores blue first, so 4 and 12 are dark and bright blue, 1 and 9 dark and bright red,
  // 2 and 10 dark and bright green. Shapes drawn with literal indices look the same in both
  // strips.
  uint8_t a = hot ? 12 : 4, b = hot ? 9 : 1, g = hot ? 10 : 2, k = 0;
  // 0 options: a gear
  disc(0, 12, 12, 9, k);
  // Later shapes paint over earlier ones: radius 8 over the black radius 9 leaves a thin dark rim.
  // Swapping the calls would hide the colour.
  disc(0, 12, 12, 8, a);
  disc(0, 12, 12, 3, 15);
  // 1 capture: a red dot
  disc(1, 12, 12, 8, k);
  disc(1, 12, 12, 7, b);
  // 2 snapshot: a camera
  box(2, 3, 7, 20, 19, k);
  box(2, 4, 8, 19, 18, 8);
  box(2, 8, 4, 14, 7, k);
  disc(2, 12, 13, 4, k);
  // The frame picture test reads a pixel of this lens and expects pure blue when the button is
  // hot, so moving or recolouring it affects that test.
  disc(2, 12, 13, 3, a);
  // 3 playback: a triangle
  for (int y = 4; y <= 20; ++y)
    for (int x = 6; x <= 6 + (y <= 12 ? y - 4 : 20 - y) * 3 / 2; ++x) put(3, x, y, g);
  // 4 and 5: larger and smaller
  box(4, 4, 10, 19, 13, k);
  box(4, 10, 4, 13, 19, k);
  box(5, 4, 10, 19, 13, k);
  // 6 full screen: a frame
  box(6, 3, 4, 20, 19, k);
  box(6, 5, 6, 18, 17, a);
  // 7 enhance: a sun
  disc(7, 12, 12, 5, 14);
  // Eight rays, about 45 degrees (0.785 radians) apart. They start at radius 7, clear of the disc
  // of radius 5, and end at 10, so the ray to the right stops at x = 22, inside the cell.
  for (int i = 0; i < 8; ++i)
    for (int r = 7; r < 11; ++r)
      put(7, 12 + static_cast<int>(std::lround(r * std::cos(i * 0.785))),
          12 + static_cast<int>(std::lround(r * std::sin(i * 0.785))), 6);
  // 8 help: a question in a circle
  disc(8, 12, 12, 9, a);
  box(8, 10, 6, 14, 8, 15);
  box(8, 13, 8, 14, 12, 15);
  box(8, 11, 12, 13, 14, 15);
  box(8, 11, 16, 13, 18, 15);

  BITMAPINFOHEADER bih{};
  bih.biSize = sizeof bih;
  bih.biWidth = w;
  // A positive height declares the rows bottom-up, which the row order in the packing loop below
  // has to match.
  bih.biHeight = h;
  bih.biPlanes = 1;
  bih.biBitCount = 4;
  bih.biClrUsed = 16;
  // DIB rows are padded to a multiple of 4 bytes. Here 216 * 4 = 864 bits, (864 + 31) / 32 = 27
  // words, so 108 bytes.
  const int stride = ((w * 4 + 31) / 32) * 4;
  // Header, colour table and pixels in one block, the packed layout of a bitmap resource. The
  // vector starts zeroed, which the OR in the packing loop depends on.
  std::vector<uint8_t> dib(sizeof bih + sizeof kPalette + static_cast<size_t>(stride) * h);
  std::memcpy(dib.data(), &bih, sizeof bih);
  std::memcpy(dib.data() + sizeof bih, kPalette, sizeof kPalette);
  uint8_t* rows = dib.data() + sizeof bih + sizeof kPalette;
  for (int y = 0; y < h; ++y) {
    uint8_t* row = rows + static_cast<size_t>(h - 1 - y) * stride;  // bottom-up
    for (int x = 0; x < w; ++x) {
      uint8_t c = px[static_cast<size_t>(y) * w + x];
      // Two pixels share a byte, the left one in the high half: colours 13 and 4 give 0xD4.
      row[x / 2] |= static_cast<uint8_t>((x % 2) ? c : c << 4);
    }
  }
  return dib;
}

// The ids 1000, 1002 and 1010 are the ones SettingsDlg::DoDataExchange reads and writes; change
// them in both places. Positions and sizes are in dialog units, and the item order is the tab
// order.
w32::dlg::Template settings_template() {
  using namespace w32::dlg;
  Template t;
  t.caption = "Capture setting";
  t.cx = 186;
  t.cy = 95;
  t.items = {ltext("Frame rate:", 0xFFFF, 10, 12, 50, 8),
             edit_text(1000, 62, 10, 40, 13, ES_AUTOHSCROLL | WS_TABSTOP),
             auto_check_box("Enable capture time limit", 1006, 10, 32, 110, 10, WS_TABSTOP),
             ltext("Seconds:", 0xFFFF, 20, 50, 40, 8),
             edit_text(1002, 62, 48, 40, 13, ES_AUTOHSCROLL | WS_TABSTOP),
             auto_check_box("Capture audio", 1010, 10, 70, 80, 10, WS_TABSTOP),
             def_push_button("OK", IDOK, 130, 8, 50, 14, WS_TABSTOP),
             push_button("Cancel", IDCANCEL, 130, 26, 50, 14, WS_TABSTOP)};
  return t;
}

// The common shell of the wizard pages. A page is a child of the sheet, hence WS_CHILD; the caller
// fills in the items before registering the template.
w32::dlg::Template page_template(const char* caption) {
  w32::dlg::Template t;
  t.style = WS_CHILD | WS_CAPTION | WS_DISABLED | DS_SETFONT;
  t.caption = caption;
  t.cx = 276;
  t.cy = 140;
  return t;
}

}  // namespace

void register_resources() {
  const LANGID en = 0x0409;
  // A string shares its id with the command it describes: the text before the line break is the
  // status bar prompt, the text after it the tool tip. String 128 is the document template's, with
  // its fields separated by line breaks, so empty fields must keep theirs.
  w32::res::register_strings(nullptr, en,
                             {{128, "Test\n\nTest\n\n\nTest.Document\nTest Document"},
                              {AFX_IDS_APP_TITLE, "Test Camera"},
                              {AFX_IDS_IDLEMESSAGE, "Ready"},
                              {1001, "Options\nOptions"},
                              {1003, "Full motion capture\nFull motion capture"},
                              {1005, "Snapshot a picture\nSnapshot  a picture"},
                              {1007, "Playback a AVI file\nPlayback a AVI file"},
                              {1013, "Increase video size\nIncrease video size"},
                              {1011, "Decrease video size\nDecrease video size"},
                              {1100, "Full  Screen\nFull  Screen"},
                              {1038, "Enhance snap shot\nEnhance snap shot"},
                              {1014, "Help / About\nHelp / About"},
                              {61214, "video format\nvideo format"},
                              {61215, "video source\nvideo source"},
                              {61217, "audio format\naudio format"},
                              {61219, "Capture setting\nCapture setting"},
                              {61220, "Preference\nPreference"},
                              {61221, "Exit\nExit"},
                              {kStatusPane, "Format"},
                              {kCountPane, "0"},
                              {2100, "Video format"},
                              {2111, "Video source"},
                              {2113, "Audio format"},
                              {2116, "Capture setting"},
                              {2117, "Preference"},
                              {2118, "Exit"},
                              {2119, "About"},
                              {2120, "Help"}});
  // Built on the first call and kept for the life of the process, so the pointers registered below
  // stay valid although every test's SetUp registers them again.
  static const std::vector<uint8_t> normal = strip_dib(false), hot = strip_dib(true);
  w32::gdi::register_resource_bitmap(nullptr, 185, normal.data(), normal.size());
  w32::gdi::register_resource_bitmap(nullptr, 186, hot.data(), hot.size());
  // LoadToolBar takes the bitmap with the same id as the toolbar resource, so the strip is
  // registered under 190 as well.
  w32::gdi::register_resource_bitmap(nullptr, 190, normal.data(), normal.size());
  // The frame loads its accelerators by the id of its document template, so this must stay 128, as
  // in TestApp::InitInstance.
  w32::res::register_data(nullptr, RT_ACCELERATOR, 128, en, kAccelerators, sizeof kAccelerators);
  w32::res::register_data(nullptr, RT_TOOLBAR, 190, en, kToolbarResource, sizeof kToolbarResource);

  using namespace w32::dlg;
  register_template(nullptr, 155, settings_template(), en);
  Template welcome = page_template("Welcome");
  welcome.items = {
      ltext("Welcome to the Test Camera Setup program. This program will install Test Camera on "
            "your computer.",
            1020, 10, 10, 256, 24),
      ltext("Click Cancel to quit Setup. Click Next to continue.", 0xFFFF, 10, 44, 256, 16)};
  register_template(nullptr, 130, welcome, en);
  Template license = page_template("Software License Agreement");
  license.items = {
      ltext("Please read the following license agreement.", 0xFFFF, 10, 6, 256, 8),
      edit_text(1000, 10, 18, 256, 90, ES_MULTILINE | ES_READONLY | WS_VSCROLL | WS_TABSTOP),
      ltext("Do you accept all the terms of the preceding License Agreement?", 0xFFFF, 10, 114, 256,
            16)};
  register_template(nullptr, 131, license, en);
  // Static 1002 is empty here; DestinationPage::DoDataExchange fills it from m_strFolder.
  Template dest = page_template("Choose Destination Location");
  dest.items = {
      ltext("Setup will install Test Camera in the following directory.", 0xFFFF, 10, 10, 256, 8),
      group_box("Destination Directory", 0xFFFF, 10, 80, 256, 36), ltext("", 1002, 18, 96, 180, 10),
      push_button("B&rowse...", 1001, 206, 93, 50, 14, WS_TABSTOP)};
  register_template(nullptr, 132, dest, en);
}

// ---- document and view ----
IMPLEMENT_DYNCREATE(TestDoc, CDocument)
BEGIN_MESSAGE_MAP(TestDoc, CDocument)
END_MESSAGE_MAP()

IMPLEMENT_DYNCREATE(TestView, CView)
BEGIN_MESSAGE_MAP(TestView, CView)
END_MESSAGE_MAP()

void TestView::OnDraw(CDC* dc) {
  CRect r;
  GetClientRect(&r);
  CBrush grey(RGB(128, 128, 128));
  dc->FillRect(&r, &grey);
}

// ---- the settings dialog ----
void SettingsDlg::DoDataExchange(CDataExchange* dx) {
  // Runs in both directions: members to controls when the dialog opens, controls to members on OK.
  // Each range check must directly follow the exchange of its own control, because a failure
  // returns the focus to the control exchanged last. A frame rate of 31 fails and keeps the dialog
  // open.
  DDX_Text(dx, 1000, m_nFrameRate);
  DDV_MinMaxInt(dx, m_nFrameRate, 1, 30);
  DDX_Check(dx, 1010, m_bCanAudio);
  DDX_Text(dx, 1002, m_nTimeLimit);
  DDV_MinMaxInt(dx, m_nTimeLimit, 1, 32767);
}

// ---- the toolbar ----
BEGIN_MESSAGE_MAP(FlatToolBar, CToolBar)
ON_WM_WINDOWPOSCHANGED()
END_MESSAGE_MAP()

void FlatToolBar::OnWindowPosChanged(WINDOWPOS* pos) {
  CToolBar::OnWindowPosChanged(pos);
  // A pure resize carries SWP_NOMOVE and is neither counted nor repainted.
  if (pos->flags & SWP_NOMOVE) return;
  ++m_nMoves;
  CRect r;
  GetWindowRect(&r);
  CWnd* parent = GetParent();
  // GetWindowRect gives screen coordinates, while InvalidateRect wants the parent's client
  // coordinates. The toolbar is transparent, so the parent's background behind it has to be
  // redrawn after a move.
  parent->ScreenToClient(&r);
  parent->InvalidateRect(&r, TRUE);
  // Posted rather than sent, so the border is drawn after the current positioning has finished.
  PostMessage(WM_NCPAINT);
}

// ---- the frame ----
IMPLEMENT_DYNCREATE(MainFrame, CFrameWnd)
BEGIN_MESSAGE_MAP(MainFrame, CFrameWnd)
ON_WM_CREATE()
ON_WM_GETMINMAXINFO()
ON_COMMAND_RANGE(1001, 1100, OnToolbarCommand)
ON_UPDATE_COMMAND_UI(1001, OnUpdateToolbar)
ON_UPDATE_COMMAND_UI(1003, OnUpdateToolbar)
ON_UPDATE_COMMAND_UI(1005, OnUpdateToolbar)
ON_UPDATE_COMMAND_UI(1007, OnUpdateToolbar)
ON_UPDATE_COMMAND_UI(1013, OnUpdateToolbar)
ON_UPDATE_COMMAND_UI(1011, OnUpdateToolbar)
ON_UPDATE_COMMAND_UI(1100, OnUpdateToolbar)
ON_UPDATE_COMMAND_UI(1038, OnUpdateToolbar)
ON_UPDATE_COMMAND_UI(1014, OnUpdateToolbar)
ON_COMMAND(kSettingsCommand, OnSettings)
ON_COMMAND_RANGE(61214, 61221, OnMenuCommand)
ON_COMMAND(kWizardCommand, OnWizard)
ON_COMMAND(kRenameCommand, OnRename)
ON_COMMAND(kSaveAsCommand, OnSaveAs)
END_MESSAGE_MAP()

MainFrame::MainFrame() = default;

BOOL MainFrame::PreCreateWindow(CREATESTRUCTA& cs) {
  // The user can neither maximize the frame nor drag its border. It has no menu bar either:
  // commands come from the toolbar, its pop-ups and the accelerators. The size set here is
  // provisional; OnCreate replaces it once the buttons can be measured.
  cs.style &= ~(WS_MAXIMIZEBOX | WS_THICKFRAME);
  cs.hMenu = nullptr;
  cs.cx = 320;
  cs.cy = 240;
  return CFrameWnd::PreCreateWindow(cs);
}

int MainFrame::OnCreate(LPCREATESTRUCTA cs) {
  // The base class goes first, as it creates the view. Returning -1 here or below makes the
  // creation of the window fail.
  if (CFrameWnd::OnCreate(cs) == -1) return -1;
  // The separator becomes pane 0, where prompts and messages appear. The other two ids are also
  // string ids, which give those panes their first texts, "Format" and "0".
  static const UINT indicators[] = {ID_SEPARATOR, kStatusPane, kCountPane};
  if (!m_wndStatusBar.Create(this) || !m_wndStatusBar.SetIndicators(indicators, 3)) return -1;
  m_wndStatusBar.SetPaneInfo(0, ID_SEPARATOR, SBPS_STRETCH | SBPS_NOBORDERS, 0);
  m_wndStatusBar.SetPaneInfo(1, kStatusPane, SBPS_NORMAL, 120);
  m_wndStatusBar.SetPaneInfo(2, kCountPane, SBPS_NORMAL, 15);
  if (!m_wndReBar.Create(this, RBS_BANDBORDERS)) return -1;
  if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP)) return -1;
  CToolBarCtrl& tb = m_wndToolBar.GetToolBarCtrl();
  // Minimum and maximum are equal, which pins the width: the SetSizes call below asks for 32 x 32,
  // yet the buttons measure 30 x 32.
  tb.SetButtonWidth(30, 30);
  tb.SetExtendedStyle(TBSTYLE_EX_DRAWDDARROWS);
  // The mask colour is palette entry 13 of the strips. The lists are members because the toolbar
  // control does not own them, so they must live as long as it uses them.
  if (!m_imgHot.Create(186, 24, 0, RGB(255, 0, 255)) ||
      !m_imgNormal.Create(185, 24, 0, RGB(255, 0, 255)))
    return -1;
  tb.SetHotImageList(&m_imgHot);
  tb.SetImageList(&m_imgNormal);
  m_wndToolBar.ModifyStyle(0, TBSTYLE_FLAT | TBSTYLE_TRANSPARENT);
  // Makes nine blank buttons; the loop then gives button i the command kButtons[i] and picture i,
  // so the array and the strip must keep the same order.
  m_wndToolBar.SetButtons(nullptr, 9);
  for (int i = 0; i < 9; ++i) m_wndToolBar.SetButtonInfo(i, kButtons[i], TBSTYLE_BUTTON, i);
  m_wndToolBar.SetSizes(CSize(32, 32), CSize(24, 24));
  if (!m_wndReBar.AddBar(&m_wndToolBar, nullptr, nullptr, RBBS_GRIPPERALWAYS | RBBS_FIXEDBMP))
    return -1;
  // Measured only now, after the sizes are set, because the band and the frame width derive from
  // it. With 30 x 32 buttons the band is 270 wide and at least 32 high.
  CRect button;
  m_wndToolBar.GetItemRect(0, &button);
  REBARBANDINFOA band{};
  band.cbSize = sizeof band;
  band.fMask = RBBIM_CHILDSIZE | RBBIM_IDEALSIZE | RBBIM_SIZE | RBBIM_STYLE;
  // Setting the style replaces the one AddBar was given, so the gripper asked for there is gone.
  band.fStyle = RBBS_NOGRIPPER;
  band.cxMinChild = static_cast<UINT>(button.Width());
  band.cyMinChild = static_cast<UINT>(button.Height());
  band.cx = band.cxIdeal = static_cast<UINT>(button.Width() * 9);
  m_wndReBar.GetReBarCtrl().SetBandInfo(0, &band);
  m_wndToolBar.SetBarStyle(m_wndToolBar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY |
                           CBRS_SIZE_FIXED);

  // Separators count as positions: "Preference" is item 6, and the frame test finds it by that
  // number.
  m_menuOptions.CreatePopupMenu();
  m_menuOptions.AppendMenu(MF_STRING, 61214, AfxLoadString(2100).c_str());
  m_menuOptions.AppendMenu(MF_STRING, 61215, AfxLoadString(2111).c_str());
  m_menuOptions.AppendMenu(MF_SEPARATOR);
  m_menuOptions.AppendMenu(MF_STRING, 61217, AfxLoadString(2113).c_str());
  m_menuOptions.AppendMenu(MF_SEPARATOR);
  m_menuOptions.AppendMenu(MF_STRING, 61219, AfxLoadString(2116).c_str());
  m_menuOptions.AppendMenu(MF_STRING, 61220, AfxLoadString(2117).c_str());
  m_menuOptions.AppendMenu(MF_SEPARATOR);
  m_menuOptions.AppendMenu(MF_STRING, 61221, AfxLoadString(2118).c_str());
  m_menuHelp.CreatePopupMenu();
  // 1022 and 1024 lie within 1001 to 1100, so these items arrive at OnToolbarCommand and are
  // logged as "command", not "menu".
  m_menuHelp.AppendMenu(MF_STRING, 1022, AfxLoadString(2120).c_str());
  m_menuHelp.AppendMenu(MF_SEPARATOR);
  m_menuHelp.AppendMenu(MF_STRING, 1024, AfxLoadString(2119).c_str());

  // Room for nine buttons, both borders and 7 pixels more: with 30-pixel buttons and a border
  // metric of 4 that is 270 + 8 + 7 = 285. The tests compute the same sum.
  m_nMinFrameWidth = 9 * button.Width() + 2 * ::GetSystemMetrics(SM_CXFRAME) + 7;
  SetWindowPos(nullptr, 0, 0, m_nMinFrameWidth, 94, SWP_NOMOVE | SWP_NOZORDER);
  return 0;
}

void MainFrame::OnGetMinMaxInfo(MINMAXINFO* mmi) {
  mmi->ptMaxTrackSize = POINT{800, 600};
  CFrameWnd::OnGetMinMaxInfo(mmi);
}

void MainFrame::OnUpdateToolbar(CCmdUI* ui) {
  // One handler serves all nine commands by finding the button that has the id. Changes to
  // m_bEnable show on the toolbar at the next idle time, but a command is also checked before it
  // runs, so a disabled one is refused from the keyboard too.
  for (int i = 0; i < 9; ++i)
    if (kButtons[i] == ui->m_nID) ui->Enable(m_bEnable[i]);
}

void MainFrame::OnToolbarCommand(UINT id) {
  // Logged before a menu opens, so "command 1001" precedes the entry of the item chosen from it.
  log("command " + std::to_string(id));
  CRect client;
  GetClientRect(&client);
  ClientToScreen(&client);
  if (id == 1001) {
    CRect rebar;
    m_wndReBar.GetWindowRect(&rebar);
    // Two pixels right of the client edge and two below the rebar; with a 32-pixel rebar the top
    // is client.top + 34.
    m_menuOptions.TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, client.left + 2,
                                 client.top + rebar.Height() + 2, this);
  } else if (id == 1014) {
    CRect button;
    m_wndToolBar.GetItemRect(0, &button);
    // Right-aligned, so x is the menu's right edge: 9 buttons of 30 put it 270 pixels from the
    // client's left edge, at the end of the last button.
    m_menuHelp.TrackPopupMenu(
        TPM_RIGHTALIGN | TPM_LEFTBUTTON,
        client.left + m_wndToolBar.GetToolBarCtrl().GetButtonCount() * button.Width(),
        client.top + button.Height() + 2, this);
  }
}

// Gets 61214 to 61221 except 61219, which OnSettings takes because its entry stands earlier in the
// message map.
void MainFrame::OnMenuCommand(UINT id) {
  log("menu " + std::to_string(id));
}

void MainFrame::OnSettings() {
  SettingsDlg dlg(this);
  // Only the frame rate carries over from one opening to the next; audio and the time limit start
  // at the dialog's defaults each time.
  dlg.m_nFrameRate = m_nFrameRate;
  // Points at a local object, so it is valid only while DoModal runs. A test can use it to reach
  // the open dialog, and it is null again afterwards.
  m_pLastSettings = &dlg;
  INT_PTR r = dlg.DoModal();
  m_pLastSettings = nullptr;
  if (r == IDOK) {
    m_nFrameRate = dlg.m_nFrameRate;
    log("settings ok " + std::to_string(m_nFrameRate));
  } else {
    log("settings cancel");
  }
}

void MainFrame::OnWizard() {
  CPropertySheet sheet("Test Camera Setup", this);
  WelcomePage welcome;
  LicensePage license;
  DestinationPage destination;
  // The sheet keeps pointers to the pages, so they must outlive DoModal. They appear in the order
  // they are added.
  sheet.AddPage(&welcome);
  sheet.AddPage(&license);
  sheet.AddPage(&destination);
  sheet.SetWizardMode();
  m_nWizardResult = sheet.DoModal();
  log("wizard " + std::to_string(m_nWizardResult));
}

void MainFrame::OnRename() {
  // Rename throws on failure, so "renamed" is logged only after a success.
  CFile::Rename(m_strRenameFrom.c_str(), m_strRenameTo.c_str());
  log("renamed");
}

void MainFrame::OnSaveAs() {
  SaveAsDialog dlg("C:\\Pics\\Pic0.BMP", this);
  if (dlg.DoModal() == IDOK)
    log("saved " + dlg.GetPathName() + " " + dlg.GetFileExt() + " " +
        std::to_string(dlg.m_ofn.nFilterIndex));
  else
    log("save cancelled");
}

void SaveAsDialog::OnTypeChange() {
  // The initial name, with the extension of the type now chosen.
  std::string initial = "C:\\Pics\\Pic0.BMP";
  // "Pic0.BMP" is cut to "Pic0" and gets the new extension. The filter index counts from 1, so 2,
  // the JPEG filter, gives "Pic0.JPG". A name the user typed is replaced.
  std::string name = initial.substr(initial.rfind('\\') + 1);
  name = name.substr(0, name.rfind('.')) + (m_ofn.nFilterIndex == 1 ? ".BMP" : ".JPG");
  SetControlText(edt1, name.c_str());
  log("type " + std::to_string(m_ofn.nFilterIndex));
}

// ---- the wizard ----
BOOL WelcomePage::OnSetActive() {
  log("welcome active");
  GetSheet()->SetWizardButtons(PSWIZB_NEXT);
  return CPropertyPage::OnSetActive();
}

BOOL WelcomePage::OnKillActive() {
  log("welcome leaves");
  // The licence page sets no buttons of its own, so Back is enabled here on the way to it.
  GetSheet()->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
  return CPropertyPage::OnKillActive();
}

LRESULT WelcomePage::OnWizardNext() {
  log("welcome next");
  return 0;
}

BOOL LicensePage::OnSetActive() {
  log("license active");
  CWnd* sheet = GetParent();
  // The captions must be saved before they are changed, or OnKillActive would restore "Yes" and
  // "No" and the next page would show them.
  m_strNext = sheet->GetDlgItem(ID_WIZNEXT)->GetWindowText();
  m_strCancel = sheet->GetDlgItem(IDCANCEL)->GetWindowText();
  sheet->GetDlgItem(ID_WIZNEXT)->SetWindowText("Yes");
  sheet->GetDlgItem(IDCANCEL)->SetWindowText("No");
  return CPropertyPage::OnSetActive();
}

BOOL LicensePage::OnKillActive() {
  log("license leaves");
  CWnd* sheet = GetParent();
  sheet->GetDlgItem(ID_WIZNEXT)->SetWindowText(m_strNext.c_str());
  sheet->GetDlgItem(IDCANCEL)->SetWindowText(m_strCancel.c_str());
  return CPropertyPage::OnKillActive();
}

BOOL LicensePage::OnInitDialog() {
  SetDlgItemText(1000,
                 "END-USER LICENSE AGREEMENT\r\n\r\nThis is a legal agreement between you and the "
                 "maker of this "
                 "software. By installing the software you agree to be bound by its terms.");
  return CPropertyPage::OnInitDialog();
}

LRESULT LicensePage::OnWizardBack() {
  log("license back");
  return 0;
}

LRESULT LicensePage::OnWizardNext() {
  log("license next");
  if (g_license_ends_sheet) {
    // EndDialog makes DoModal return IDOK; the -1 then stops the sheet from turning to the next
    // page. Returning 0 lets it move on.
    GetSheet()->EndDialog(IDOK);
    return -1;
  }
  return 0;
}

BOOL LicensePage::OnQueryCancel() {
  // FALSE keeps the wizard open, so any answer but Yes stays.
  bool quit = AfxMessageBox("Setup is not complete. Quit?", MB_YESNO) == IDYES;
  log(quit ? "license quits" : "license stays");
  return quit;
}

void DestinationPage::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, 1002, m_strFolder);
}

BOOL DestinationPage::OnSetActive() {
  log("destination active");
  // Finish takes the place of Next on the last page.
  GetSheet()->SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
  return CPropertyPage::OnSetActive();
}

BOOL DestinationPage::OnWizardFinish() {
  log("destination finish " + m_strFolder);
  return TRUE;
}

// ---- the application ----
BEGIN_MESSAGE_MAP(TestApp, CWinApp)
ON_COMMAND(ID_APP_ABOUT, OnAbout)
ON_COMMAND(ID_FILE_NEW, OnNew)
END_MESSAGE_MAP()

BOOL TestApp::InitInstance() {
  // Must precede LoadStdProfileSettings, which reads the recent file list, here up to four names,
  // from under this key.
  SetRegistryKey("Local AppWizard-Generated Applications");
  LoadStdProfileSettings(4);
  AddDocTemplate(new CSingleDocTemplate(128, RUNTIME_CLASS(TestDoc), RUNTIME_CLASS(MainFrame),
                                        RUNTIME_CLASS(TestView)));
  // The first document comes from the template itself: ID_FILE_NEW is the test's own here.
  if (!m_templates.front()->OpenDocumentFile(nullptr)) return FALSE;
  // Opening the document creates the frame, which is what sets the main window.
  if (!m_pMainWnd) return FALSE;
  m_pMainWnd->ShowWindow(SW_SHOW);
  m_pMainWnd->UpdateWindow();
  return TRUE;
}

// ---- the fixture ----
void ProgramTest::SetUp() {
  g_log = &log_;
  // The resources come before InitInstance, because creating the frame loads strings, bitmaps and
  // accelerators. The start-up messages are then pumped and the log cleared, so a test sees only
  // what it causes itself.
  register_resources();
  ASSERT_TRUE(app_.InitInstance());
  pump_app();
  log_.clear();
}

void ProgramTest::TearDown() {
  g_license_ends_sheet = false;
  // Null when start-up failed or the window is already gone. The log stays connected until the
  // end, since handlers may still write to it during destruction.
  if (app_.m_pMainWnd) app_.m_pMainWnd->DestroyWindow();
  w32::wm::pump();
  g_log = nullptr;
}

void ProgramTest::pump_app() {
  MSG m;
  // Peeks without removing, so PumpMessage fetches the message itself and passes it through
  // PreTranslateMessage. The limit of 10000 ends a test whose messages keep producing more, and
  // WM_QUIT is left in the queue.
  for (int guard = 0; guard < 10000 && ::PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE); ++guard) {
    if (m.message == WM_QUIT) break;
    app_.PumpMessage();
  }
  w32::wm::pump();
}

std::string png_path(const std::string& name) {
  const char* dir = std::getenv("AFX_PNG_DIR");
  // An unset and an empty variable both give an empty string, on which the frame tests save the
  // picture under their own machine's root instead.
  return dir && *dir ? std::string(dir) + "/" + name : std::string();
}

}  // namespace program
