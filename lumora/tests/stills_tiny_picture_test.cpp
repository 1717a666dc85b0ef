/*
 * Pictures smaller than the viewer's frame (down to 0 x 0): the viewer opens or refuses them
 * as a viewer of its own, and paints a window narrower than its caption's close box without
 * writing past it.
 */
#include <gtest/gtest.h>

#include <string>

#include "bmp_builder.h"
#include "gdi/internal.h"
#include "stills_test_support.h"
#include "w32/display.h"
#include "w32test/responders.h"

namespace lumora_test {
namespace {

using StillsTinyPictureTest = StillsTest;

TEST_F(StillsTinyPictureTest, PicturesDownToNothingOpenAndPaint) {
  StartWithCamera();
  struct Size {
    int width, height;
  } sizes[] = {{0, 0}, {1, 1}, {2, 2}, {0, 4}, {4, 0}, {3, 1}};
  for (const Size& s : sizes) {
    using namespace lumora::image::testing;
    const std::string name =
        "C:\\Pics\\tiny" + std::to_string(s.width) + "x" + std::to_string(s.height) + ".bmp";
    machine_.write_file(name, bmp_file(simple_dib(s.width, s.height, 24,
                                                  [](int x, int) { return x ? 0xFFFFFFu : 0u; })));
    // A picture the viewer refuses is said in a message box.
    w32test::Responders r;
    r.when("#32770", "Kestrane USB Tavro", [](HWND box) { w32test::click_button(box, IDOK); });
    CBitmapBrowser browser(name.c_str(), 0);
    ASSERT_TRUE(::IsWindow(browser.m_hWnd)) << name;
    ::RedrawWindow(browser.m_hWnd, nullptr, nullptr,
                   RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    w32::gdi::Surface picture;
    w32::display::compose_window(browser.m_hWnd, picture);
    EXPECT_EQ(picture.width, width(window_rect(browser.m_hWnd))) << name;
  }
}

}  // namespace
}  // namespace lumora_test
