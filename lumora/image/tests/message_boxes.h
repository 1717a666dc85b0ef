/*
 * Answering the module's message boxes in tests: every box of a caption is recorded with its
 * text and closed with OK, as the user would.
 */
#ifndef LUMORA_IMAGE_TESTS_MESSAGE_BOXES_H
#define LUMORA_IMAGE_TESTS_MESSAGE_BOXES_H

#include <string>
#include <vector>

#include "w32test/responders.h"

namespace lumora::image::testing {

// The message text of a message box: the text of its static control that carries one.
std::string message_box_text(HWND box);

class BoxRecorder {
 public:
  BoxRecorder(w32test::Responders& responders, const std::string& caption);
  BoxRecorder(const BoxRecorder&) = delete;
  BoxRecorder& operator=(const BoxRecorder&) = delete;
  const std::vector<std::string>& texts() const { return texts_; }
  // Whether each box showed an icon.
  const std::vector<bool>& icons() const { return icons_; }

 private:
  std::vector<std::string> texts_;
  std::vector<bool> icons_;
};

}  // namespace lumora::image::testing

#endif
