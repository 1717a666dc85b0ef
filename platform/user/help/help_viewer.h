/*
 * The platform's help viewer: one top-level window per help file, with the file's topics
 * listed on the left, the topic on the right, and Contents and Back buttons above them.
 *
 * Its windows are the platform's like any other: the viewer is class "MS_WINHELP", its topic
 * pane "MS_WINTOPIC" (whose window text is the title of the topic shown), so programs and
 * tests find and read it as they find any window.
 */
#ifndef W32_USER_HELP_HELP_VIEWER_H
#define W32_USER_HELP_HELP_VIEWER_H

#include <memory>
#include <optional>
#include <string>

#include "user/help/help_file.h"
#include "w32/types.h"
#include "w32/test_seam.h"

namespace w32::help {

constexpr const char* kViewerClass = "MS_WINHELP";
constexpr const char* kTopicClass = "MS_WINTOPIC";

// Child ids inside the viewer.
constexpr int kContentsButton = 1001;
constexpr int kBackButton = 1002;
constexpr int kTopicList = 1003;
constexpr int kTopicPane = 1004;

// The viewer already showing a file (its full platform path, compared case-insensitively).
HWND find_viewer(const std::string& full_path);

// Opens a viewer for the file (owned by nobody, watching `owner`: it closes when the owner's
// window is gone) and returns it.
HWND open_viewer(HWND owner, const std::string& full_path, std::shared_ptr<const HelpFile> file);

// Shows a topic by id in an open viewer (recorded for Back); false if the topic is unknown.
W32_TEST_SEAM bool show_topic(HWND viewer, const std::string& id);
// The contents page of the viewer's language.
bool show_contents(HWND viewer);
// The id of the topic with that context number, if any.
std::string topic_for_context(HWND viewer, uint32_t context);

// Where the first link to a topic lies in the topic pane (client coordinates, as scrolled now);
// nullopt when the topic shown has no such link in view.
std::optional<POINT> link_position(HWND viewer, const std::string& id);

// Closes every viewer opened for an owner window (HELP_QUIT without a file).
void close_viewers_of(HWND owner);

}  // namespace w32::help

#endif
