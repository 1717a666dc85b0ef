/*
 * Laying out a help topic for the viewer's topic pane: words wrapped to the pane's width,
 * headings, list items with their bullets, links, and pictures scaled down to fit.
 */
#ifndef W32_USER_HELP_HELP_LAYOUT_H
#define W32_USER_HELP_HELP_LAYOUT_H

#include <functional>
#include <string>
#include <vector>

#include "user/help/help_file.h"
#include "w32/gdi.h"

namespace w32::help {

enum class RunStyle { Title, Heading, Body, Link };

struct Fonts {
  HFONT title = nullptr, heading = nullptr, body = nullptr, link = nullptr;
  Fonts();
  ~Fonts();
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;
  HFONT of(RunStyle s) const;
};

struct PlacedRun {
  RECT box{};
  std::string text;
  RunStyle style = RunStyle::Body;
  std::string link;
};

struct PlacedPicture {
  RECT box{};
  std::string name;
};

struct TopicLayout {
  std::vector<PlacedRun> runs;
  std::vector<PlacedPicture> pictures;
  int height = 0;
  // The link under a point of the laid-out topic (layout coordinates), empty if none.
  std::string link_at(POINT p) const;
};

// The natural size of a picture by name; {0, 0} when it cannot be shown.
using PictureSize = std::function<SIZE(const std::string&)>;

constexpr int kMargin = 10;

TopicLayout layout_topic(HDC dc, const Fonts& fonts, const Topic& topic, const Language& language,
                         int width, const PictureSize& picture_size);

}  // namespace w32::help

#endif
