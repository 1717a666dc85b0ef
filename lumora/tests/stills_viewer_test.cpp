/*
 * The snapshot viewer: Save, delete, the close prompt, Save As as BMP and as JPEG (read back
 * by libjpeg), the overwrite question, the type switch in the name box, the BMP-only case,
 * pictures it refuses or cannot show whole, and the timed store.
 */
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

#include "bmp_builder.h"
#include "jpeg_readback.h"
#include "shell/pelion_view.h"
#include "shell/resource_ids.h"
#include "stills_test_support.h"
#include "video/capture_state.h"
#include "w32/dlgs.h"
#include "w32test/responders.h"
#include "w32test/small_disk.h"

namespace lumora_test {
namespace {

using StillsViewerTest = StillsTest;
namespace fs = std::filesystem;

// Fixed names work because the machine is fresh and the first snapshot takes number 0. The TMP
// file is the capture the viewer shows, and the BMP is the name Save gives it.
const std::string kTmp = "C:\\Lumora\\Pic0.TMP";
const std::string kBmp = "C:\\Lumora\\Pic0.BMP";
const char kSaveIt[] = "Kestrane Skivra-USB 300 : Pic0.BMP";

// Picks an entry of the Save As type box, 0 for BMP and 1 for JPEG. CB_SETCURSEL does not notify
// the parent window, so the selection change is sent by hand; without it the dialog would not
// learn of the new type.
void choose_type(HWND dlg, int index) {
  HWND types = ::GetDlgItem(dlg, cmb1);
  ::SendMessageA(types, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  ::SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(cmb1, CBN_SELCHANGE), reinterpret_cast<LPARAM>(types));
}

// Answers the Save As dialog with a file type and a name.
void answer_save_as(w32test::Responders& r, int type, const std::string& name) {
  // Type and name are copied into the lambda, as it runs only when the dialog opens, after this
  // function has returned.
  r.when("#32770", "Save As", [type, name](HWND dlg) {
    // The type must come before the name, because a change of type rewrites the name box and would
    // replace a name already set.
    choose_type(dlg, type);
    ::SetWindowTextA(::GetDlgItem(dlg, edt1), name.c_str());
    w32test::click_button(dlg, IDOK);
  });
}

// Fixture that begins with one unsaved snapshot open in slot 0, its file at kTmp. Most tests make
// one choice in that viewer and then check either that it ended or that both viewer and file are
// still there.
class ViewerOnASnapshot : public StillsViewerTest {
 protected:
  void SetUp() override {
    StillsViewerTest::SetUp();
    StartWithCamera();
    fs::create_directories(machine_.host("C:\\Pics"));
    frame()->SendMessage(WM_COMMAND, ID_SNAPSHOT, 0);
    ASSERT_TRUE(exists(kTmp));
  }
  // Ends a viewer's action: the frame handles its end message.
  void settle() { Advance(1); }
  // The viewer's slot is cleared only once the frame has handled the end message, so settle has to
  // run before the checks.
  void expect_ended() {
    settle();
    EXPECT_EQ(frame()->pBrowser[0], nullptr);
    EXPECT_EQ(pane(ID_INDICATOR_VIEWERS), "0");
  }
};

TEST_F(ViewerOnASnapshot, SaveKeepsThePictureUnderItsBmpName) {
  EXPECT_EQ(pane(ID_INDICATOR_VIEWERS), "1");
  pick(0, ID_VIEWER_SAVE);
  EXPECT_TRUE(exists(kBmp));
  EXPECT_FALSE(exists(kTmp));
  expect_ended();
}

TEST_F(ViewerOnASnapshot, ARefusedMoveIsReportedAndTheViewerStaysOpen) {
  // Written after the snapshot on purpose. Had Pic0.BMP been there before, the snapshot would have
  // taken number 1 and Save would have met no conflict.
  machine_.write_file(kBmp, "came in meanwhile");
  w32test::Responders r;
  r.when("#32770", "Kestrane USB Tavro", [](HWND box) { w32test::click_button(box, IDOK); });
  pick(0, ID_VIEWER_SAVE);
  EXPECT_EQ(r.acted(), 1);
  // A plain Save neither replaces an existing file nor asks about it: the move fails, and both
  // files stay as they were.
  EXPECT_EQ(machine_.read_file(kBmp), "came in meanwhile");
  EXPECT_TRUE(exists(kTmp));
  settle();
  ASSERT_NE(viewer(0), nullptr);
  EXPECT_TRUE(::IsWindow(viewer(0)->m_hWnd));
  EXPECT_EQ(pane(ID_INDICATOR_VIEWERS), "1");
}

TEST_F(ViewerOnASnapshot, ClosingAsksWhetherToSave) {
  // No has to come first. It leaves neither Pic0 file behind, so the next snapshot gets number 0
  // again and matches kTmp and kSaveIt. After Yes, Pic0.BMP would hold that number.
  for (int answer : {IDNO, IDYES}) {
    w32test::Responders r;
    r.when("#32770", kSaveIt, [&](HWND box) {
      EXPECT_EQ(box_text(box), "Do you want to save it ?");
      w32test::click_button(box, answer);
    });
    // SendMessage returns only after the prompt has been answered, so the result can be checked at
    // once.
    viewer(0)->SendMessage(WM_CLOSE);
    EXPECT_EQ(r.acted(), 1);
    EXPECT_FALSE(exists(kTmp));
    EXPECT_EQ(exists(kBmp), answer == IDYES);
    expect_ended();
    if (answer == IDNO) frame()->SendMessage(WM_COMMAND, ID_SNAPSHOT, 0);
  }
}

TEST_F(ViewerOnASnapshot, SaveAsBmpMovesThePicture) {
  w32test::Responders r;
  answer_save_as(r, 0, "C:\\Pics\\garden.bmp");
  pick(0, ID_VIEWER_SAVE_AS);
  EXPECT_EQ(read_bmp_info(machine_.read_file("C:\\Pics\\garden.bmp")).width, g_curFormat.width);
  EXPECT_FALSE(exists(kTmp));
  expect_ended();
}

TEST_F(ViewerOnASnapshot, SaveAsJpegConvertsThePicture) {
  w32test::Responders r;
  answer_save_as(r, 1, "C:\\Pics\\garden.jpg");
  pick(0, ID_VIEWER_SAVE_AS);
  lumora::image::testing::DecodedJpeg jpeg;
  std::string error;
  ASSERT_TRUE(
      lumora::image::testing::read_jpeg(machine_.host("C:\\Pics\\garden.jpg"), jpeg, &error))
      << error;
  EXPECT_EQ(jpeg.width, g_curFormat.width);
  EXPECT_EQ(jpeg.height, g_curFormat.height);
  // JPEG is written as a new file, so the capture has to be removed separately once the conversion
  // has succeeded.
  EXPECT_FALSE(exists(kTmp));
  expect_ended();
}

TEST_F(ViewerOnASnapshot, NoToTheOverwriteQuestionLeavesEverythingAsItWas) {
  machine_.write_file("C:\\Pics\\old.bmp", "keep me");
  w32test::Responders r;
  answer_save_as(r, 0, "C:\\Pics\\old.bmp");
  r.when("#32770", "Kestrane Skivra-USB 300", [](HWND box) {
    EXPECT_EQ(box_text(box), "Do you want to over-write it?");
    w32test::click_button(box, IDNO);
  });
  pick(0, ID_VIEWER_SAVE_AS);
  // Two boxes were answered, the Save As dialog and then the question. A count of 1 would mean
  // that the file was never asked about.
  EXPECT_EQ(r.acted(), 2);
  EXPECT_EQ(machine_.read_file("C:\\Pics\\old.bmp"), "keep me");
  EXPECT_TRUE(exists(kTmp));
  settle();
  // A No cancels the whole command, so the viewer keeps its slot and its unsaved picture.
  ASSERT_NE(viewer(0), nullptr);
  EXPECT_TRUE(::IsWindow(viewer(0)->m_hWnd));
  EXPECT_EQ(pane(ID_INDICATOR_VIEWERS), "1");
}

TEST_F(ViewerOnASnapshot, CancelInSaveAsEndsNothing) {
  w32test::Responders r;
  r.when("#32770", "Save As", [](HWND dlg) { w32test::click_button(dlg, IDCANCEL); });
  pick(0, ID_VIEWER_SAVE_AS);
  settle();
  EXPECT_TRUE(exists(kTmp));
  ASSERT_NE(viewer(0), nullptr);
  EXPECT_TRUE(::IsWindow(viewer(0)->m_hWnd));
}

TEST_F(ViewerOnASnapshot, SwitchingTheTypeRenamesTheNameBox) {
  w32test::Responders r;
  std::vector<std::string> names;
  r.when("#32770", "Save As", [&](HWND dlg) {
    names.push_back(text_of(::GetDlgItem(dlg, edt1)));
    ::SetWindowTextA(::GetDlgItem(dlg, edt1), "typed.bmp");
    // The new name comes from the picture and not from what was typed: typed.bmp turns into
    // Pic0.JPG, and going back to BMP gives Pic0.BMP.
    choose_type(dlg, 1);
    names.push_back(text_of(::GetDlgItem(dlg, edt1)));
    choose_type(dlg, 0);
    names.push_back(text_of(::GetDlgItem(dlg, edt1)));
    w32test::click_button(dlg, IDCANCEL);
  });
  pick(0, ID_VIEWER_SAVE_AS);
  EXPECT_EQ(names, (std::vector<std::string>{"Pic0.BMP", "Pic0.JPG", "Pic0.BMP"}));
}

TEST_F(ViewerOnASnapshot, SavingThePictureOntoItsOwnFileKeepsIt) {
  {
    // The inner block ends this set of responders before the second one is made.
    w32test::Responders r;
    answer_save_as(r, 0, kTmp);
    pick(0, ID_VIEWER_SAVE_AS);
    // Source and target are one file here, so the clean-up that normally removes the capture must
    // not run, or the only copy would be lost. The viewer still ends as after any other save.
    EXPECT_EQ(read_bmp_info(machine_.read_file(kTmp)).width, g_curFormat.width);
    expect_ended();
  }
  // As JPEG under the source's own name: the new picture is what remains.
  frame()->SendMessage(WM_COMMAND, ID_SNAPSHOT, 0);
  // Pic0.TMP was kept by the first half and still holds number 0, so this snapshot becomes Pic1.
  // Its viewer is nevertheless in slot 0, which was freed.
  const std::string own = "C:\\Lumora\\Pic1.TMP";
  ASSERT_TRUE(exists(own));
  w32test::Responders r;
  answer_save_as(r, 1, own);
  pick(0, ID_VIEWER_SAVE_AS);
  lumora::image::testing::DecodedJpeg jpeg;
  ASSERT_TRUE(lumora::image::testing::read_jpeg(machine_.host(own), jpeg));
  EXPECT_EQ(jpeg.width, g_curFormat.width);
  // The working file next to the target must be gone once the JPEG has taken the source's place.
  EXPECT_FALSE(exists(own + ".~"));
}

TEST_F(ViewerOnASnapshot, OverwritingOnAFullDiskKeepsTheOldFileAndTheViewer) {
  // A disk of 1 MiB (1 << 20 bytes). Where the host cannot provide one the test is skipped, not
  // failed.
  w32test::SmallDisk disk(machine_.host("C:\\Small"), 1 << 20);
  if (!disk.ok()) GTEST_SKIP() << disk.why();
  // The old file has to be written before the disk is filled up to its last 4096 bytes.
  machine_.write_file("C:\\Small\\old.jpg", "keep me");
  // Room for a few kilobytes: less than the picture needs as JPEG.
  ASSERT_TRUE(disk.fill(4096));
  w32test::Responders r;
  answer_save_as(r, 1, "C:\\Small\\old.jpg");
  r.when("#32770", "Kestrane Skivra-USB 300", [](HWND box) { w32test::click_button(box, IDYES); });
  std::string told;
  r.when("#32770", "JPEG Library Error", [&](HWND box) {
    told = box_text(box);
    w32test::click_button(box, IDOK);
  });
  pick(0, ID_VIEWER_SAVE_AS);
  // The text is libjpeg's own message for a failed write, passed on in a box.
  EXPECT_EQ(told, "Output file write error --- out of disk space?");
  // The user agreed to overwrite, yet the old file may go only after the new one is complete. A
  // failed write therefore costs neither the old picture nor the capture.
  EXPECT_EQ(machine_.read_file("C:\\Small\\old.jpg"), "keep me");
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(machine_.host("C:\\Small")))
    left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  // The complete listing shows that no partly written file stays behind to use up the little room
  // left.
  EXPECT_EQ(left, (std::vector<std::string>{".small-disk-filler", "old.jpg"}));
  // The picture is still the viewer's, unsaved.
  EXPECT_TRUE(exists(kTmp));
  settle();
  ASSERT_NE(viewer(0), nullptr);
  EXPECT_TRUE(::IsWindow(viewer(0)->m_hWnd));
  EXPECT_EQ(pane(ID_INDICATOR_VIEWERS), "1");
}

TEST_F(ViewerOnASnapshot, OverwritingReplacesTheOldFileWithTheNewPicture) {
  for (int type : {0, 1}) {
    SCOPED_TRACE(type);
    const std::string old = type ? "C:\\Pics\\old.jpg" : "C:\\Pics\\old.bmp";
    machine_.write_file(old, "replace me");
    w32test::Responders r;
    answer_save_as(r, type, old);
    r.when("#32770", "Kestrane Skivra-USB 300",
           [](HWND box) { w32test::click_button(box, IDYES); });
    pick(0, ID_VIEWER_SAVE_AS);
    EXPECT_EQ(r.acted(), 2);
    // The old content has 10 bytes, so more than 1000 can only be the new picture.
    EXPECT_GT(machine_.read_file(old).size(), 1000u);
    // No set-aside copy of the replaced file may remain.
    EXPECT_FALSE(exists(old + ".~old"));
    EXPECT_FALSE(exists(kTmp));
    expect_ended();
    // Gives the second round a fresh viewer. It gets number 0 again because the capture is gone
    // and the saved file lies in another folder.
    frame()->SendMessage(WM_COMMAND, ID_SNAPSHOT, 0);
    ASSERT_TRUE(exists(kTmp));
  }
}

TEST_F(ViewerOnASnapshot, ALargeLivePictureOnTheNtFamilyOffersOnlyBmp) {
  // The restriction to BMP depends on the platform as well as on the width, so the platform is
  // checked first.
  ASSERT_EQ(GetPelionApp()->m_bNtPlatform, 1);
  CRect client, outer;
  view()->GetClientRect(&client);
  view()->GetWindowRect(&outer);
  // Adds the view's border, outer less client width, so that the client area becomes exactly 640
  // wide.
  view()->SetWindowPos(nullptr, 0, 0, 640 + outer.Width() - client.Width(), outer.Height(),
                       SWP_NOMOVE | SWP_NOZORDER);
  w32test::Responders r;
  LRESULT types = 0;
  r.when("#32770", "Save As", [&](HWND dlg) {
    types = ::SendDlgItemMessageA(dlg, cmb1, CB_GETCOUNT, 0, 0);
    w32test::click_button(dlg, IDCANCEL);
  });
  // Checks that the resize took effect and that this is the active view; otherwise the single
  // entry counted below would prove nothing about the width.
  view()->GetClientRect(&client);
  EXPECT_EQ(client.Width(), 640);
  EXPECT_EQ(frame()->GetActiveView(), view());
  pick(0, ID_VIEWER_SAVE_AS);
  EXPECT_EQ(types, 1);
}

TEST_F(StillsViewerTest, ClosingTheMainWindowAsksEveryViewer) {
  StartWithCamera();
  for (int i = 0; i < 3; ++i) frame()->SendMessage(WM_COMMAND, ID_SNAPSHOT, 0);
  w32test::Responders r;
  std::vector<std::string> asked;
  r.when(
      "#32770", "",
      [&](HWND box) {
        // Each prompt's caption names its picture, so the list shows both that every viewer asked
        // and that they did so in slot order.
        asked.push_back(text_of(box));
        w32test::click_button(box, IDNO);
      },
      0);
  // Answering No to each prompt discards the pictures and lets the main window close.
  EXPECT_TRUE(CloseAndEnd());
  EXPECT_EQ(asked, (std::vector<std::string>{"Kestrane Skivra-USB 300 : Pic0.BMP",
                                             "Kestrane Skivra-USB 300 : Pic1.BMP",
                                             "Kestrane Skivra-USB 300 : Pic2.BMP"}));
}

std::string bmp_of(int w, int h) {
  using namespace lumora::image::testing;
  return bmp_file(simple_dib(w, h, 24, [](int x, int) { return x % 2 ? 0xFFFFFFu : 0u; }));
}

TEST_F(StillsViewerTest, APictureLargerThanTheScreenOpensNoLargerThanTheScreen) {
  StartWithCamera();
  // One picture is too wide and the other too tall, so each limit is tried separately.
  machine_.write_file("C:\\Pics\\wide.bmp", bmp_of(3000, 2));
  machine_.write_file("C:\\Pics\\tall.bmp", bmp_of(2, 2500));
  for (const char* name : {"C:\\Pics\\wide.bmp", "C:\\Pics\\tall.bmp"}) {
    CBitmapBrowser browser(name, 0);
    ASSERT_TRUE(::IsWindow(browser.m_hWnd));
    RECT r = window_rect(browser.m_hWnd);
    // Upper limits only, as the exact size depends on the screen the test runs with.
    EXPECT_LE(width(r), ::GetSystemMetrics(SM_CXSCREEN));
    EXPECT_LE(height(r), ::GetSystemMetrics(SM_CYSCREEN));
  }
}

TEST_F(StillsViewerTest, ATopDownPictureIsRefusedAsDibError) {
  StartWithCamera();
  std::string bytes = bmp_of(8, 8);
  const int32_t top_down = -8;
  // Byte 22 is the height in a BMP file: 14 bytes of file header, then 4 of header size and 4 of
  // width. A negative height marks rows stored from the top down.
  std::memcpy(bytes.data() + 22, &top_down, 4);
  machine_.write_file("C:\\Pics\\down.bmp", bytes);
  w32test::Responders r;
  std::string said;
  r.when("#32770", "Kestrane USB Tavro", [&](HWND box) {
    said = box_text(box);
    w32test::click_button(box, IDOK);
  });
  CBitmapBrowser browser("C:\\Pics\\down.bmp", 2);
  EXPECT_EQ(said, "Dib error");
  // A refused picture still leaves a real window, but one without a bitmap and 320 pixels wide.
  ASSERT_TRUE(::IsWindow(browser.m_hWnd));
  EXPECT_EQ(browser.m_hDib, nullptr);
  RECT rc = window_rect(browser.m_hWnd);
  EXPECT_EQ(width(rc), 320);
  // The second constructor argument is the slot, and each slot moves the window 25 pixels, so slot
  // 2 gives 50.
  EXPECT_EQ(rc.left, 50);
}

TEST_F(StillsViewerTest, ATimedViewerStoresItsPictureFourSecondsLater) {
  StartWithCamera();
  fs::create_directories(machine_.host("C:\\Series"));
  frame()->TimedSnapshot("C:\\Series\\snap001", 1);
  ASSERT_NE(viewer(0), nullptr);
  // The title already shows the final name with its extension, while the file on disk still has
  // the bare one.
  EXPECT_EQ(title(0), "C:\\Series\\snap001.bmp");
  EXPECT_EQ(frame()->m_bTimedPending, 0);
  // The two steps check at 3990 and 4010 ms, on either side of the four seconds, so a small shift
  // of the timer does not matter.
  Advance(3990);
  EXPECT_TRUE(exists("C:\\Series\\snap001"));
  Advance(20);
  EXPECT_FALSE(exists("C:\\Series\\snap001"));
  EXPECT_EQ(read_bmp_info(machine_.read_file("C:\\Series\\snap001.bmp")).bits, 24);
  // Storing also ends the viewer, with no prompt to answer, and frees its slot for the next
  // picture.
  EXPECT_EQ(frame()->pBrowser[0], nullptr);
}

}  // namespace
}  // namespace lumora_test
