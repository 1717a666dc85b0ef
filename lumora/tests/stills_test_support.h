/*
 * What the still-picture tests share: the program started on a fresh machine whose
 * application folder is C:\Lumora, connected to the test camera; readers of the viewers the
 * frame holds and of the BMP files the capture service wrote.
 */
#ifndef LUMORA_TESTS_STILLS_TEST_SUPPORT_H
#define LUMORA_TESTS_STILLS_TEST_SUPPORT_H

#include <string>

#include "lumora_test_support.h"
#include "stills/bitmap_browser.h"

namespace lumora_test {

class StillsTest : public LumoraTest {
 protected:
  void SetUp() override;
  // Start-up, the connection and a few frames of the camera.
  void StartWithCamera();

  CBitmapBrowser* viewer(int slot) const;
  std::string title(int slot) const;
  bool exists(const std::string& platform_path) const;
  // A command of the viewer's menu, as the user picks it.
  void pick(int slot, UINT id) const;

  static constexpr char kApp[] = "C:\\Lumora";
};

struct BmpInfo {
  int width = 0, height = 0, bits = 0;
};
// The header of a BMP file; all zero when it is not one.
BmpInfo read_bmp_info(const std::string& bytes);

std::string text_of(HWND h);
// The text of a message box: its longest static text.
std::string box_text(HWND box);

}  // namespace lumora_test

#endif
